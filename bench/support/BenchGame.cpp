#include "BenchGame.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/GameController.h"
#include "platform/base/Log.h"

namespace qm::bench {

namespace {

std::filesystem::path freshFolder()
{
    static std::atomic<int> made{0};
    return std::filesystem::temp_directory_path() /
           ("qm-bench-game-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
}

}

BenchGame::BenchGame() : folder_(freshFolder()), data_(folder_)
{
    log::setStderrEnabled(false);
    std::filesystem::remove_all(folder_);
    data_.ensure();
    session_ = std::make_unique<GameSession>(data_, InstallSettings{});
    session_->load(harness.engine(), QM_SOURCE_DIR "/assets/scene.json");
    // The boot loader and the stores answer on threads of their own: waits are bounded by real
    // time, not by counts of frames, which run far faster than the threads headless.
    auto const until = [this](auto const& ready) {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ready() && std::chrono::steady_clock::now() < deadline) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    until([] { return GameController::Instance && GameController::Instance->novelPlayer(); });
    until([this] { return harness.whyNotTappable("PopUpLayer/KiyakuPopUp/Bg/StartGame").empty(); });
    frames(60);  // the pop-up fades in
    tap("PopUpLayer/KiyakuPopUp/Bg/Toggle");
    frames(2);
    tap("PopUpLayer/KiyakuPopUp/Bg/StartGame");
    until([this] { return harness.whyNotTappable("U1/Pages/Viewport/Content/Menu/GoMain").empty(); });
    frames(60);
}

BenchGame::~BenchGame()
{
    session_->close();
    session_.reset();
    std::filesystem::remove_all(folder_);
}

void BenchGame::frame()
{
    session_->everyFrame();
    harness.step();
}

void BenchGame::frames(int count)
{
    for (int i = 0; i < count; ++i)
        frame();
}

void BenchGame::tapAndSettle(std::string const& path)
{
    tap(path);
    settle();
}

void BenchGame::settle()
{
    // At the player's pace: what a screen waits for (the stores, the online database's lists)
    // answers on a thread of its own in real time.
    for (int i = 0; i < 40; ++i) {
        auto const next = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
        frame();
        std::this_thread::sleep_until(next);
    }
}

std::pair<double, int> BenchGame::timeUntil(std::string const& path, std::function<bool()> const& done)
{
    using Clock = std::chrono::steady_clock;
    auto const start = Clock::now();
    harness.tap(path);
    int count = 2;
    while (!done() && count < 600) {
        frame();
        ++count;
    }
    return {std::chrono::duration<double>(Clock::now() - start).count(), count};
}

double BenchGame::frameWhere(std::string const& path, std::function<bool()> const& happened)
{
    using Clock = std::chrono::steady_clock;
    harness.tap(path);
    for (int i = 0; i < 600; ++i) {
        auto const start = Clock::now();
        frame();
        double const took = std::chrono::duration<double>(Clock::now() - start).count();
        if (happened())
            return took;
    }
    return 0;
}

}
