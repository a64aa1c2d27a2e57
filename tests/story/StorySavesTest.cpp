// Coming back to a story as a player does, from the real first start: the autosave offered on a
// volume tap and by the autosave button of the pair screen.

#include "StoryGame.h"

namespace qm {
namespace {

using S = SCENE_ID;

class StorySavesTest : public testing::StoryGame {
protected:
    // Reads into the first chapter of the first volume and leaves it with the novel menu's back
    // button (to the volume list); the line it was left on.
    std::string leaveAChapterEarly()
    {
        openPair();
        openVolumes();
        openVolumeFromItsStart(1);
        read();
        frame(30);
        std::string line = player().currentText();
        harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
        seconds(0.7);
        return line;
    }
    // Frames until the player shows a line again.
    void waitForALine()
    {
        for (int i = 0; i < 180 && !(game().isNovelReading && !player().currentText().empty()); ++i)
            frame();
    }
};

TEST_F(StorySavesTest, AVolumeTapWithAnAutosaveAsksWhetherToReadOn)
{
    struct Case {
        char const* name;
        char const* button;
        SCENE_ID after;  // the screen then shown, or None while a story is read
    };
    Case const cases[] = {
        {"read on", "PopUpLayer/AutoSaveQuestion/Bg/Continue", S::None},
        {"from the start", "PopUpLayer/AutoSaveQuestion/Bg/FromStart", S::U2_3},
        {"close", "PopUpLayer/AutoSaveQuestion/Bg/Close", S::U2_2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const line = leaveAChapterEarly();
        ASSERT_TRUE(shown("U2_2"));
        ASSERT_TRUE(game().save_data->adv_auto);
        openVolume(3);
        ASSERT_TRUE(shown("PopUpLayer/AutoSaveQuestion")) << "no question on a volume tap";
        EXPECT_TRUE(shown("U2_2"));
        tapAndSettle(c.button);
        EXPECT_FALSE(shown("PopUpLayer/AutoSaveQuestion"));
        if (c.after == S::None) {
            waitForALine();
            EXPECT_TRUE(game().isNovelReading);
            EXPECT_EQ(player().label(), "kashi_main_001");
            EXPECT_EQ(player().currentText(), line);
            EXPECT_EQ(game().select_story_no, 1) << "the selection is the autosave's";
            EXPECT_EQ(game().select_sinario_no, 1);
            EXPECT_FALSE(shown("U2_2"));
            EXPECT_EQ(game().story_go_kbn, 1);
            // Read to its end, the resumed chapter goes on with the one after it.
            readChapter();
            EXPECT_EQ(player().label(), "kashi_main_002");
            EXPECT_EQ(game().select_story_no, 1);
            EXPECT_EQ(game().select_sinario_no, 2);
            EXPECT_EQ(titleBar(), "菓子探偵 第一巻 第二章");
            EXPECT_EQ(game().save_data->adv_auto_sho, 2);
            // Back out of the next chapter to the home screen for the next case.
            harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
            seconds(0.7);
        } else if (c.after == S::U2_3) {
            EXPECT_TRUE(shown("U2_3"));
            EXPECT_EQ(game().select_story_no, 3);
            EXPECT_EQ(game().story_go_kbn, -1);
            EXPECT_FALSE(game().isNovelReading);
        } else {
            EXPECT_TRUE(shown("U2_2"));
            EXPECT_FALSE(shown("U2_3"));
            EXPECT_FALSE(game().isNovelReading);
        }
        while (!shown("U1")) {
            harness.key(Key::Escape);
            seconds(0.7);
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StorySavesTest, ThePairScreensAutosaveButtonReadsOnFromTheAutosave)
{
    EXPECT_FALSE(shown("AutoSaveButton"));
    openPair();
    EXPECT_FALSE(shown("AutoSaveButton")) << "no autosave yet";
    tapAndSettle("TopMenu/SceneTitle/Back");
    std::string const line = leaveAChapterEarly();
    EXPECT_FALSE(shown("AutoSaveButton")) << "the volume list has no autosave button";
    tapAndSettle("TopMenu/SceneTitle/Back");
    ASSERT_TRUE(shown("U2_1"));
    ASSERT_TRUE(shown("AutoSaveButton"));

    // "No" closes the question and leaves the pair screen as it was.
    tapAndSettle("AutoSaveButton");
    ASSERT_TRUE(shown("PopUpLayer/U9_LoadPopUp"));
    EXPECT_EQ(harness.labelText("PopUpLayer/U9_LoadPopUp/Bg/Text"), "オートセーブがあります。\n続きから読みますか？");
    tapAndSettle("PopUpLayer/U9_LoadPopUp/Bg/No");
    EXPECT_FALSE(shown("PopUpLayer/U9_LoadPopUp"));
    EXPECT_TRUE(shown("U2_1"));
    EXPECT_FALSE(game().isNovelReading);

    tapAndSettle("AutoSaveButton");
    tapAndSettle("PopUpLayer/U9_LoadPopUp/Bg/Yes");
    waitForALine();
    EXPECT_TRUE(game().isNovelReading);
    EXPECT_EQ(player().label(), "kashi_main_001");
    EXPECT_EQ(player().currentText(), line);
    EXPECT_FALSE(shown("U2_1"));
    EXPECT_FALSE(shown("AutoSaveButton"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
