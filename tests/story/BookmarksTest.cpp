// Bookmarks and favourites as a player uses them, from the real first start: saved from inside a
// story through its save button, read from the common menu's bookmark entry.

#include "StoryGame.h"

#include "platform/engine/Button.h"
#include "platform/novel/NovelSaveManager.h"

#include <gmock/gmock.h>

#include <array>

namespace qm {
namespace {

using ::testing::Contains;
using S = SCENE_ID;

// The chooser hangs under a different layer depending on where it was opened: the novel layer from
// inside a story, the pop-up layer from a screen's header menu. The bookmark list lies on the
// novel layer in both cases, so one path serves both.
constexpr char kChooserInStory[] = "NovelLayer/U9_SioriPopUp";
constexpr char kChooserOnMenu[] = "PopUpLayer/U9_SioriPopUp";
constexpr char kList[] = "NovelLayer/SaveLoad";

// Tests chain these helpers: read into a story, save from it, go home, open the list from the
// menu. readIntoAChapter starts from the home screen, saveFromTheStory needs a story being read,
// and openFromTheMenu needs a screen that shows the common header. backHome gets from either state
// to the point where the next round can start.
class BookmarksTest : public testing::StoryGame {
protected:
    // Into the first chapter of the first volume, a few lines on; the line shown.
    std::string readIntoAChapter()
    {
        openPair();
        openVolumes();
        openVolumeFromItsStart(1);
        read();
        // The three taps move off the first line, so a bookmark resumed at the returned line can
        // be told from a story started over.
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
        // A failed ASSERT returns from this helper only, and the calling test goes on. That is why
        // tests assert again that the list is shown before they tap in it.
        ASSERT_TRUE(shown(kChooserInStory));
        tapAndSettle(std::string(kChooserInStory) + "/Bg/" + choice);
    }
    // The header's menu (on the pair screen), its bookmark entry, then the chooser's button.
    void openFromTheMenu(char const* choice)
    {
        tapAndSettle("TopMenu/SceneTitle/Info");
        // Checked before the tap because the entry can be hidden; the failure then names the cause
        // instead of a tap that found nothing.
        ASSERT_TRUE(shown("PopUpLayer/Kyotu/Bg/Siori")) << "the menu hides its bookmark entry";
        tapAndSettle("PopUpLayer/Kyotu/Bg/Siori");
        ASSERT_TRUE(shown(kChooserOnMenu));
        tapAndSettle(std::string(kChooserOnMenu) + "/Bg/" + choice);
    }
    // Back out of the story and of every screen to the home screen.
    void backHome()
    {
        // A story is left by its own Back button first. The Escape presses below are for the
        // screens that remain.
        if (game().isNovelReading) {
            harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
            seconds(0.7);
        }
        // Stops as soon as U1 is both visible and the current scene, so no Escape is sent on the
        // home screen. Six presses are the limit, which keeps a screen that does not go back from
        // looping forever; the assert after the loop then reports it.
        for (int i = 0; i < 6 && !(shown("U1") && game().getNowSceneID() == S::U1); ++i) {
            harness.key(Key::Escape);
            seconds(0.7);
        }
        ASSERT_TRUE(shown("U1"));
    }
    // slot(3) gives NovelLayer/SaveLoad/Grid/Cell3/3. The number is the novel save's slot, and the
    // matching row of adv_save is two lower: slot 3 goes with row 1, slot 4 with row 2, slot 6
    // with row 4.
    std::string slot(size_t item) { return std::string(kList) + "/Grid/Cell" + std::to_string(item) + "/" + std::to_string(item); }
    // Favourites need no such shift: favourite(2) goes with adv_okini[2].
    std::string favourite(int no) { return "U9/Story/Viewport/Content/" + std::to_string(no); }
    bool tappable(std::string const& path) { return harness.require(path).need<Button>().isInteractable(); }
    void waitForALine()
    {
        // Gives up silently after 180 frames, so a caller has to check the label or text itself
        // afterwards.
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
    // One bookmark is kept in two places, the row in save_data and the novel save in slot 3. Both
    // are checked because the list draws on both.
    EXPECT_EQ(game().save_data->adv_save[1][0], 1);
    EXPECT_EQ(game().save_data->adv_save[1][1], 1);
    EXPECT_EQ(player().saves().slot(3).title, line);
    EXPECT_TRUE(shown(slot(3) + "/Title")) << "the slot shows its record at once";
    // Nothing is tapped here: the notice has to close by itself within this time and take the list
    // with it.
    seconds(2.4);
    EXPECT_FALSE(shown("NovelLayer/U9_SioriPopUp3"));
    EXPECT_FALSE(shown(kList));
    EXPECT_TRUE(game().isNovelReading) << "back to the story";
    EXPECT_EQ(player().currentText(), line);

    // The story moves one line past the bookmark before it is left. The line found later must
    // therefore come from the bookmark, not from the place where reading stopped.
    harness.tap(kAdvance);
    frame(40);
    backHome();
    openPair();
    openFromTheMenu("Siori");
    ASSERT_TRUE(shown(kList));
    EXPECT_TRUE(shown(std::string(kList) + "/LoadRoot"));
    // The scene changes to U9 although the list is drawn on the novel layer. U2_1 becomes the
    // scene again only when the list is left.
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
        // Path of the list's root object. The member shares its name with the helper shown(),
        // which is called with it below.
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
        // Two lists, two ways back and two languages make eight passes over one pair screen that
        // is not opened again. Each pass has to restore that screen and its header, or the next
        // one cannot open the menu.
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
    // Looks the object up instead of asking whether it is visible: the chooser has to be removed,
    // not just hidden.
    EXPECT_FALSE(harness.engine().find(kChooserOnMenu));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BookmarksTest, AFavouriteKeptInAStoryStartsItsVolumesFirstChapterInEitherMode)
{
    openPair();
    openVolumes();
    openVolumeFromItsStart(1);
    read();
    // Kept for the end of the test: a favourite records the story but not the place in it, so
    // reading it must show this line again.
    std::string const first = player().currentText();
    for (int i = 0; i < 3; ++i) {
        harness.tap(kAdvance);
        frame(40);
    }
    // If the taps had not moved on, a later match with the first line would not tell a start from
    // a resume.
    ASSERT_NE(player().currentText(), first);
    saveFromTheStory("Okiniiri");
    ASSERT_TRUE(shown("U9"));
    EXPECT_TRUE(shown(favourite(0) + "/Non"));
    EXPECT_FALSE(shown(favourite(0) + "/Title"));
    tapAndSettle(favourite(0));
    ASSERT_TRUE(shown("U9/U9_SioriPopUp2"));
    EXPECT_EQ(harness.labelText("U9/U9_SioriPopUp2/Bg/Text"), "お気に入りストーリーに\n保存しますか？");
    tapAndSettle("U9/U9_SioriPopUp2/Bg/Yes");
    ASSERT_TRUE(shown("U9/U9_SioriPopUp3"));
    EXPECT_EQ(harness.labelText("U9/U9_SioriPopUp3/Bg/Text"), "保存しました！");
    // The middle number is 1 for a main story; the side story kept further below has 2 there. The
    // extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(game().save_data->adv_okini[0], (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(harness.labelText(favourite(0) + "/Kan"), "菓子探偵　第一巻");
    EXPECT_FALSE(shown(favourite(0) + "/Non"));
    EXPECT_THAT(lines, Contains("Analytics: U_9_1:::FavoriteStory_Save:::kashi_main_001"));

    // Closed early by its button, the notice goes at once and its timer then does nothing.
    tapAndSettle("U9/U9_SioriPopUp3/Bg/Close");
    EXPECT_FALSE(harness.engine().find("U9/U9_SioriPopUp3"));
    EXPECT_FALSE(shown("U9"));
    EXPECT_TRUE(game().isNovelReading);
    seconds(2);
    EXPECT_TRUE(game().isNovelReading);
    EXPECT_FALSE(shown("U9"));
    EXPECT_TRUE(errors.empty()) << errors.front();

    backHome();
    struct Case {
        char const* name;
        int scenario_type;
    };
    // The favourite saved above serves both passes, and only scenario_type changes. With 0 the
    // story plays in the novel player; with 1 it opens as a text log on U2_3 and isNovelReading
    // stays false. The selected story and chapter numbers must be set either way.
    for (Case const c : {Case{"novel", 0}, Case{"text", 1}}) {
        SCOPED_TRACE(c.name);
        game().save_data->scenario_type = c.scenario_type;
        openPair();
        openFromTheMenu("Okiniiri");
        ASSERT_TRUE(shown("U9"));
        tapAndSettle(favourite(0));
        ASSERT_TRUE(shown("U9/U9_LoadPopUp"));
        EXPECT_EQ(harness.labelText("U9/U9_LoadPopUp/Bg/Text"), "このお話を読みますか？");
        tapAndSettle("U9/U9_LoadPopUp/Bg/Yes");
        seconds(0.5);
        EXPECT_FALSE(shown("U9"));
        EXPECT_FALSE(shown("U2_1"));
        EXPECT_EQ(game().select_story_no, 1);
        EXPECT_EQ(game().select_sinario_no, 1);
        if (c.scenario_type == 0) {
            waitForALine();
            EXPECT_EQ(player().label(), "kashi_main_001");
            EXPECT_EQ(player().currentText(), first) << "a favourite starts from the beginning";
        } else {
            EXPECT_FALSE(game().isNovelReading);
            EXPECT_TRUE(shown("U2_3/LogStory"));
            EXPECT_EQ(harness.labelText("U2_3/LogStory/TitleBar/Title"), "菓子探偵 第一巻 第一章");
            EXPECT_FALSE(shown("U2_3/Body/ReadButton")) << "the book view stays closed";
        }
        backHome();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BookmarksTest, EmptySlotsSayNoDataAndOnlyTheSavingListTakesThem)
{
    // Reading, from the menu: nothing is saved yet, so no slot takes a tap.
    openPair();
    openFromTheMenu("Siori");
    // Runs from the first bookmark slot up to, but not including, the slot count, which leaves out
    // the autosave slots below it. The number on the label is the slot's own, so slot 3 reads "No.
    // 3" with two spaces.
    for (size_t item = NovelSaveManager::kFirstBookmarkSlot; item < NovelSaveManager::kSlotCount; ++item) {
        SCOPED_TRACE(item);
        EXPECT_TRUE(shown(slot(item) + "/No"));
        EXPECT_EQ(harness.labelText(slot(item) + "/No/Text"), "No.  " + std::to_string(item));
        EXPECT_EQ(harness.labelText(slot(item) + "/text"), "データがありません");
        EXPECT_FALSE(shown(slot(item) + "/Title"));
        EXPECT_FALSE(tappable(slot(item) + "/Bg"));
    }
    tapAndSettle(std::string(kList) + "/Top/Back");
    openFromTheMenu("Okiniiri");
    tapAndSettle(favourite(3));
    EXPECT_FALSE(harness.engine().find("U9/U9_LoadPopUp")) << "an empty favourite asks nothing";
    tapAndSettle("U9/Top/Back");
    backHome();

    // Saving, from a story: every slot takes a tap, and No closes the question.
    readIntoAChapter();
    saveFromTheStory("Siori");
    // The same empty slot that refused a tap in the reading list takes one here, because this list
    // was opened to save.
    EXPECT_TRUE(tappable(slot(6) + "/Bg"));
    tapAndSettle(slot(6) + "/Bg");
    ASSERT_TRUE(shown("NovelLayer/U9_SioriPopUp2"));
    tapAndSettle("NovelLayer/U9_SioriPopUp2/Bg/No");
    EXPECT_FALSE(harness.engine().find("NovelLayer/U9_SioriPopUp2"));
    // Answering No must leave both records alone: slot 6 holds no data, and its row, 6 - 2 = 4,
    // still starts with -1.
    EXPECT_FALSE(player().saves().slot(6).has_data);
    EXPECT_EQ(game().save_data->adv_save[4][0], -1);
    // The list's back returns to the story.
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_FALSE(shown(kList));
    EXPECT_TRUE(game().isNovelReading);
    saveFromTheStory("Okiniiri");
    tapAndSettle(favourite(2));
    ASSERT_TRUE(shown("U9/U9_SioriPopUp2"));
    tapAndSettle("U9/U9_SioriPopUp2/Bg/No");
    EXPECT_EQ(game().save_data->adv_okini[2][0], -1);
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_FALSE(shown("U9"));
    EXPECT_TRUE(game().isNovelReading);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BookmarksTest, ABookmarksRecordShowsItsStoryAndAtMostTwentyCharactersOfItsLine)
{
    struct Case {
        int gengo;
        // The row decides the heading: {1, 1, 3, 2, 0} becomes volume 3, chapter 2 of the first
        // pair, and {2, 2, 1, 1, 0} a side story of the second pair, shown without volume or
        // chapter. line is what the novel save holds, honbun the excerpt expected from it.
        std::array<int32_t, 5> row;
        std::string line;
        char const* kan;
        std::string honbun;
    };
    std::string const twelve = "あいうえおかきくけこさし";
    // The limit counts characters, not bytes. Each of these takes three bytes in UTF-8, so the
    // twenty expected are 60 of the 75 bytes; a cut after 20 bytes would split the seventh
    // character.
    std::string const twenty_five = "一二三四五六七八九十一二三四五六七八九十一二三四五";
    Case const cases[] = {
        {0, {1, 1, 3, 2, 0}, twenty_five, "菓子探偵　第三巻／第二章", "一二三四五六七八九十一二三四五六七八九十"},
        {0, {2, 2, 1, 1, 0}, twelve, "図書館探偵　短編", twelve},
        {1, {1, 1, 3, 2, 0}, twelve, "Confectionery Detectives　Vol.3／Ch.2", twelve},
        // Made in Japanese, shown in English: the story's texts follow the display language and
        // the Japanese line is left out.
        {1, {1, 1, 3, 2, 0}, twelve, "Confectionery Detectives　Vol.3／Ch.2", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kan);
        setLanguage(c.gengo);
        NovelSaveData save;
        // Only the third case is English with an excerpt, so only it gets the label ending in _en.
        // The fourth is also shown in English but keeps the Japanese label, and that difference
        // alone makes its excerpt empty.
        bool const made_in_english = c.gengo == 1 && !c.honbun.empty();
        save.label = made_in_english ? "kashi_main_001_en" : "kashi_main_001";
        save.title = c.line;
        ASSERT_TRUE(player().saves().write(4, save));
        // Slot 4 and row 2 describe the same bookmark. Both are written before the list is opened,
        // so that it has them when it fills its cells.
        game().save_data->adv_save[2] = c.row;
        openPair();
        openFromTheMenu("Siori");
        EXPECT_EQ(harness.labelText(slot(4) + "/Kan"), c.kan);
        EXPECT_EQ(harness.labelText(slot(4) + "/Honbun"), c.honbun);
        EXPECT_FALSE(harness.labelText(slot(4) + "/Title").empty());
        // The second number of the row chooses the mark: 1 shows Main, 2 shows Sub.
        EXPECT_TRUE(shown(slot(4) + (c.row[1] == 1 ? "/Main" : "/Sub")));
        EXPECT_FALSE(shown(slot(4) + "/No"));
        tapAndSettle(std::string(kList) + "/Top/Back");
        backHome();
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BookmarksTest, ABookmarkWhoseRowDidNotReachTheDiskIsShownAndReadFromItsSaveAfterARestart)
{
    readIntoAChapter();
    saveFromTheStory("Siori");
    tapAndSettle(slot(3) + "/Bg");
    tapAndSettle("NovelLayer/U9_SioriPopUp2/Bg/Yes");
    seconds(2.4);
    std::array<int32_t, 5> const saved{1, 1, 1, 1, 0};
    ASSERT_EQ(game().save_data->adv_save[1], saved);
    struct Case {
        char const* name;
        std::array<int32_t, 5> on_disk;  // the row as a kill between the two files leaves it
    };
    // The first row looks empty. The second is a well-formed row of another story, so a check for
    // emptiness alone would leave it in place; it has to be compared with the save.
    for (Case const c : {Case{"no row", {-1, -1, -1, -1, 0}}, Case{"the row of the side story it held", {2, 2, 1, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        // Only the row is set back while the novel save in slot 3 keeps the new bookmark, so the
        // two disagree. The second pass has to break the row again because the first one repaired
        // it.
        game().save_data->adv_save[1] = c.on_disk;
        game().save_data->saveAll();
        frame();  // handed to the store's writer at the end of the frame
        restart();
        // Read before any screen is opened: the row must already be rebuilt when the restart is
        // over, not when the list first shows it.
        EXPECT_EQ(game().save_data->adv_save[1], saved);
        openPair();
        openFromTheMenu("Siori");
        EXPECT_EQ(harness.labelText(slot(3) + "/Kan"), "菓子探偵　第一巻／第一章");
        EXPECT_TRUE(shown(slot(3) + "/Main"));
        tapAndSettle(slot(3) + "/Bg");
        ASSERT_TRUE(shown("NovelLayer/U9_LoadPopUp")) << "the bookmark can be read";
        tapAndSettle("NovelLayer/U9_LoadPopUp/Bg/Yes");
        waitForALine();
        EXPECT_EQ(player().label(), "kashi_main_001");
        // 1 is the main story from the novel save. The stale side-story row of the second case
        // would have given 2.
        EXPECT_EQ(game().select_story_kbn, 1);
        seconds(0.8);  // the loading overlay goes
        backHome();
    }
}

TEST_F(BookmarksTest, ABookmarkNamingNoStoryOfTheBooksIsRefusedWithANoticeAndChangesNothing)
{
    struct Case {
        char const* name;
        bool in_story;
    };
    for (Case const c : {Case{"from the pair screen", false}, Case{"from inside a story", true}}) {
        SCOPED_TRACE(c.name);
        NovelSaveData save;
        save.has_data = true;
        save.label = "../../../../etc/passwd";
        save.title = "a foreign line";
        ASSERT_TRUE(player().saves().write(4, save));
        // The row names a real chapter while the label in the save names no story. The refusal
        // therefore has to come from the label; the row gives no reason for it.
        game().save_data->adv_save[2] = {1, 1, 1, 1, 0};
        std::string line;
        if (c.in_story) {
            line = readIntoAChapter();
            // Makes an autosave now, so that the later comparison has a record that a wrongly
            // accepted load could overwrite.
            player().saveAutoMain();
            harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Menu");
            seconds(0.3);
            tapAndSettle("NovelLayer/Kyotu/Bg/Siori");
            tapAndSettle(std::string(kChooserInStory) + "/Bg/Siori");
        } else {
            openPair();
            openFromTheMenu("Siori");
        }
        ASSERT_TRUE(shown(kList));
        std::string const autosave = player().saves().slot(NovelSaveManager::kAutoMainSlot).title;
        // A reference to the live save data, while progress and adv_auto below are copies. After
        // the tap, the expectations thus compare the present state with the earlier one.
        SaveData const& record = *game().save_data;
        auto const progress = record.kashi_main;
        bool const adv_auto = record.adv_auto;
        auto const selection = std::array{game().select_char_no, game().select_story_kbn, game().select_story_no,
            game().select_sinario_no};
        // Emptied right before the tap so that the count of one below covers the refusal and
        // nothing from the set-up.
        errors.clear();

        tapAndSettle(slot(4) + "/Bg");
        EXPECT_FALSE(harness.engine().find("NovelLayer/U9_LoadPopUp")) << "no question";
        ASSERT_TRUE(shown("PopUpLayer/Toast"));
        EXPECT_EQ(harness.labelText("PopUpLayer/Toast/Bg/Text"), "このセーブのお話が見つかりません");
        // The state is checked after three more seconds, so a load that began late would be
        // noticed too.
        seconds(3);
        EXPECT_TRUE(shown(kList)) << "the list stays";
        EXPECT_EQ(game().isNovelReading, c.in_story);
        if (c.in_story) {
            EXPECT_EQ(player().currentText(), line);
        }
        EXPECT_EQ(record.kashi_main, progress) << "no chapter is marked read";
        EXPECT_EQ(record.adv_auto, adv_auto);
        EXPECT_EQ(player().saves().slot(NovelSaveManager::kAutoMainSlot).title, autosave) << "the autosave stays";
        EXPECT_EQ((std::array{game().select_char_no, game().select_story_kbn, game().select_story_no,
                      game().select_sinario_no}),
            selection) << "no next chapter";
        // Must be an ASSERT because front() on the next line needs an element. The expected error
        // is then cleared so that it does not count in the next pass.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors.front(), ::testing::HasSubstr("../../../../etc/passwd"));
        errors.clear();
        harness.key(Key::Escape);
        seconds(0.7);
        backHome();
    }
}

TEST_F(BookmarksTest, TheBookmarkListOpenedFromTheMenuInAStoryGoesBackToTheStoryAndTheStoryToItsScreen)
{
    readIntoAChapter();
    harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Menu");
    seconds(0.3);
    ASSERT_TRUE(shown("NovelLayer/Kyotu/Bg/Siori"));
    tapAndSettle("NovelLayer/Kyotu/Bg/Siori");
    ASSERT_TRUE(shown(kChooserInStory));
    EXPECT_EQ(harness.labelText(std::string(kChooserInStory) + "/Bg/Siori/Text"), "しおり");
    tapAndSettle(std::string(kChooserInStory) + "/Bg/Siori");
    ASSERT_TRUE(shown(kList));
    // The same chooser button leads to two modes: reached through the story's Save button the list
    // shows SaveRoot, reached through the menu it shows LoadRoot.
    EXPECT_TRUE(shown(std::string(kList) + "/LoadRoot"));
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_FALSE(shown(kList));
    EXPECT_TRUE(game().isNovelReading);
    // Left, the story returns to the volume list it was started from, not to the list.
    harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
    seconds(0.7);
    EXPECT_FALSE(shown(kList));
    EXPECT_TRUE(shown("U2_2"));
    EXPECT_EQ(game().getNowSceneID(), S::U2_2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BookmarksTest, ASideStoryKeptAsABookmarkAndAsAFavouriteIsReadAgain)
{
    tapAndSettle("U1/Pages/Viewport/Content/Menu/GoSub");
    tapAndSettle("U3_1/Body/Pairs/Pair1");
    harness.tap("U3_2/Body/List/Viewport/Content/kashi_sub_001/Yomu");
    waitForALine();
    seconds(0.8);
    std::string const first = player().currentText();
    harness.tap(kAdvance);
    frame(40);
    harness.tap(kAdvance);
    frame(40);
    std::string const line = player().currentText();
    // The two records are told apart by these lines: the favourite must come back to the first,
    // the bookmark to the later one. Equal lines would make that check empty.
    ASSERT_NE(line, first);
    saveFromTheStory("Siori");
    tapAndSettle(slot(2) + "/Bg");
    tapAndSettle("NovelLayer/U9_SioriPopUp2/Bg/Yes");
    // Read while the notice is still up, because the list closes together with it during the 2.4
    // seconds waited below.
    EXPECT_EQ(harness.labelText(slot(2) + "/Kan"), "菓子探偵　短編");
    EXPECT_TRUE(shown(slot(2) + "/Sub"));
    seconds(2.4);
    saveFromTheStory("Okiniiri");
    tapAndSettle(favourite(0));
    tapAndSettle("U9/U9_SioriPopUp2/Bg/Yes");
    EXPECT_EQ(game().save_data->adv_okini[0], (std::array<int32_t, 3>{1, 2, 1}));
    EXPECT_EQ(harness.labelText(favourite(0) + "/Kan"), "菓子探偵　短編");
    seconds(2.4);
    ASSERT_TRUE(game().isNovelReading);
    harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Back");
    seconds(0.7);
    ASSERT_TRUE(shown("U3_2"));

    // This time the menu is opened from the side-story list U3_2, not from the pair screen.
    tapAndSettle("TopMenu/SceneTitle/Info");
    tapAndSettle("PopUpLayer/Kyotu/Bg/Siori");
    tapAndSettle(std::string(kChooserOnMenu) + "/Bg/Okiniiri");
    tapAndSettle(favourite(0));
    tapAndSettle("U9/U9_LoadPopUp/Bg/Yes");
    waitForALine();
    EXPECT_EQ(player().label(), "kashi_sub_001");
    EXPECT_EQ(player().currentText(), first);
    seconds(0.8);

    harness.tap("NovelLayer/NovelPlayer/Game/Window/Buttons/Menu");
    seconds(0.3);
    tapAndSettle("NovelLayer/Kyotu/Bg/Siori");
    tapAndSettle(std::string(kChooserInStory) + "/Bg/Siori");
    tapAndSettle(slot(2) + "/Bg");
    tapAndSettle("NovelLayer/U9_LoadPopUp/Bg/Yes");
    // waitForALine would return at once here, since the story being read already shows a line. The
    // loop waits for the bookmarked line itself, for at most 180 frames.
    for (int i = 0; i < 180 && player().currentText() != line; ++i)
        frame();
    EXPECT_EQ(player().label(), "kashi_sub_001");
    EXPECT_EQ(player().currentText(), line);
    EXPECT_EQ(game().select_story_kbn, 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
