#pragma once

#include <memory>

#include "app/Backend.h"
#include "platform/sdl/SoftwareCanvas.h"

namespace qm {

// No window and no display: frames are only drawn when a picture is asked for, then with SDL's
// software renderer, so headless screenshots look like the window's.
class HeadlessBackend final : public Backend {
public:
    HeadlessBackend();
    Lifecycle poll(std::vector<InputEvent>&) override;
    void draw(DrawList const&) override {}
    void present() override {}
    TexturePtr capture(DrawList const& list) override;
    void setTextInput(std::optional<Rect>) override {}
    float pixelScale() const override { return 1; }

private:
    std::unique_ptr<SoftwareCanvas> canvas_;
};

}
