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

// A stretch [begin, end) that ICU allows no break inside (or one character of a word too wide
// for a line): shown up to `shown_end` (a hard break's "\n" is not), measured up to `blanks`
// (spaces at its end hang past the width).
struct Unit {
    size_t begin = 0;
    size_t blanks = 0;
    size_t shown_end = 0;
    bool hard = false;
};

// Greedy filling of lines from units; one per breakLines call. Whether a line fits is decided
// on its whole text shaped as it is drawn, never on a sum of its words' widths: rounding and
// kerning make the two differ by a few units a line. The sum only says which unit to try.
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
        if (!wrap_ || measure(begin, blanks) <= width_) {
            units_.push_back({begin, blanks, shown_end, hard});
            return;
        }
        size_t from = begin;
        for (int32_t to = characters.following(static_cast<int32_t>(begin));
             to != icu::BreakIterator::DONE && static_cast<size_t>(to) < blanks; to = characters.next()) {
            units_.push_back({from, static_cast<size_t>(to), static_cast<size_t>(to), false});
            from = static_cast<size_t>(to);
        }
        units_.push_back({from, blanks, shown_end, hard});
    }

    std::vector<BrokenLine> finish()
    {
        std::vector<BrokenLine> lines;
        if (text_.text.empty())
            return lines;
        for (size_t first = 0; first < units_.size();)
            first = fillLine(first, lines);
        if (text_.text.back() == '\n')
            lines.push_back(lineOf(text_.text.size(), text_.text.size(), kNoRun));
        return lines;
    }

private:
    // Puts units from `first` on one line, as many as fit; returns the first unit of the next.
    // Each piece measured alone may come out up to a unit narrower or wider than it is within
    // the line, so a unit is taken on the sum of widths only while that leaves a unit of room for
    // every piece summed and one more; closer to the edge, the line is shaped with it.
    size_t fillLine(size_t first, std::vector<BrokenLine>& lines)
    {
        size_t const start = units_[first].begin;
        float estimate = 0;                 // of the line so far, its blanks included
        int pieces = 0;                     // summed since the line was last shaped
        size_t next = first;
        while (next < units_.size()) {
            Unit const& unit = units_[next];
            float const with = estimate + measure(unit.begin, unit.blanks);
            float const slack = static_cast<float>(pieces + 2);
            if (wrap_ && next > first && with + slack > width_) {
                if (with > width_ + slack)
                    break;
                float const shaped = measure(start, unit.blanks);
                if (shaped > width_)
                    break;
                estimate = shaped;
                pieces = 0;
            } else {
                estimate = with;
                pieces += unit.blanks > unit.begin;
            }
            estimate += measure(unit.blanks, unit.shown_end);
            pieces += unit.shown_end > unit.blanks;
            ++next;
            if (unit.hard)
                break;
        }
        Unit const& last = units_[next - 1];
        lines.push_back(lineOf(start, last.shown_end, last.hard ? runAt(last.shown_end) : kNoRun));
        return next;
    }

    BrokenLine lineOf(size_t begin, size_t shown_end, size_t empty_run) const
    {
        BrokenLine line;
        line.empty_run = empty_run;
        for (size_t r = runAt(begin); begin < shown_end; ++r) {
            size_t piece_end = std::min(shown_end, text_.runs[r].end);
            line.pieces.push_back({begin, piece_end, r});
            begin = piece_end;
        }
        return line;
    }

    // Shaped width of [begin, end), run by run as the line is drawn.
    float measure(size_t begin, size_t end)
    {
        float total = 0;
        for (size_t r = runAt(begin); begin < end; ++r) {
            size_t piece_end = std::min(end, text_.runs[r].end);
            auto const piece = std::string_view(text_.text).substr(begin, piece_end - begin);
            total += static_cast<float>(fonts_[r]->width(piece));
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

    StyledText const& text_;
    std::vector<Font*> const& fonts_;
    bool wrap_;
    float width_;
    std::vector<Unit> units_;
};

}

LineBreaker::LineBreaker()
{
    UErrorCode status = U_ZERO_ERROR;
    // Strict Japanese rules: besides closing marks, neither the long vowel mark nor a small kana
    // starts a line.
    line_.reset(icu::BreakIterator::createLineInstance(icu::Locale("ja@lb=strict"), status));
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
