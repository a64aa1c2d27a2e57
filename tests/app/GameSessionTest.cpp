#include "app/GameSession.h"

#include "core/LoadingScreen.h"
#include "platform/base/Log.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/novel/NovelScreens.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qm {
namespace {

DataFolder freshDataFolder(std::filesystem::path const& root)
{
    std::filesystem::remove_all(root);
    DataFolder folder(root);
    folder.ensure();
    return folder;
}

// The game as the program starts it, headless, with its data in a fresh folder.
class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
    }
    void TearDown() override
    {
        game.close();
        log::removeSink(sink_);
        log::setStderrEnabled(true);
        std::filesystem::remove_all(folder);
    }

    // One frame as the program's loop runs it.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            game.everyFrame();
            harness.step();
        }
    }
    bool active(std::string_view path) { return harness.engine().find(path) && harness.isActive(path); }

    std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("game-session-test-" + std::to_string(::getpid()));
    DataFolder data = freshDataFolder(folder);
    std::vector<std::string> errors;
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    GameSession game{data, InstallSettings{}};

private:
    int sink_ = 0;
};

TEST_F(GameSessionTest, TheBootViewHandsOverToTheSplashAndThenTheHomeScreen)
{
    game.load(harness.engine(), QM_SOURCE_DIR "/assets/scene.json");
    frame();
    EXPECT_TRUE(active("Boot/Picture"));
    EXPECT_EQ(harness.engine().find("GameController"), nullptr);

    int frames = 1;
    while (!harness.engine().find("GameController") && frames++ < 600)
        frame();
    ASSERT_NE(harness.engine().find("GameController"), nullptr) << "the game scene never took over";
    frame();  // the controller starts: the splash covers the screen
    EXPECT_EQ(harness.engine().find("Boot"), nullptr);
    LoadingScreen& overlay = LoadingScreen::Instance();
    EXPECT_TRUE(overlay.overlayGroup->activeSelf());
    EXPECT_EQ(overlay.overlayGroup->need<OpacityGroup>().alpha, 1.f);
    NovelPlayer* player = GameController::Instance->novelPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(&player->root(), &harness.require("NovelLayer/NovelPlayer"));

    frame(55);
    EXPECT_TRUE(overlay.overlayGroup->activeSelf()) << "the splash shows for a second";
    frame(30);
    EXPECT_FALSE(overlay.overlayGroup->activeSelf());
    EXPECT_TRUE(active("U1"));
    EXPECT_TRUE(player->title().started());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
