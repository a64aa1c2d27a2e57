/*
 * Adapts an owned SdlWindow to the Backend interface by forwarding each call to the window or its
 * renderer.
 */
#pragma once

#include <memory>

#include "app/Backend.h"
#include "platform/sdl/SdlWindow.h"

namespace qm {

class WindowBackend final : public Backend {
public:
    explicit WindowBackend(std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}

    Lifecycle poll(std::vector<InputEvent>& out) override { return window_->pollEvents(out); }
    void draw(DrawList const& list) override { window_->draw(list); }
    void present() override { window_->present(); }
    TexturePtr capture(DrawList const& list) override { return window_->renderer().capture(list); }
    void setTextInput(std::optional<Rect> field) override;
    float pixelScale() const override { return window_->renderer().outputView().scale_x; }

private:
    std::unique_ptr<SdlWindow> window_;
    /* The last field passed to setTextInput, empty when input is off; an equal value returns
       early, so the window's text input isn't restarted. */
    std::optional<Rect> field_;
};

}
