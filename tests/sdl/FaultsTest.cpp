// The real program when its installation or the player's data folder is not as it should be,
// and when it is killed.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <signal.h>

#include "ChildProcess.h"
#include "ProgramTest.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

using testing::ProcessResult;
namespace fs = std::filesystem;

class FaultsTest : public testing::ProgramTest {
protected:
    std::vector<std::string> command(std::vector<std::string> const& args, fs::path const& assets = QM_SOURCE_DIR "/assets") const
    {
        return programCommand(assets, args);
    }
    std::vector<std::string> display() const { return {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}; }
    void startDisplay()
    {
        std::string error;
        auto started = testing::XvfbServer::start(error);
        ASSERT_TRUE(started) << error;
        xvfb.emplace(std::move(*started));
    }
    // A copy of the shipped assets, changed by `damage`.
    fs::path damagedAssets(std::function<void(fs::path const&)> const& damage) const
    {
        fs::path const assets = dir / "assets";
        fs::remove_all(assets);
        fs::copy(QM_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
        damage(assets);
        return assets;
    }

    std::optional<testing::XvfbServer> xvfb;
};

size_t count(std::string const& text, std::string const& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A shipped file missing or broken is an installation fault: one line that names it and status
// 1, in the window and headless, never an abort.
TEST_F(FaultsTest, AMissingOrBrokenShippedLayoutIsOneLineAndStatusOne)
{
    startDisplay();
    struct Case {
        char const* name;
        std::function<void(fs::path const&)> damage;
        std::string named;
    };
    Case const cases[] = {
        {"home screen missing", [](auto const& a) { fs::remove(a / "layouts/U1.json"); }, "layouts/U1.json"},
        {"home screen broken", [](auto const& a) { std::ofstream(a / "layouts/U1.json") << "{\"name\": "; }, "layouts/U1.json"},
        {"boot view missing", [](auto const& a) { fs::remove(a / "layouts/Boot.json"); }, "layouts/Boot.json"},
        {"loading overlay missing", [](auto const& a) { fs::remove(a / "layouts/Common/Loading.json"); },
            "layouts/Common/Loading.json"},
    };
    for (auto const& c : cases) {
        fs::path const assets = damagedAssets(c.damage);
        for (bool headless : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (headless ? ", headless" : ", window"));
            // The home screen's layout is read once the boot loader's thread is done, which takes
            // real time: headless frames run unpaced, so they get room for a loaded machine (the
            // run ends at the fault, long before the last frame).
            std::vector<std::string> args{"--frames", headless ? "100000" : "300"};
            if (headless)
                args.push_back("--headless");
            ProcessResult const r = testing::runProcess(command(args, assets), display(), std::chrono::seconds(60));
            EXPECT_EQ(r.signal, 0) << r.err;
            EXPECT_EQ(r.exit_status, 1) << r.err;
            EXPECT_EQ(count(r.err, "the installation is incomplete"), 1u) << r.err;
            EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        }
    }
}

TEST_F(FaultsTest, PlayWithoutItsSceneOrItsLayoutsExitsWithStatusOne)
{
    startDisplay();
    fs::path const no_player_layouts = damagedAssets([](auto const& a) { fs::remove_all(a / "layouts/Novel"); });
    struct Case {
        char const* name;
        std::string label;
        fs::path assets;
        std::string said;
    };
    Case const cases[] = {
        {"unknown label", "nonexistent", QM_SOURCE_DIR "/assets", "nonexistent"},
        {"player layouts missing", "kashi_main_001", no_player_layouts, "Novel/Player"},
    };
    for (auto const& c : cases) {
        for (bool headless : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (headless ? ", headless" : ", window"));
            fs::path const shot = dir / "play.png";
            std::vector<std::string> args{"--play", c.label, "--frames", "30", "--screenshot", shot.string()};
            if (headless)
                args.push_back("--headless");
            ProcessResult const r = testing::runProcess(command(args, c.assets), display(), std::chrono::seconds(60));
            EXPECT_EQ(r.signal, 0) << r.err;
            EXPECT_EQ(r.exit_status, 1) << r.err;
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        }
    }
}

// What the player did reaches the disk at the end of its frame, while the game runs on: killed
// then, the game keeps it. (Before, the record was written only at a pause or the exit.)
TEST_F(FaultsTest, AChangeSurvivesTheGameBeingKilledWhileItRuns)
{
    fs::path const record = dir / "profile" / "preferences.dat";
    // A first start: the player agrees to the terms and starts the game, which the record keeps.
    std::ofstream(dir / "play.txt") << "await PopUpLayer/KiyakuPopUp/Bg/Toggle\ntap PopUpLayer/KiyakuPopUp/Bg/Toggle\n"
                                       "tap PopUpLayer/KiyakuPopUp/Bg/StartGame\nwait 100000000\n";
    testing::ChildProcess game(command({"--headless", "--script", (dir / "play.txt").string()}), {});
    ASSERT_GT(game.pid(), 0);
    auto stored = [&]() -> std::optional<std::string> {
        FileRead const read = readWholeFile(record);
        if (read.status != FileRead::Status::Ok)
            return std::nullopt;
        DecodedPreferences decoded = decodePreferences(read.bytes);
        EXPECT_EQ(decoded.status, DecodedPreferences::Status::Ok) << decoded.problem;
        auto it = decoded.values.find("init_kbn");
        return it == decoded.values.end() ? std::nullopt : std::optional(it->second);
    };
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (stored() != "1" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(game.pid(), SIGKILL);
    ProcessResult const killed = game.wait(std::chrono::seconds(30));
    EXPECT_EQ(killed.signal, SIGKILL) << "the game was still running";
    ASSERT_EQ(stored(), "1") << killed.err;

    // The next start reads that record as it is, by the time it shows the title.
    std::ofstream(dir / "next.txt") << "await U20/Bg/Start\n";
    ProcessResult const next = testing::runProcess(command({"--headless", "--script", (dir / "next.txt").string()}), {},
                                                   std::chrono::seconds(60));
    EXPECT_EQ(next.exit_status, 0) << next.err;
    EXPECT_EQ(stored(), "1");
    for (auto const& entry : fs::directory_iterator(dir / "profile"))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
}

}
}
