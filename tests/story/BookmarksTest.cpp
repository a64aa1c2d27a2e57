// Bookmarks and favourites as a player uses them, from the real first start: saved from inside a
// story through its save button, read from the common menu's bookmark entry.

#include "StoryGame.h"

#include "platform/engine/Button.h"
#include "platform/novel/NovelSaveManager.h"

namespace qm {
namespace {

using S = SCENE_ID;

constexpr char kChooserInStory[] = "NovelLayer/U9_SioriPopUp";
constexpr char kChooserOnMenu[] = "PopUpLayer/U9_SioriPopUp";
constexpr char kList[] = "NovelLayer/SaveLoad";

class BookmarksTest : public testing::StoryGame {
protected:
    // Into the first chapter of the first volume, a few lines on; the line shown.
    std::string readIntoAChapter()
    {
        openPair();
        openVolumes();
        openVolumeFromItsStart(1);
        read();
        for (int i = 0; i < 3; ++i) {
            harness.tap(kAdvance);
            frame(40);
        }
        return player().currentText();
    }
    // The story's save button, then the chooser's bookmark or favourite button.
    void saveFromTheStory(char const* choice)
    {
        harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Save");
        seconds(0.3);
        ASSERT_TRUE(shown(kChooserInStory));
        tapAndSettle(std::string(kChooserInStory) + "/Bg/" + choice);
    }
    // The header's menu (on the pair screen), its bookmark entry, then the chooser's button.
    void openFromTheMenu(char const* choice)
    {
        tapAndSettle("TopMenu/SceneTitle/Info");
        ASSERT_TRUE(shown("PopUpLayer/Kyotu/Bg/Siori")) << "the menu hides its bookmark entry";
        tapAndSettle("PopUpLayer/Kyotu/Bg/Siori");
        ASSERT_TRUE(shown(kChooserOnMenu));
        tapAndSettle(std::string(kChooserOnMenu) + "/Bg/" + choice);
    }
    // Back out of the story and of every screen to the home screen.
    void backHome()
    {
        if (game().isNovelReading) {
            harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
            seconds(0.7);
        }
        for (int i = 0; i < 6 && !(shown("U1") && game().getNowSceneID() == S::U1); ++i) {
            harness.key(Key::Escape);
            seconds(0.7);
        }
        ASSERT_TRUE(shown("U1"));
    }
    std::string slot(size_t item) { return std::string(kList) + "/Grid/Cell" + std::to_string(item) + "/" + std::to_string(item); }
    std::string favourite(int no) { return "U9/Story/Viewport/Content/" + std::to_string(no); }
    bool tappable(std::string const& path) { return harness.require(path).need<Button>().isInteractable(); }
    void waitForALine()
    {
        for (int i = 0; i < 180 && !(game().isNovelReading && !player().currentText().empty()); ++i)
            frame();
    }
};

TEST_F(BookmarksTest, ABookmarkSavedInAStoryIsReadFromTheMenuAndResumesThere)
{
    std::string const line = readIntoAChapter();
    saveFromTheStory("Siori");
    ASSERT_TRUE(shown(kList));
    EXPECT_EQ(harness.labelText(std::string(kList) + "/Top/Title"), "しおり");
    EXPECT_TRUE(shown(std::string(kList) + "/SaveRoot"));
    EXPECT_FALSE(shown(std::string(kList) + "/Grid/Cell0")) << "the autosaves are not listed";
    EXPECT_FALSE(shown(std::string(kList) + "/Grid/Cell1"));

    tapAndSettle(slot(3) + "/Bg");
    ASSERT_TRUE(shown("NovelLayer/U9_SioriPopUp2"));
    EXPECT_EQ(harness.labelText("NovelLayer/U9_SioriPopUp2/Bg/Text"), "しおりをはさみますか？");
    tapAndSettle("NovelLayer/U9_SioriPopUp2/Bg/Yes");
    ASSERT_TRUE(shown("NovelLayer/U9_SioriPopUp3"));
    EXPECT_EQ(harness.labelText("NovelLayer/U9_SioriPopUp3/Bg/Text"), "しおりをはさみました！");
    EXPECT_EQ(game().save_data->adv_save[1][0], 1);
    EXPECT_EQ(game().save_data->adv_save[1][1], 1);
    EXPECT_EQ(player().saves().slot(3).title, line);
    EXPECT_TRUE(shown(slot(3) + "/Title")) << "the slot shows its record at once";
    seconds(2.4);
    EXPECT_FALSE(shown("NovelLayer/U9_SioriPopUp3"));
    EXPECT_FALSE(shown(kList));
    EXPECT_TRUE(game().isNovelReading) << "back to the story";
    EXPECT_EQ(player().currentText(), line);

    harness.tap(kAdvance);
    frame(40);
    backHome();
    openPair();
    openFromTheMenu("Siori");
    ASSERT_TRUE(shown(kList));
    EXPECT_TRUE(shown(std::string(kList) + "/LoadRoot"));
    EXPECT_EQ(game().getNowSceneID(), S::U9);
    EXPECT_EQ(harness.labelText(slot(3) + "/Kan"), "菓子探偵　第一巻／第一章");
    tapAndSettle(slot(3) + "/Bg");
    ASSERT_TRUE(shown("NovelLayer/U9_LoadPopUp"));
    EXPECT_EQ(harness.labelText("NovelLayer/U9_LoadPopUp/Bg/Text"), "このシーンから読みますか？");
    tapAndSettle("NovelLayer/U9_LoadPopUp/Bg/Yes");
    waitForALine();
    EXPECT_FALSE(shown(kList));
    EXPECT_EQ(player().label(), "kashi_main_001");
    EXPECT_EQ(player().currentText(), line);
    EXPECT_FALSE(shown("U2_1"));
    seconds(0.5);  // the loading overlay goes

    // Leaving the resumed story brings the list back; its back, the pair screen it was opened on.
    harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
    seconds(0.7);
    ASSERT_TRUE(shown(kList));
    tapAndSettle(std::string(kList) + "/Top/Back");
    EXPECT_FALSE(shown(kList));
    EXPECT_TRUE(shown("U2_1"));
    EXPECT_EQ(game().getNowSceneID(), S::U2_1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BookmarksTest, EachListOpenedFromTheMenuGoesBackByItsBackButtonAndByEscape)
{
    struct Case {
        char const* choice;
        std::string shown;
        std::string back;
        char const* title;
        char const* title_en;
    };
    Case const cases[] = {
        {"Siori", kList, std::string(kList) + "/Top/Back", "しおり", "Bookmark"},
        {"Okiniiri", "U9", "U9/Top/Back", "お気に入りストーリー", "Favorites"},
    };
    openPair();
    for (Case const& c : cases) {
        for (bool escape : {false, true}) {
            for (int gengo : {0, 1}) {
                SCOPED_TRACE(std::string(c.choice) + (escape ? " Escape" : " back") + (gengo ? " en" : " ja"));
                setLanguage(gengo);
                openFromTheMenu(c.choice);
                ASSERT_TRUE(shown(c.shown));
                EXPECT_EQ(harness.labelText(c.shown + "/Top/Title"), gengo ? c.title_en : c.title);
                if (escape)
                    harness.key(Key::Escape);
                else
                    harness.tap(c.back);
                seconds(0.7);
                EXPECT_FALSE(shown(c.shown));
                EXPECT_TRUE(shown("U2_1"));
                EXPECT_TRUE(shown("TopMenu/SceneTitle/Back")) << "the pair screen's header";
                EXPECT_EQ(game().getNowSceneID(), S::U2_1);
            }
        }
    }
    // The chooser itself closes by Escape too.
    tapAndSettle("TopMenu/SceneTitle/Info");
    tapAndSettle("PopUpLayer/Kyotu/Bg/Siori");
    ASSERT_TRUE(shown(kChooserOnMenu));
    harness.key(Key::Escape);
    seconds(0.5);
    EXPECT_FALSE(harness.engine().find(kChooserOnMenu));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
