#pragma once

#include <functional>

#include "app/Script.h"

namespace qm {

class Harness;

// Play scripts without a window: the headless harness does the steps.
class HarnessHost final : public ScriptHost {
public:
    // `every_frame` runs before each frame the host steps itself.
    HarnessHost(Harness& harness, std::function<void()> every_frame)
        : harness_(harness), every_frame_(std::move(every_frame))
    {
    }

    std::optional<std::string> runFrames(long frames) override;
    std::optional<std::string> tap(std::string const& path) override;
    std::optional<std::string> whyNotTappable(std::string const& path) override;
    std::optional<std::string> type(std::string const& path, std::string const& text) override;
    std::optional<std::string> flick(FlickDirection direction) override;
    std::optional<std::string> screenshot(std::string const& file) override;
    std::optional<std::string> dump(std::string const& file) override;
    std::optional<std::string> send(InputEvent const& event) override;

private:
    void step();

    Harness& harness_;
    std::function<void()> every_frame_;
};

}
