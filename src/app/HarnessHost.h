#pragma once

#include "app/Script.h"

namespace qm {

class Harness;

// Play scripts without a window: the headless harness does the steps.
class HarnessHost final : public ScriptHost {
public:
    explicit HarnessHost(Harness& harness) : harness_(harness) {}

    std::optional<std::string> runFrames(long frames) override;
    std::optional<std::string> tap(std::string const& path) override;
    std::optional<std::string> type(std::string const& path, std::string const& text) override;
    std::optional<std::string> flick(FlickDirection direction) override;
    std::optional<std::string> screenshot(std::string const& file) override;
    std::optional<std::string> dump(std::string const& file) override;

private:
    Harness& harness_;
};

}
