#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/gfx/Texture.h"
#include "platform/text/TextEngine.h"

namespace qm {

class Engine;

// Text that appears a character at a time. The whole line is laid out and rasterised once when
// it is set; revealing more of it only widens the visible part of each text line (one raw image
// per line under the box), so a line typing out costs no rasterising per frame and never
// re-wraps as it grows.
class NovelTypewriter {
public:
    explicit NovelTypewriter(Object& box) : box_(box) {}

    void setText(Engine& engine, std::string const& markup, TextStyle const& style);
    void clear();

    // Characters (code points) of the line, and how many are shown.
    size_t length() const { return length_; }
    void reveal(size_t count);
    void revealAll() { reveal(length_); }
    // `seconds` more of typing at `per_second` characters a second (0 or less: all at once).
    void type(double seconds, float per_second);
    bool complete() const { return revealed_ >= length_; }
    std::string const& text() const { return text_; }

private:
    struct Line {
        ObjectRef object;
        size_t first = 0;          // characters before this line
        float left = 0;            // canvas units from the box's left
        float top = 0;             // from the box's top
        float height = 0;
        std::vector<float> ends;   // right edge after each character of the line
    };

    Object& box_;
    std::string text_;
    TexturePtr texture_;
    TextEngine::Picture picture_;
    std::vector<Line> lines_;
    size_t length_ = 0;
    size_t revealed_ = 0;
    double typed_ = 0;  // characters typed since the line was set, fractions included
};

}
