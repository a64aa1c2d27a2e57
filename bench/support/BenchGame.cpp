#include "BenchGame.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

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
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(GameController::Instance && GameController::Instance->novelPlayer()) &&
           std::chrono::steady_clock::now() < deadline)
        frame();
    frames(150);
    tap("PopUpLayer/KiyakuPopUp/Bg/Toggle");
    tap("PopUpLayer/KiyakuPopUp/Bg/StartGame");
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
    frames(40);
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
