#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Texture.h"

namespace qm {

// The rich-text label's engine: markup, line breaking, measurement and rasterisation. The same
// code runs headless and on screen, so a label measures the same in tests as in the window.
//
// Markup: <size=24> (canvas units), <size=60%> (of the label's font size), </size>,
// <color=#RRGGBB>, <color=#RRGGBBAA>, <color=red> (black, white, red, green, blue, yellow,
// orange, purple, gray, grey), </color>, <b></b>, <i></i>; tag names are case-insensitive.
// Tags nest by stack; a closer with nothing open is dropped; anything that is not a
// well-formed tag is shown as it stands. "\n" breaks the line.
//
// Main thread only: the engine keeps font and measurement caches without locks.

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };
enum class TextWrap { Wrap, NoWrap };

struct TextStyle {
    float font_size = 24;               // canvas units; <size=N%> is relative to this
    Color color{0, 0, 0, 1};            // colour outside any <color> tag
    bool bold = false;
    bool italic = false;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign vertical_align = TextVerticalAlign::Top;
    float line_spacing = 1;             // factor on the distance between lines
    TextWrap wrap = TextWrap::Wrap;
};

// One stretch of a line in one style. Positions are canvas units from the top left of the box.
struct TextRun {
    std::string text;                   // UTF-8, no markup
    float font_size = 0;                // effective size in canvas units
    Color color;
    bool bold = false;
    bool italic = false;
    float x = 0;                        // left edge
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    float y = 0;                        // top of the line
    float baseline = 0;                 // from the top of the line
    float width = 0;                    // trailing blanks not counted
    float height = 0;
};

struct TextLayout {
    Vec2 box;                           // the label's size the layout was made for
    std::vector<TextLine> lines;
    Vec2 size;                          // widest line, total height
    Rect bounds;                        // where the text lies in the box (may leave it)
};

struct FontSettings {
    // A family name looked up through fontconfig, or the path of a font file (face 0).
    std::string family = "Noto Sans CJK JP";
};

class FontLibrary;
class LineBreaker;

class TextEngine {
public:
    explicit TextEngine(FontSettings settings = {});
    ~TextEngine();
    TextEngine(TextEngine const&) = delete;
    TextEngine& operator=(TextEngine const&) = delete;

    // False when the font could not be found or opened (one error line was logged); every
    // text then measures as empty and draws nothing.
    bool hasFont() const;

    // Lays `markup` out in a box of `box` canvas units: wrapped at box.x when style.wrap is
    // Wrap, aligned inside the box. Text taller or wider than the box overflows it.
    TextLayout layout(std::string_view markup, TextStyle const& style, Vec2 box);

    // Height the text needs when wrapped at `width` (what list items are sized by).
    float preferredHeight(std::string_view markup, TextStyle const& style, float width);
    // Width of the widest line when only "\n" breaks lines, blanks at its end included (a
    // caret after a typed space moves on).
    float preferredWidth(std::string_view markup, TextStyle const& style);

    // The picture of a layout at `scale` pixels per canvas unit (kept within 0.25..4):
    // `width` x `height` pixels showing `rect` of the box, in canvas units from its top left.
    // No side may exceed kMaxPictureSide: a text too big for that at `scale` is drawn at a
    // lower scale, down to 1, and beyond that `rect` keeps only the top left of
    // layout.bounds. `scale` is the one used. 0 x 0 when there is nothing to draw.
    struct Picture {
        int width = 0;
        int height = 0;
        Rect rect;
        float scale = 1;
    };
    Picture picture(TextLayout const& layout, float scale) const;

    // Draws `layout` into `target`, a straight-alpha texture the caller made with the size
    // picture(layout, scale) gives: the target is cleared, then each run is composited over
    // it. Draw the target over that picture's rect, offset by the label's top left.
    void render(TextLayout const& layout, float scale, Texture& target);

    static constexpr int kMaxPictureSide = 4096;

private:
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<LineBreaker> breaker_;
};

// The text a markup string shows, tags removed.
std::string plainText(std::string_view markup);

}
