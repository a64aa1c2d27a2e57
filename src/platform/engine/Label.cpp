/*
 * Keeps a rendered picture of styled text and rebuilds it lazily in picture(). Edits merely clear
 * a valid flag, so several in a row cost one rebuild; box and scale are compared when the picture
 * is asked for.
 */
#include "platform/engine/Label.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace qm {

void Label::setText(std::string text)
{
    if (text == text_)
        return;
    text_ = std::move(text);
    picture_valid_ = false;
}

// The flag is cleared when the reference is handed out, so take a new one for each edit: writes
// made after the next picture() call would go unnoticed.
TextStyle& Label::editStyle()
{
    picture_valid_ = false;
    return style_;
}

void Label::setColor(Color color)
{
    if (style_.color == color)
        return;
    style_.color = color;
    picture_valid_ = false;
}

void Label::setFontSize(float size)
{
    if (style_.font_size == size)
        return;
    style_.font_size = size;
    picture_valid_ = false;
}

float Label::preferredHeight() const
{
    Engine* e = engine();
    return e ? e->text().preferredHeight(text_, style_, object().size().x) : 0;
}

float Label::preferredWidth() const
{
    Engine* e = engine();
    return e ? e->text().preferredWidth(text_, style_) : 0;
}

Label::Picture const& Label::picture(TextEngine& engine, Vec2 box, float scale) const
{
    if (picture_valid_ && box == picture_box_ && scale == picture_scale_)
        return picture_;
    // Set before the size test, so text with nothing to draw is cached too.
    picture_valid_ = true;
    picture_box_ = box;
    picture_scale_ = scale;
    picture_ = {};
    TextLayout layout = engine.layout(text_, style_, box);
    auto size = engine.picture(layout, scale);
    if (size.width > 0 && size.height > 0) {
        auto texture = std::make_shared<Texture>(size.width, size.height);
        engine.render(layout, scale, *texture);
        picture_.texture = std::move(texture);
        picture_.bounds = size.rect;
    }
    return picture_;
}

}
