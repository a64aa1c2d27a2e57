/*
 * Lays out a text once, renders it into one shared texture and uncovers it by widening a raw image
 * per text line. setText drops the old text, records where each character ends and finishes with
 * nothing shown; type turns elapsed time into a character count, and reveal turns that count into
 * image widths and texture coordinates. Counts run over the whole text, so a line's own share is
 * found by subtracting its first.
 */
#include "platform/novel/NovelTypewriter.h"

#include <algorithm>

#include "platform/base/Utf8.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"

namespace qm {

void NovelTypewriter::clear()
{
    for (auto& line : lines_)
        if (auto* object = line.object.get())
            destroy(*object);
    lines_.clear();
    texture_.reset();
    text_.clear();
    length_ = revealed_ = 0;
    typed_ = 0;
}

void NovelTypewriter::setText(Engine& engine, std::string const& markup, TextStyle const& style)
{
    clear();
    text_ = markup;
    TextEngine& text = engine.text();
    TextLayout layout = text.layout(markup, style, box_.size());
    picture_ = text.picture(layout, engine.config().text_raster_scale);
    // With nothing to draw, length_ stays 0 and complete() is true at once.
    if (picture_.width <= 0 || picture_.height <= 0)
        return;
    texture_ = std::make_shared<Texture>(picture_.width, picture_.height);
    text.render(layout, picture_.scale, *texture_);

    Rect const shown = picture_.rect;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine const& source = layout.lines[i];
        Line line;
        line.first = length_;
        line.top = std::max(source.y, shown.y);
        float const bottom = std::min(source.y + source.height, shown.y + shown.h);
        line.height = bottom - line.top;
        line.left = shown.x;
        for (TextRun const& run : source.runs) {
            auto points = utf8::codePoints(run.text);
            TextStyle run_style = style;
            run_style.font_size = run.font_size;
            run_style.bold = run.bold;
            run_style.italic = run.italic;
            run_style.wrap = TextWrap::NoWrap;
            std::vector<float> widths;
            float total = 0;
            for (auto point : points) {
                widths.push_back(text.preferredWidth(std::string(point), run_style));
                total += widths.back();
            }
            // Single characters measure a little differently from the shaped run; spread the
            // run's real width over them in proportion.
            float const factor = total > 0 ? run.width / total : 0;
            // Two characters measuring 10 and 12 in a run 20.9 wide give a factor of 0.95, so they
            // end at run.x + 9.5 and run.x + 20.9.
            float x = run.x;
            for (float w : widths) {
                x += w * factor;
                line.ends.push_back(x);
            }
        }
        length_ += line.ends.size();
        // A line with no visible part gets no object but stays in the count, so later lines keep
        // their starting character.
        if (line.height <= 0 || line.ends.empty()) {
            lines_.push_back(std::move(line));
            continue;
        }
        auto object = Object::create("Line" + std::to_string(i));
        object->rect().anchor_min = object->rect().anchor_max = {0, 1};
        object->rect().pivot = {0, 1};
        object->rect().position = {line.left, -line.top};
        object->rect().size = {0, line.height};
        auto& image = object->add<RawImage>();
        image.texture = texture_;
        image.raycast = false;
        line.object = box_.addChild(std::move(object));
        lines_.push_back(std::move(line));
    }
    reveal(0);
}

void NovelTypewriter::type(double seconds, float per_second)
{
    if (per_second <= 0) {
        revealAll();
        return;
    }
    // Fractions add up across calls: at 30 characters a second, steps of 1/60 s show one more
    // every second call. The max keeps characters that a direct reveal has already uncovered.
    typed_ += seconds * per_second;
    reveal(std::max(revealed_, static_cast<size_t>(typed_)));
}

void NovelTypewriter::reveal(size_t count)
{
    revealed_ = std::min(count, length_);
    Rect const shown = picture_.rect;
    for (auto& line : lines_) {
        Object* object = line.object.get();
        if (!object)
            continue;
        // With first 10 and 8 characters, a count of 14 shows 4, up to ends[3]. The comparison
        // guards the unsigned subtraction, which would wrap for lines not yet reached.
        size_t const here = revealed_ > line.first ? std::min(revealed_ - line.first, line.ends.size()) : 0;
        float const right = here == 0 ? line.left : line.ends[here - 1];
        float const width = std::max(0.f, right - line.left);
        object->rect().size = {width, line.height};
        auto& image = *object->get<RawImage>();
        // v is measured from the bottom: in a picture 100 high starting at 0, a line with top 20
        // and height 30 gets v = 1 - 50 / 100 = 0.5.
        image.uv = {(line.left - shown.x) / shown.w, 1 - (line.top + line.height - shown.y) / shown.h, width / shown.w,
            line.height / shown.h};
    }
}

}
