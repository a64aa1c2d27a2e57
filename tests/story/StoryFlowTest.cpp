// Reading the main story as a player does, from the real first start: the read button, chapters
// read to their end, chapters left early, the common menu over a story, in both languages.

#include "StoryGame.h"

#include "core/Kyotu.h"
#include "home/U1.h"
#include "platform/novel/NovelScreens.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using S = SCENE_ID;

// Drives the game through taps and frames from the home screen and checks three things after each
// step: the screen shown, the novel player's label and the record in save_data. The opening
// helpers depend on order, since openPair, openVolumes, openVolume and read each tap a button on
// the screen the one before left behind. From there readChapter taps until the label changes or
// the reading ends, so one call means one chapter finished. Errors logged on the way are collected
// by the base fixture and checked at the end of most tests.
class StoryFlowTest : public testing::StoryGame {
protected:
    // Returns a reference to the slot, fetched anew on each call, so a test can call it before and
    // after an action and compare.
    NovelSaveData const& mainAutosave() { return player().saves().slot(NovelSaveManager::kAutoMainSlot); }
};

TEST_F(StoryFlowTest, TheHeadersStorySideIsTheNovelPlayerOfTheRunningGame)
{
    EXPECT_EQ(header().story, &launch());
    EXPECT_EQ(launch().Engine(), &player());

    // A chapter left early leaves a main-story autosave behind.
    openPair();
    openVolumes();
    openVolume(1);
    read();
    harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
    // Leaving takes time: 0.6 seconds is 36 frames at 60 a second, and the autosave is checked
    // after them.
    seconds(0.6);
    ASSERT_TRUE(mainAutosave().has_data);
    ASSERT_TRUE(std::filesystem::exists(dataFolder() / "novel" / "save_0.json"));

    // The novel player's own save list counts as a dialog: no slides under it.
    tapAndSettle("TopMenu/SceneTitle/Back");
    ASSERT_TRUE(shown("U2_1"));
    player().openSaveList();
    EXPECT_TRUE(launch().saveLoadViewActive());
    harness.drag("U2_1/Body/Pairs", {-300, 0}, 3);
    seconds(0.5);
    // Pair 1 is where a first start stands, so an unchanged 1 means the leftward drag did not
    // reach the pair slides under the list.
    EXPECT_EQ(game().save_data->select_pair, 1);
    player().saveLoadScreen().close();

    // The debug reset deletes the novel player's saves with the record.
    game().GetScene(S::U1).object().need<U1>().ResetGame();
    // The slot held in memory and the file on disk are checked separately, because clearing one
    // would not show that the other is gone.
    EXPECT_FALSE(mainAutosave().has_data);
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / "novel" / "save_0.json"));
    EXPECT_FALSE(game().save_data->adv_auto);
    // The streamed message is evaluated only when the expectation fails, that is when errors has
    // an entry, so front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryFlowTest, AChapterReadToItsEndChainsToTheNextWithTheRecomputedChapterNumber)
{
    openPair();
    openVolumes();
    openVolume(1);
    read();
    EXPECT_EQ(player().label(), "kashi_main_001");
    EXPECT_EQ(titleBar(), "菓子探偵 第一巻 第一章");
    EXPECT_TRUE(shown("NovelLayer/PlayLayer"));
    EXPECT_TRUE(game().save_data->adv_auto);
    // The lines vector takes log output of every level, which is why an analytics entry can be
    // found there while errors stays empty.
    EXPECT_THAT(lines, Contains("Analytics: U_2_3:::MainStory_ReadStory:::kashi_main_001"));
    seconds(0.6);
    EXPECT_FALSE(shown("U2_3"));
    EXPECT_FALSE(shown("Bg"));

    readChapter();
    EXPECT_EQ(player().label(), "kashi_main_002");
    EXPECT_TRUE(game().isNovelReading);
    EXPECT_EQ(game().select_story_no, 1);
    EXPECT_EQ(game().select_sinario_no, 2);
    EXPECT_EQ(titleBar(), "菓子探偵 第一巻 第二章");
    // The index is the volume, not the chapter. The mark is already "1" after the first of ten
    // chapters, so it does not mean that the volume was read to its end.
    EXPECT_EQ(game().save_data->kashi_main[1], "1");
    // The autosave record follows the chapter now playing: finishing chapter 1 moves it to 2, and
    // adv_auto stays set because the series goes on.
    EXPECT_EQ(game().save_data->adv_auto_sho, 2);
    EXPECT_TRUE(game().save_data->adv_auto);
    EXPECT_THAT(lines, Contains("Starting Next Main Story: kashi_main_002"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryFlowTest, TheFirstVolumeReadToItsEndGoesOnWithTheSecondVolume)
{
    openPair();
    openVolumes();
    openVolume(1);
    read();
    // read() has already started chapter 1, and each round finishes one chapter and stops on the
    // next label, so nine rounds end at the start of chapter 10.
    for (int chapter = 1; chapter <= 9; ++chapter) {
        SCOPED_TRACE(chapter);
        readChapter();
    }
    // The volume's last chapter is still the volume's, in the title and in the autosave.
    EXPECT_EQ(player().label(), "kashi_main_010");
    // The boundary case of splitting a running number into volume and chapter: 10 must give volume
    // 1 chapter 10, where a plain 10 / 10 + 1 would already give volume 2. One chapter later, 11
    // gives volume 2 chapter 1.
    EXPECT_EQ(game().select_story_no, 1);
    EXPECT_EQ(game().select_sinario_no, 10);
    EXPECT_EQ(titleBar(), "菓子探偵 第一巻 第十章");
    EXPECT_EQ(game().save_data->adv_auto_kan, 1);
    EXPECT_EQ(game().save_data->adv_auto_sho, 10);

    readChapter();
    EXPECT_EQ(player().label(), "kashi_main_011");
    EXPECT_EQ(game().select_story_no, 2);
    EXPECT_EQ(game().select_sinario_no, 1);
    EXPECT_EQ(titleBar(), "菓子探偵 第二巻 第一章");
    EXPECT_EQ(game().save_data->kashi_main[1], "1");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryFlowTest, InEnglishThePlayerGetsEnLabelsAndTheLastChapterReturnsToTheVolumeList)
{
    setLanguage(1);
    openPair();
    // Two steps to the right take select_pair from 1 to 3.
    for (int step = 0; step < 2; ++step)
        tapAndSettle("U2_1/Body/Right");
    ASSERT_EQ(game().save_data->select_pair, 3);
    openVolumes();
    openVolume(5);
    read();
    // Volume 5 starts at 033, not at the 041 that ten chapters in each earlier volume would give,
    // so this pair's numbering cannot be worked out with a fixed volume length.
    EXPECT_EQ(player().label(), "god_main_033_en");
    EXPECT_EQ(titleBar(), "God Detectives Vol.5 Ch.1");
    EXPECT_THAT(lines, Contains("Analytics: U_2_3:::MainStory_ReadStory:::god_main_033_en"));
    for (int chapter = 1; chapter < 10; ++chapter)
        readChapter();
    EXPECT_EQ(player().label(), "god_main_042_en");
    EXPECT_EQ(titleBar(), "God Detectives Vol.5 Ch.10");

    // The tenth chapter has no successor, so readChapter returns because isNovelReading turns
    // false, not because the label changes.
    readChapter();
    EXPECT_FALSE(game().isNovelReading);
    EXPECT_TRUE(player().isScenarioEnded());
    EXPECT_EQ(game().getNowSceneID(), S::U2_2);
    EXPECT_TRUE(shown("U2_2"));
    EXPECT_EQ(alpha("U2_2"), 1);
    EXPECT_TRUE(shown("Bg"));
    EXPECT_FALSE(shown("NovelLayer/PlayLayer"));
    // A series read to its end leaves nothing to resume, unlike a chapter left early, which keeps
    // adv_auto set.
    EXPECT_FALSE(game().save_data->adv_auto);
    EXPECT_EQ(game().save_data->kami_main[5], "1");
    seconds(0.3);
    EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
    EXPECT_TRUE(shown("TopMenu/SceneTitle/Info"));
    EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), "Main Story");
    EXPECT_EQ(harness.labelText("TopMenu/SubTitle/Text2"), "God Detectives");
    EXPECT_EQ(harness.require("U2_2/Body/List/Viewport/Content").childCount(), 5u);
    // The list takes taps again.
    openVolume(1);
    EXPECT_EQ(game().getNowSceneID(), S::U2_3);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryFlowTest, AChapterLeftEarlyKeepsItsAutosaveAndEveryWayOutLeadsToAScreen)
{
    struct Case {
        char const* name;
        std::function<void()> leave;
        SCENE_ID screen;
        char const* title;  // the header's title there
    };
    // The lambdas capture by reference and run later in the loop below, within the same test body,
    // so what they refer to is still alive.
    Case const cases[] = {
        {"the novel menu's back button", [&] { harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back"); },
            S::U2_2, "メインストーリー"},
        {"the common menu's main story",
            [&] {
                harness.key(Key::Escape);
                seconds(0.3);
                harness.tap("NovelLayer/Kyotu/Bg/Main");
            },
            S::U2_1, "メインストーリー"},
        {"the common menu's main story from the menu button",
            [&] {
                harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Menu");
                seconds(0.3);
                harness.tap("NovelLayer/Kyotu/Bg/Main");
            },
            S::U2_1, "メインストーリー"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts where the one before ended. The first begins at U1 and opens both
        // screens, the second begins at U2_2 and skips both, and the third begins at U2_1 and
        // opens only the volume list. Reordering the cases is possible because the steps depend on
        // what is shown.
        if (shown("U1"))
            openPair();
        if (!shown("U2_2"))
            openVolumes();
        // From the second case on, the autosave kept by the case before can bring up the question
        // whether to resume. Choosing the start keeps every case on the same chapter.
        openVolumeFromItsStart(1);
        read();
        frame(30);
        // Taken before leaving, because the autosave's title is expected to be the line that was
        // on screen at that moment.
        std::string const line = player().currentText();
        c.leave();
        seconds(0.7);
        EXPECT_FALSE(game().isNovelReading);
        EXPECT_TRUE(player().isScenarioEnded());
        EXPECT_TRUE(game().save_data->adv_auto);
        EXPECT_TRUE(mainAutosave().has_data);
        EXPECT_EQ(mainAutosave().label, "kashi_main_001");
        EXPECT_EQ(mainAutosave().title, line);
        // Opening a chapter and leaving it is enough to set the volume's mark; it need not be
        // finished.
        EXPECT_EQ(game().save_data->kashi_main[1], "1");
        EXPECT_EQ(game().getNowSceneID(), c.screen);
        EXPECT_TRUE(shown(sceneIdName(c.screen)));
        EXPECT_EQ(alpha(sceneIdName(c.screen)), 1);
        EXPECT_TRUE(shown("Bg"));
        EXPECT_FALSE(shown("NovelLayer/PlayLayer"));
        // Compares the layer's child count with the one noted after boot, so a menu or cover that
        // was hidden but not removed would also show up here.
        EXPECT_FALSE(somethingOverTheNovelLayer());
        EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), c.title);
        EXPECT_EQ(alpha("TopMenu/SceneTitle/Back"), 1);
        EXPECT_TRUE(shown("TopMenu/SceneTitle/Info"));
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryFlowTest, EscapeOverAStoryOpensTheCommonMenuAndAgainClosesIt)
{
    openPair();
    openVolumes();
    openVolume(1);
    read();
    harness.key(Key::Escape);
    // The menu exists as a child of the layer only while open, so it is looked up again after the
    // second Escape instead of using this pointer.
    Object* menu = harness.require("NovelLayer").child("Kyotu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->need<Kyotu>().fromReading);
    seconds(0.3);
    harness.key(Key::Escape);
    seconds(0.3);
    EXPECT_EQ(harness.require("NovelLayer").child("Kyotu"), nullptr);
    EXPECT_FALSE(player().isScenarioEnded());
    EXPECT_TRUE(game().isNovelReading);
}

TEST_F(StoryFlowTest, ASideStoryStartsBehindTheNovelFadeWithItsTitleAndReturnsToItsList)
{
    struct Name {
        int gengo;
        int pair;
        char const* given;
        char const* shown;
    };
    // The bracketed series name is cut only when it belongs to the selected pair and the language
    // is 0. Pair 3 drops 【神様探偵】, pair 1 keeps it but drops both its own spellings, at the end as
    // well as at the front, and in language 1 the title stays whole.
    for (Name const& n : {Name{0, 3, "【神様探偵】雷の落とし物", "雷の落とし物"},
             Name{0, 1, "【神様探偵】雷の落とし物", "【神様探偵】雷の落とし物"},
             Name{0, 1, "【お菓子探偵】秘密【お菓子探偵】", "秘密"}, Name{0, 1, "【菓子探偵】朝のマドレーヌ", "朝のマドレーヌ"},
             Name{1, 3, "【神様探偵】Thunder", "【神様探偵】Thunder"}}) {
        SCOPED_TRACE(n.given);
        game().save_data->gengo = n.gengo;
        game().select_char_no = n.pair;
        launch().setSinarioName(n.given);
        EXPECT_EQ(game().sinario_name, n.shown);
    }
    // The last name case left the language at 1, and the side story below expects the shortened
    // Japanese title.
    game().save_data->gengo = 0;

    // A side story started over the side-story list.
    game().changeScene(1, S::U1, S::U3_2, -1);
    seconds(0.6);
    game().select_story_kbn = 2;
    game().select_char_no = 3;
    game().startFadeNovel(1, "【神様探偵】雷の落とし物", "kami_sub_001");
    for (int i = 0; i < 120 && player().currentText().empty(); ++i)
        frame();
    EXPECT_EQ(player().label(), "kami_sub_001");
    EXPECT_EQ(titleBar(), "雷の落とし物");
    EXPECT_FALSE(shown("TopMenu"));
    EXPECT_TRUE(game().save_data->adv_auto_sub);
    EXPECT_EQ(game().save_data->adv_auto_pair_sub, 3);

    seconds(0.8);  // the loading overlay that covers the start
    harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
    seconds(0.7);
    EXPECT_EQ(game().getNowSceneID(), S::U3_2);
    EXPECT_TRUE(shown("U3_2"));
    EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Info"), 1);
    EXPECT_TRUE(game().save_data->adv_auto_sub);
    EXPECT_EQ(player().saves().slot(NovelSaveManager::kAutoSubSlot).label, "kami_sub_001");
    // Side stories save to a slot of their own, so leaving one does not create a main-story
    // autosave.
    EXPECT_FALSE(mainAutosave().has_data);

    game().startFadeNovel(1, "【神様探偵】雷の落とし物", "kami_sub_001");
    for (int i = 0; i < 120 && player().currentText().empty(); ++i)
        frame();
    seconds(0.8);
    readChapter();
    seconds(0.5);
    EXPECT_EQ(game().getNowSceneID(), S::U3_2);
    EXPECT_TRUE(shown("U3_2"));
    EXPECT_TRUE(shown("TopMenu"));
    EXPECT_FALSE(game().save_data->adv_auto_sub);
    EXPECT_FALSE(somethingOverTheNovelLayer());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StoryFlowTest, InADebugBuildEveryChapterHasItsButtonAndEndsAsTheLastOfItsSeries)
{
    game().isDebug = true;
    openPair();
    openVolumes();
    openVolume(2);
    EXPECT_FALSE(shown("U2_3/Body/ReadButton"));
    EXPECT_TRUE(shown("U2_3/Body/VolList"));
    for (int chapter = 1; chapter <= 10; ++chapter)
        EXPECT_TRUE(shown("U2_3/Body/VolList/Chapters/Chapter" + std::to_string(chapter)));
    EXPECT_EQ(harness.labelText("U2_3/Body/VolList/Chapters/Chapter3/Text"), "3章 : 七皿目のデザート");

    harness.tap("U2_3/Body/VolList/Chapters/Chapter3");
    for (int i = 0; i < 120 && player().currentText().empty(); ++i)
        frame();
    // Volume 2 chapter 3 is 013: the ten chapters of volume 1 plus 3.
    EXPECT_EQ(player().label(), "kashi_main_013");
    EXPECT_EQ(game().select_sinario_no, 3);
    EXPECT_EQ(titleBar(), "菓子探偵 第二巻 第三章");
    frame();
    EXPECT_TRUE(shown("NovelLayer/PlayLayer/Debug"));
    EXPECT_THAT(harness.labelText("NovelLayer/PlayLayer/Debug"), HasSubstr("kashi_main_013"));

    readChapter();
    EXPECT_FALSE(game().isNovelReading);
    // Chapter 4 follows in this volume, yet the reading returns to the volume list: in a debug
    // build a chapter does not chain to the next.
    EXPECT_EQ(game().getNowSceneID(), S::U2_2);
    EXPECT_TRUE(shown("U2_2"));
    EXPECT_EQ(game().save_data->kashi_main[2], "1");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
