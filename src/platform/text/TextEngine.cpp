/*
 * Turns markup into positioned lines of runs, or just into a height or width for callers that size
 * things before layout. Each of these requests goes through the same shaping step, which parses,
 * fetches a font per run and breaks lines. From that, a height needs font metrics alone, while a
 * width or a layout also builds the lines. Shaping is done afresh on each call, and the raw font
 * pointers it gathers are used within that call.
 */
#include "platform/text/TextEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/text/FontLibrary.h"
#include "platform/text/LineBreaker.h"
#include "platform/text/RichText.h"

namespace qm {
namespace {

// Markup resolved to text, fonts and lines: what measuring and laying out share.
struct Shaped {
    StyledText text;
    std::vector<Font*> fonts;           // one per run of text
    Font* end_font = nullptr;
    std::vector<BrokenLine> lines;
};

struct LineMetrics {
    float height = 0;
    float baseline = 0;
};

// Gives nothing when a font or the break rules are missing. Empty markup is no failure: it gives
// no runs and no lines.
std::optional<Shaped> shape(FontLibrary& fonts, LineBreaker& breaker, std::string_view markup,
                            TextStyle const& style, TextWrap wrap, float width)
{
    fonts.trim();
    if (!fonts.available() || !breaker.ready())
        return std::nullopt;
    Shaped shaped;
    shaped.text = parseRichText(markup, style);
    auto font_of = [&](SpanStyle const& span) { return fonts.font(span.font_size, span.bold, span.italic); };
    for (auto const& run : shaped.text.runs) {
        shaped.fonts.push_back(font_of(run.style));
        if (!shaped.fonts.back())
            return std::nullopt;
    }
    shaped.end_font = font_of(shaped.text.end_style);
    if (!shaped.end_font)
        return std::nullopt;
    shaped.lines = breaker.breakLines(shaped.text, shaped.fonts, wrap, width);
    return shaped;
}

// Ascent, descent and skip are each the largest on the line, perhaps from different fonts. With
// 20, 5, 26 and 18, 8, 25 the height is max(26, 20 + 8) = 28 and the baseline 20.
LineMetrics metricsOf(Shaped const& shaped, BrokenLine const& line)
{
    int ascent = 0;
    int descent = 0;
    int skip = 0;
    auto take = [&](Font const* font) {
        ascent = std::max(ascent, font->ascent());
        descent = std::max(descent, font->descent());
        skip = std::max(skip, font->lineSkip());
    };
    // A line holding nothing but its break takes the font of the run with that "\n"; the no-run
    // value is beyond any index and falls through to the end font.
    if (line.pieces.empty())
        take(line.empty_run < shaped.fonts.size() ? shaped.fonts[line.empty_run] : shaped.end_font);
    for (auto const& piece : line.pieces)
        take(shaped.fonts[piece.run]);
    return {static_cast<float>(std::max(skip, ascent + descent)), static_cast<float>(ascent)};
}

float spacingOf(TextStyle const& style)
{
    // Negative spacing becomes 0, which puts all lines at the same top; NaN and infinity become 1.
    return std::isfinite(style.line_spacing) ? std::max(0.0f, style.line_spacing) : 1.0f;
}

// Lines after the first start `spacing` line heights below the one before.
float totalHeight(Shaped const& shaped, float spacing)
{
    float height = 0;
    for (size_t i = 0; i < shaped.lines.size(); ++i) {
        float line = metricsOf(shaped, shaped.lines[i]).height;
        // The last line counts unscaled: two lines of 30 at spacing 1.5 need 45 + 30 = 75.
        // buildLayout must add up the same way, or preferredHeight and the layout disagree.
        height += i + 1 < shaped.lines.size() ? line * spacing : line;
    }
    return height;
}

// Returns the width of what it dropped.
float dropTrailingBlanks(std::vector<TextRun>& runs, std::vector<Font*>& fonts)
{
    float dropped = 0;
    // Blanks can span several runs: a run left empty is removed together with its font, and the
    // one before it is trimmed next.
    while (!runs.empty()) {
        auto& text = runs.back().text;
        size_t last = text.find_last_not_of(' ');
        size_t kept = last == std::string::npos ? 0 : last + 1;
        dropped += static_cast<float>(fonts.back()->width(std::string_view(text).substr(kept)));
        text.resize(kept);
        if (!text.empty())
            break;
        runs.pop_back();
        fonts.pop_back();
    }
    return dropped;
}

// Free space is negative when the text overflows: Center then sticks out evenly at both sides,
// Right past the left edge.
float alignedOffset(float free_space, TextAlign align)
{
    switch (align) {
    case TextAlign::Left: return 0;
    case TextAlign::Center: return free_space / 2;
    case TextAlign::Right: return free_space;
    }
    return 0;
}

float alignedOffset(float free_space, TextVerticalAlign align)
{
    switch (align) {
    case TextVerticalAlign::Top: return 0;
    case TextVerticalAlign::Middle: return free_space / 2;
    case TextVerticalAlign::Bottom: return free_space;
    }
    return 0;
}

struct BuiltLine {
    TextLine line;
    float trailing_blanks = 0;          // width of the blanks left out at its end
};

BuiltLine buildLine(Shaped const& shaped, BrokenLine const& broken)
{
    BuiltLine built;
    TextLine& line = built.line;
    LineMetrics metrics = metricsOf(shaped, broken);
    line.height = metrics.height;
    line.baseline = metrics.baseline;
    std::vector<Font*> run_fonts;
    for (auto const& piece : broken.pieces) {
        auto const& style = shaped.text.runs[piece.run].style;
        Font* font = shaped.fonts[piece.run];
        TextRun run;
        run.text = shaped.text.text.substr(piece.begin, piece.end - piece.begin);
        run.font_size = static_cast<float>(font->pixelSize());
        run.color = style.color;
        run.bold = style.bold;
        run.italic = style.italic;
        line.runs.push_back(std::move(run));
        run_fonts.push_back(font);
    }
    // Trimmed before positions are set, so trailing blanks add nothing to the widths and do not
    // shift centred or right-aligned text.
    built.trailing_blanks = dropTrailingBlanks(line.runs, run_fonts);
    float x = 0;
    for (size_t i = 0; i < line.runs.size(); ++i) {
        auto& run = line.runs[i];
        run.x = x;
        run.width = static_cast<float>(run_fonts[i]->width(run.text));
        x += run.width;
    }
    line.width = x;
    return built;
}

TextLayout buildLayout(Shaped const& shaped, TextStyle const& style, Vec2 box)
{
    TextLayout layout;
    layout.box = box;
    float spacing = spacingOf(style);
    float y = 0;
    float height = 0;
    // Lines are stacked from 0 first, because vertical alignment needs the total height; the loop
    // below then shifts them.
    for (auto const& broken : shaped.lines) {
        TextLine line = buildLine(shaped, broken).line;
        line.y = y;
        height = y + line.height;
        y += line.height * spacing;
        layout.size.x = std::max(layout.size.x, line.width);
        layout.lines.push_back(std::move(line));
    }
    layout.size.y = height;

    // A box without a finite size (no wrap limit) aligns as if it were just as big as the text.
    auto free_space = [](float room, float used) { return std::isfinite(room) ? room - used : 0.0f; };
    float top = alignedOffset(free_space(box.y, height), style.vertical_align);
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (auto& line : layout.lines) {
        line.y += top;
        // Each line is aligned by its own width: in a box 200 wide, centred lines of 120 and 80
        // start at 40 and 60, and bounds run from 40 to 160.
        float offset = alignedOffset(free_space(box.x, line.width), style.align);
        for (auto& run : line.runs)
            run.x += offset;
        if (line.width > 0) {
            left = std::min(left, offset);
            right = std::max(right, offset + line.width);
        }
    }
    // Without a visible line, left and right still hold their starting extremes, so bounds stay at
    // their default.
    if (layout.size.x > 0)
        layout.bounds = Rect{left, top, right - left, height};
    return layout;
}

}

TextEngine::TextEngine(FontSettings settings)
    : fonts_(std::make_unique<FontLibrary>(std::move(settings)))
    , breaker_(std::make_unique<LineBreaker>())
{
}

// Defined here because unique_ptr needs the complete FontLibrary and LineBreaker, which the header
// merely declares.
TextEngine::~TextEngine() = default;

bool TextEngine::hasFont() const
{
    return fonts_->available() && breaker_->ready();
}

TextLayout TextEngine::layout(std::string_view markup, TextStyle const& style, Vec2 box)
{
    auto shaped = shape(*fonts_, *breaker_, markup, style, style.wrap, box.x);
    if (!shaped) {
        TextLayout empty;
        empty.box = box;
        return empty;
    }
    return buildLayout(*shaped, style, box);
}

float TextEngine::preferredHeight(std::string_view markup, TextStyle const& style, float width)
{
    auto shaped = shape(*fonts_, *breaker_, markup, style, style.wrap, width);
    return shaped ? totalHeight(*shaped, spacingOf(style)) : 0;
}

float TextEngine::preferredWidth(std::string_view markup, TextStyle const& style)
{
    // The wrap mode in style is overridden, and the width of 0 has no effect under NoWrap.
    auto shaped = shape(*fonts_, *breaker_, markup, style, TextWrap::NoWrap, 0);
    if (!shaped)
        return 0;
    float widest = 0;
    for (auto const& broken : shaped->lines) {
        BuiltLine built = buildLine(*shaped, broken);
        widest = std::max(widest, built.line.width + built.trailing_blanks);
    }
    return widest;
}

}
