#include "platform/text/LineBreaker.h"

#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>

#include "platform/base/Log.h"
#include "platform/text/FontLibrary.h"

namespace qm {
namespace {

constexpr size_t kNoRun = static_cast<size_t>(-1);

struct UTextCloser {
    void operator()(UText* t) const { utext_close(t); }
};

// Greedy filling of lines from break segments; one per breakLines call.
class LineFiller {
public:
    LineFiller(StyledText const& text, std::vector<Font*> const& fonts, TextWrap wrap, float width)
        : text_(text), fonts_(fonts), wrap_(wrap == TextWrap::Wrap), width_(width)
    {
    }

    // A segment [begin, end) that ICU allows no break inside.
    void addSegment(size_t begin, size_t end, icu::BreakIterator& characters)
    {
        bool hard = text_.text[end - 1] == '\n';
        size_t shown_end = hard ? end - 1 : end;
        size_t blanks = shown_end;
        while (blanks > begin && text_.text[blanks - 1] == ' ')
            --blanks;
        float word = measure(begin, blanks);
        if (wrap_ && !line_.pieces.empty() && full_width_ + word > width_)
            finishLine(kNoRun);
        if (wrap_ && word > width_)
            addByCharacters(begin, blanks, characters);
        else
            addRange(begin, blanks, word);
        float space = measure(blanks, shown_end);
        addPieces(blanks, shown_end);
        full_width_ += space;
        if (hard)
            finishLine(runAt(end - 1));
    }

    std::vector<BrokenLine> finish()
    {
        if (text_.text.empty())
            return {};
        if (text_.text.back() == '\n' || !line_.pieces.empty())
            finishLine(kNoRun);
        return std::move(lines_);
    }

private:
    void addRange(size_t begin, size_t end, float width)
    {
        addPieces(begin, end);
        full_width_ += width;
        line_.width = full_width_;
    }

    void addByCharacters(size_t begin, size_t end, icu::BreakIterator& characters)
    {
        size_t from = begin;
        for (int32_t to = characters.following(static_cast<int32_t>(begin));
             to != icu::BreakIterator::DONE && from < end; to = characters.next()) {
            size_t cut = std::min(static_cast<size_t>(to), end);
            float w = measure(from, cut);
            if (!line_.pieces.empty() && full_width_ + w > width_)
                finishLine(kNoRun);
            addRange(from, cut, w);
            from = cut;
        }
        if (from < end)
            addRange(from, end, measure(from, end));
    }

    void addPieces(size_t begin, size_t end)
    {
        for (size_t r = runAt(begin); begin < end; ++r) {
            size_t piece_end = std::min(end, text_.runs[r].end);
            auto& pieces = line_.pieces;
            if (!pieces.empty() && pieces.back().run == r && pieces.back().end == begin)
                pieces.back().end = piece_end;
            else
                pieces.push_back({begin, piece_end, r});
            begin = piece_end;
        }
    }

    float measure(size_t begin, size_t end)
    {
        float total = 0;
        for (size_t r = runAt(begin); begin < end; ++r) {
            size_t piece_end = std::min(end, text_.runs[r].end);
            total += static_cast<float>(fonts_[r]->width(std::string_view(text_.text).substr(begin, piece_end - begin)));
            begin = piece_end;
        }
        return total;
    }

    size_t runAt(size_t offset) const
    {
        auto const& runs = text_.runs;
        auto it = std::upper_bound(runs.begin(), runs.end(), offset, [](size_t o, StyledText::Run const& run) {
            return o < run.end;
        });
        return static_cast<size_t>(std::min(it, runs.end() - 1) - runs.begin());
    }

    void finishLine(size_t empty_run)
    {
        line_.empty_run = empty_run;
        lines_.push_back(std::move(line_));
        line_ = {};
        full_width_ = 0;
    }

    StyledText const& text_;
    std::vector<Font*> const& fonts_;
    bool wrap_;
    float width_;
    std::vector<BrokenLine> lines_;
    BrokenLine line_;
    float full_width_ = 0;              // with trailing blanks
};

}

LineBreaker::LineBreaker()
{
    UErrorCode status = U_ZERO_ERROR;
    line_.reset(icu::BreakIterator::createLineInstance(icu::Locale::getJapanese(), status));
    if (U_FAILURE(status))
        line_.reset();
    status = U_ZERO_ERROR;
    characters_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getJapanese(), status));
    if (U_FAILURE(status))
        characters_.reset();
    if (!ready())
        log::error(std::string("Text: ICU's break rules are not available (") + u_errorName(status) + "); no text is laid out");
}

LineBreaker::~LineBreaker() = default;

std::vector<BrokenLine> LineBreaker::breakLines(StyledText const& text, std::vector<Font*> const& run_fonts,
                                                TextWrap wrap, float width)
{
    if (!ready() || text.text.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, UTextCloser> utext(
        utext_openUTF8(nullptr, text.text.data(), static_cast<int64_t>(text.text.size()), &status));
    line_->setText(utext.get(), status);
    characters_->setText(utext.get(), status);
    if (U_FAILURE(status)) {
        log::error(std::string("Text: line breaking failed (") + u_errorName(status) + ")");
        return {};
    }
    LineFiller filler(text, run_fonts, wrap, width);
    size_t begin = static_cast<size_t>(line_->first());
    for (int32_t next = line_->next(); next != icu::BreakIterator::DONE; next = line_->next()) {
        size_t end = static_cast<size_t>(next);
        if (wrap == TextWrap::NoWrap && text.text[end - 1] != '\n' && end != text.text.size())
            continue;
        filler.addSegment(begin, end, *characters_);
        begin = end;
    }
    return filler.finish();
}

}
