/*
 * Runs the real game scene together with its novel player and checks where the two meet: the
 * loading overlay, the autosaves on a pause, the language, the keys and the wheel. GameNovelTest
 * fills novel_config in beforeStart, which the base SetUp calls before it builds the scene and the
 * player, so a subclass can also set preferences there in time for the start. The tests then jump
 * to a scenario label, step the harness frame by frame and read back the player, its save slots
 * and the preferences.
 */
#include "GameFixture.h"

#include "core/LoadingScreen.h"
#include "core/TopMenu.h"
#include "platform/engine/ScrollView.h"
#include "platform/novel/NovelScreens.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace qm {
namespace {

using ::testing::ElementsAre;
using testing::GameFixture;

// The game scene with its novel player, saving into a fresh folder.
class GameNovelTest : public GameFixture {
protected:
    void beforeStart() override
    {
        // The process id separates test runs that go on at the same time, and the test name
        // separates the tests within one process, so no two of them share saves.
        folder = std::filesystem::temp_directory_path()
            / ("game-novel-test-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an earlier run may carry the same name; its
        // saves must be gone before the player is built.
        std::filesystem::remove_all(folder);
        NovelPlayerConfig config;
        config.content_dir = QM_SOURCE_DIR "/assets/content";
        config.save_dir = folder / "novel";
        novel_config = config;
    }
    void TearDown() override
    {
        // The player is destroyed before its folder is removed, so it can't write a save into a
        // folder that is already gone.
        novel.reset();
        std::filesystem::remove_all(folder);
        GameFixture::TearDown();
    }

    NovelPlayer& player() { return novel->player(); }

    // Plays a scenario until its first line is shown.
    void playToALine(std::string_view label = "kashi_main_001")
    {
        player().jumpToLabel(label);
        // The limit of 600 frames turns a scenario that shows no text into a failed assertion
        // instead of an endless loop.
        for (int frame = 0; frame < 600 && player().currentText().empty(); ++frame)
            harness.step();
        // A failed ASSERT leaves this helper but not the test that called it, which carries on
        // with its next statement.
        ASSERT_FALSE(player().currentText().empty());
    }
    void readToTheEnd()
    {
        // One advance for each frame, 6000 at most; the loop stops as soon as the scenario reports
        // its end.
        for (int frame = 0; frame < 6000 && !player().isScenarioEnded(); ++frame) {
            player().advance();
            harness.step();
        }
        ASSERT_TRUE(player().isScenarioEnded());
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
    // A show with true doesn't hide itself, so the overlay is still up a second later and its
    // going away below is the work of the scenario start.
    overlay.Show(true);
    harness.advance(1);
    ASSERT_TRUE(overlay.overlayGroup->activeSelf());
    player().jumpToLabel("kashi_main_001");
    harness.advance(0.5);
    EXPECT_FALSE(overlay.overlayGroup->activeSelf());
    // The message is evaluated on failure alone, so front() isn't called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Each case starts with the main autosave empty and the side autosave holding kashi_sub_001. A
// pause must then replace the slot that fits the story being read, or neither if no scenario is
// running, and leave the other slot as it was.
TEST_F(GameNovelTest, APauseWritesTheRecordAndThenTheAutosaveOfTheStoryBeingRead)
{
    constexpr size_t kMain = NovelSaveManager::kAutoMainSlot;
    constexpr size_t kSub = NovelSaveManager::kAutoSubSlot;
    struct Case {
        char const* name;
        std::function<void()> before;  // with the side story kashi_sub_001 left and autosaved
        std::optional<size_t> written;  // the autosave the pause writes
    };
    // Returns the step instead of running it, so that the table can be built first and each case
    // plays its story after the common preparation. Kind 1 goes with the main slot, kind 2 with
    // the side slot.
    auto read = [this](int kind, char const* label) {
        return [this, kind, label] {
            game->select_story_kbn = kind;
            playToALine(label);
        };
    };
    Case const cases[] = {
        {"reading a main chapter", read(1, "kashi_main_001"), kMain},
        {"reading a side story", read(2, "kashi_sub_002"), kSub},
        {"after a main chapter read to its end",
            [&] {
                read(1, "kashi_main_001")();
                readToTheEnd();
            },
            std::nullopt},
        {"after a side story was left", [] {}, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        player().deleteAllSaves();
        read(2, "kashi_sub_001")();
        ASSERT_TRUE(player().saves().saveAutoSub());
        player().endScenario();
        c.before();

        auto autosaves = [this] {
            return std::make_pair(player().saves().slot(kMain).label, player().saves().slot(kSub).label);
        };
        // Taken after the case's own reading, so it is what both slots hold at the moment of the
        // pause.
        auto const before_pause = autosaves();
        std::vector<std::pair<std::string, std::string>> autosaves_when_recorded;
        // The sink runs while the pause is being handled and copies both slot labels when the
        // record's line is logged. An autosave written before the record would show up here as a
        // changed label.
        int const sink = log::addSink([&](log::Level, std::string_view line) {
            if (line == "保存終了")
                autosaves_when_recorded.push_back(autosaves());
        });
        game->save_data->point_free = 555;
        std::string const shown = player().currentText();
        // Pausing does the saving; resuming at once lets the next case step the engine again.
        harness.engine().setPaused(true);
        harness.engine().setPaused(false);
        log::removeSink(sink);

        EXPECT_EQ(preferences.get("point_free"), "555");
        // ElementsAre with one element also demands that the pause logs the record's line exactly
        // once.
        EXPECT_THAT(autosaves_when_recorded, ElementsAre(before_pause));  // the record comes first
        for (size_t slot : {kMain, kSub}) {
            SCOPED_TRACE(slot);
            NovelSaveData const& save = player().saves().slot(slot);
            // An empty optional equals no slot, so the cases without an autosave take the branches
            // below for both slots.
            if (c.written == slot) {
                EXPECT_EQ(save.label, player().label());
                EXPECT_EQ(save.title, shown);
                EXPECT_TRUE(std::filesystem::exists(folder / "novel" / ("save_" + std::to_string(slot) + ".json")));
            } else if (slot == kSub) {
                EXPECT_EQ(save.label, "kashi_sub_001");
            } else {
                EXPECT_FALSE(save.has_data);
            }
        }
        // Once a scenario has ended, nothing is left to autosave.
        player().endScenario();
        EXPECT_FALSE(player().saves().saveAutoMain());
        EXPECT_FALSE(player().saves().saveAutoSub());
    }
}

TEST_F(GameNovelTest, UpdateLanguageSettingFollowsTheRecord)
{
    struct Case {
        int32_t gengo;
        NovelLanguage language;
    };
    // The languages alternate, so from the second row on a call that changed nothing would leave
    // the wrong language and fail. Both 0 and 2 give Japanese.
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
        // The base call is needed: without it novel_config stays empty and no player is built.
        GameNovelTest::beforeStart();
        preferences.set("gengo", "1");
    }
};

TEST_F(EnglishRecordNovelTest, ThePlayerStartsInTheRecordsLanguage)
{
    EXPECT_EQ(player().language(), NovelLanguage::English);
}

// Escape goes to whatever lies on top: an open backlog or common menu takes it first, and on_menu
// is called when neither is open. The count therefore stays at 1 after the first press.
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

    game->top_menu->need<TopMenu>().ShowKyotuNovelLayer();
    harness.advance(0.25);
    harness.key(Key::Escape);
    EXPECT_EQ(menus, 1) << "the common menu over the story closes first";
    harness.advance(0.3);
    EXPECT_EQ(harness.require("NovelLayer").child("Kyotu"), nullptr);

    // With the layer inactive the same key must not reach the player, so the count doesn't move.
    harness.require("NovelLayer").setActive(false);
    harness.key(Key::Escape);
    EXPECT_EQ(menus, 1);
}

// A player who agreed to the terms of use before: nothing lies over the story.
class ReturningPlayerNovelTest : public GameNovelTest {
    void beforeStart() override
    {
        GameNovelTest::beforeStart();
        preferences.set("init_kbn", "1");
    }
};

TEST_F(ReturningPlayerNovelTest, TheWheelScrollsTheBacklog)
{
    playToALine();
    // Collects up to 20 backlog lines so that the list is longer than its view; the range is
    // asserted below, since a list without overflow couldn't scroll.
    for (int frame = 0; frame < 3000 && player().backlog().size() < 20; ++frame) {
        if (player().lineComplete())
            player().advance();
        harness.step();
    }
    harness.key(Key::Up);
    ASSERT_TRUE(player().backlogOpen());
    auto& list = harness.require("NovelLayer/NovelPlayer/Backlog/List").need<ScrollView>();
    ASSERT_GT(list.scrollRange().y, 0) << "the backlog needs more lines than it shows: " << player().backlog().size();
    // The backlog has just opened, so it is laid out before a point over the list is taken for the
    // wheel events.
    harness.engine().layout();
    Vec2 const over = harness.engine().pointer().tapPoint(list.object());
    harness.send(WheelEvent{over, {0, 1}});
    harness.step();
    EXPECT_GT(list.verticalNormalizedPosition(), 0) << "up: towards the earlier lines";
    // The position grows towards earlier lines, so the notch down is measured against the value
    // reached by the notch up.
    float const up = list.verticalNormalizedPosition();
    harness.send(WheelEvent{over, {0, -1}});
    harness.step();
    EXPECT_LT(list.verticalNormalizedPosition(), up);
}

}
}
