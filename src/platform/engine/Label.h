#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/gfx/Texture.h"
#include "platform/text/TextEngine.h"

namespace qm {

// Rich text in the object's rectangle (markup as TextEngine describes it). The picture is made
// by the engine's text engine and kept until text, style, size or raster scale change.
class Label : public ComponentOf<Label> {
public:
    static constexpr std::string_view kTypeName = "Label";
    static constexpr uint32_t kKindBit = ComponentKinds::Label;

    std::string const& text() const { return text_; }
    void setText(std::string text);
    TextStyle const& style() const { return style_; }
    TextStyle& editStyle();  // invalidates the picture
    void setColor(Color color);
    void setFontSize(float size);

    bool raycast = false;
    bool raycastTarget() const override { return raycast; }

    // Height the text needs when wrapped at the object's current width. 0 when the object is
    // in no engine's tree (no text engine to measure with).
    float preferredHeight() const;
    float preferredWidth() const;

    // The current layout and picture for the object's size; used by the draw pass.
    struct Picture {
        TexturePtr texture;  // null when there is nothing to draw
        Rect bounds;         // canvas units from the top left of the label's rectangle
    };
    Picture const& picture(TextEngine& engine, Vec2 box, float scale) const;

private:
    std::string text_;
    TextStyle style_;
    mutable Picture picture_;
    mutable Vec2 picture_box_{-1, -1};
    mutable float picture_scale_ = 0;
    mutable bool picture_valid_ = false;
};

}
