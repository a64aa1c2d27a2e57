#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/text/RichText.h"
#include "platform/text/TextEngine.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class BreakIterator;
U_NAMESPACE_END

namespace qm {

class Font;

// One line of a styled text as byte ranges of its style runs, in order.
struct BrokenLine {
    struct Piece {
        size_t begin = 0;
        size_t end = 0;
        size_t run = 0;                 // index into StyledText::runs
    };
    std::vector<Piece> pieces;
    // The run whose font sizes a line with no pieces; npos: the text's end style.
    size_t empty_run = static_cast<size_t>(-1);
};

// Breaks lines where ICU's strict line-break rules allow (so Japanese never starts a line with
// "。", "、", "ー" or a small kana), filling each line greedily as far as its shaped width fits;
// a piece wider than a whole line is cut between characters. Blanks at the end of a line hang
// past the width.
class LineBreaker {
public:
    LineBreaker();
    ~LineBreaker();
    LineBreaker(LineBreaker const&) = delete;
    LineBreaker& operator=(LineBreaker const&) = delete;

    bool ready() const { return line_ && characters_; }

    // `run_fonts` holds the font of each run of `text`. NoWrap breaks only at "\n".
    std::vector<BrokenLine> breakLines(StyledText const& text, std::vector<Font*> const& run_fonts,
                                       TextWrap wrap, float width);

private:
    std::unique_ptr<icu::BreakIterator> line_;
    std::unique_ptr<icu::BreakIterator> characters_;
};

}
