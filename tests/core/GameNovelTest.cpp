#include "GameFixture.h"

#include "core/LoadingScreen.h"
#include "platform/novel/NovelScreens.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

namespace qm {
namespace {

using ::testing::ElementsAre;
using testing::GameFixture;

// The game scene with its novel player, saving into a fresh folder.
class GameNovelTest : public GameFixture {
protected:
    void beforeStart() override
    {
        folder = std::filesystem::temp_directory_path()
            / ("game-novel-test-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        NovelPlayerConfig config;
        config.content_dir = QM_SOURCE_DIR "/assets/content";
        config.save_dir = folder / "novel";
        novel_config = config;
    }
    void TearDown() override
    {
        novel.reset();
        std::filesystem::remove_all(folder);
        GameFixture::TearDown();
    }

    NovelPlayer& player() { return novel->player(); }

    // Plays the first chapter until its first line is shown.
    void playToALine()
    {
        player().jumpToLabel("kashi_main_001");
        for (int frame = 0; frame < 600 && player().currentText().empty(); ++frame)
            harness.step();
        ASSERT_FALSE(player().currentText().empty());
    }

    std::filesystem::path folder;
};

TEST_F(GameNovelTest, ThePlayerIsPastItsTitleAndAScenarioStartHidesTheLoadingOverlay)
{
    EXPECT_EQ(game->novelPlayer(), &player());
    EXPECT_EQ(&player().root(), &harness.require("NovelLayer/NovelPlayer"));
    harness.step();
    EXPECT_TRUE(player().title().started());
    EXPECT_FALSE(player().title().shown());

    harness.advance(2);  // the splash is over
    LoadingScreen& overlay = LoadingScreen::Instance();
    overlay.Show(true);
    harness.advance(1);
    ASSERT_TRUE(overlay.overlayGroup->activeSelf());
    player().jumpToLabel("kashi_main_001");
    harness.advance(0.5);
    EXPECT_FALSE(overlay.overlayGroup->activeSelf());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GameNovelTest, APauseWritesTheRecordAndThenBothAutosaves)
{
    playToALine();
    std::vector<bool> autosaved_when_recorded;
    int const sink = log::addSink([&](log::Level, std::string_view line) {
        if (line == "保存終了")
            autosaved_when_recorded.push_back(player().saves().slot(NovelSaveManager::kAutoMainSlot).has_data);
    });
    game->save_data->point_free = 555;
    harness.engine().setPaused(true);
    log::removeSink(sink);

    EXPECT_EQ(preferences.get("point_free"), "555");
    EXPECT_THAT(autosaved_when_recorded, ElementsAre(false));
    for (size_t slot : {NovelSaveManager::kAutoMainSlot, NovelSaveManager::kAutoSubSlot}) {
        SCOPED_TRACE(slot);
        NovelSaveData const& save = player().saves().slot(slot);
        EXPECT_TRUE(save.has_data);
        EXPECT_EQ(save.label, "kashi_main_001");
        EXPECT_EQ(save.title, player().currentText());
        EXPECT_TRUE(std::filesystem::exists(folder / "novel" / ("save_" + std::to_string(slot) + ".json")));
    }
}

TEST_F(GameNovelTest, UpdateLanguageSettingFollowsTheRecord)
{
    struct Case {
        int32_t gengo;
        NovelLanguage language;
    };
    for (Case const c : {Case{1, NovelLanguage::English}, Case{0, NovelLanguage::Japanese},
             Case{1, NovelLanguage::English}, Case{2, NovelLanguage::Japanese}}) {
        SCOPED_TRACE(c.gengo);
        game->save_data->gengo = c.gengo;
        game->UpdateLanguageSetting();
        EXPECT_EQ(player().language(), c.language);
    }
}

class EnglishRecordNovelTest : public GameNovelTest {
    void beforeStart() override
    {
        GameNovelTest::beforeStart();
        preferences.set("gengo", "1");
    }
};

TEST_F(EnglishRecordNovelTest, ThePlayerStartsInTheRecordsLanguage)
{
    EXPECT_EQ(player().language(), NovelLanguage::English);
}

TEST_F(GameNovelTest, KeysReachThePlayerWhileTheNovelLayerIsActive)
{
    int menus = 0;
    player().on_menu = [&] { ++menus; };
    playToALine();
    harness.key(Key::Escape);
    EXPECT_EQ(menus, 1);
    harness.key(Key::Up);
    EXPECT_TRUE(player().backlogOpen());
    harness.key(Key::Escape);
    EXPECT_FALSE(player().backlogOpen());
    EXPECT_EQ(menus, 1);

    harness.require("NovelLayer").setActive(false);
    harness.key(Key::Escape);
    EXPECT_EQ(menus, 1);
}

}
}
