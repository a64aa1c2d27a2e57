#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/GameSession.h"
#include "platform/headless/Harness.h"
#include "platform/services/DataFolder.h"

namespace qm::bench {

// The game as the program starts it, headless, in a fresh profile of its own: the boot, the
// splash and the title, the terms accepted, on the home screen. Frames are stepped at 1/60 s.
class BenchGame {
public:
    BenchGame();
    ~BenchGame();
    BenchGame(BenchGame const&) = delete;
    BenchGame& operator=(BenchGame const&) = delete;

    void frame();
    void frames(int count);
    void tap(std::string const& path) { harness.tap(path); }
    // 40 frames at the player's pace, for a screen to settle.
    void settle();
    // A tap, then settle() for the screen it leads to.
    void tapAndSettle(std::string const& path);
    bool active(std::string_view path) { return harness.isActive(path); }

    // A tap on `path`, then frames until `done`: the seconds those frames took and their count.
    std::pair<double, int> timeUntil(std::string const& path, std::function<bool()> const& done);
    // The seconds of the one frame in which `happened` turns true, after a tap on `path`.
    double frameWhere(std::string const& path, std::function<bool()> const& happened);

    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}}};

private:
    std::filesystem::path folder_;
    DataFolder data_;
    std::unique_ptr<GameSession> session_;
};

}
