#pragma once

#include <optional>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/engine/Input.h"
#include "platform/engine/Texture.h"
#include "platform/sdl/InputMapper.h"

namespace qm {

// Where frames come from and go to: the desktop window, or nothing at all (headless).
class Backend {
public:
    virtual ~Backend() = default;

    // Takes the input that arrived since the last frame.
    virtual Lifecycle poll(std::vector<InputEvent>& out) = 0;
    // Renders the frame's picture (not yet shown), then shows it.
    virtual void draw(DrawList const& list) = 0;
    virtual void present() = 0;
    // The picture of `list` at canvas size; null when it cannot be made.
    virtual TexturePtr capture(DrawList const& list) = 0;
    // The IME follows the focused field (canvas units, origin top left); nullopt: no field.
    virtual void setTextInput(std::optional<Rect> field) = 0;
    // Pixels per canvas unit on the output, for sharp labels.
    virtual float pixelScale() const = 0;
};

}
