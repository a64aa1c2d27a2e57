// The main story read as one page of text (reading mode "text only"), from the real first start:
// the page of a chapter, its way back, the end button through chapters and volumes, the ending
// list, debug builds, a chapter that cannot be read and a language switch while reading.

#include "StoryGame.h"

#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"
#include "story/TextStoryPage.h"
#include "story/U2_3.h"
#include "story/U2_3_LogStory.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using S = SCENE_ID;

// Every test here runs on pages whose Content holds one child per shown row, named by the row's
// number in the chapter, with the end button as the last child.
class TextStoryTest : public testing::StoryGame {
protected:
    static constexpr char const* kPage = "U2_3/LogStory";
    static constexpr char const* kContent = "U2_3/LogStory/Scroll/Viewport/Content";

    // The mode goes into the record after the base set-up and before a screen opens. With 1, the
    // volume's read button opens the page and leaves the novel player idle.
    void SetUp() override
    {
        StoryGame::SetUp();
        game().save_data->scenario_type = 1;
    }

    U2_3& volumeScreen() { return game().GetScene(S::U2_3).object().need<U2_3>(); }
    TextStoryPage& page() { return harness.require(kPage).need<TextStoryPage>(); }
    // A failed ASSERT in this helper or the next one leaves only the helper, and the calling test
    // runs on with the failure recorded.
    void openFirstVolume()
    {
        openPair();
        openVolumes();
        openVolume(1);
        ASSERT_TRUE(shown("U2_3"));
    }
    void readFirstChapter()
    {
        tapAndSettle("U2_3/Body/ReadButton");
        ASSERT_TRUE(shown(kPage));
    }
    std::string title() { return harness.labelText(std::string(kPage) + "/TitleBar/Title"); }
    // Looked up anew on each call, so it is the button of the chapter now shown. It needs an open
    // page: a closed one has no children to take the last of.
    Object& endButton() { return *harness.require(kContent).children().back(); }
    std::string endLabel() { return endButton().require<Label>("Text").text(); }
    // Scrolls to the end of the page as a player would and taps its button.
    void tapEnd()
    {
        // Position 0 is the bottom of the page and 1 its top. The frame lets the page follow the
        // scroll before the tap.
        page().scroll().setVerticalNormalizedPosition(0);
        frame();
        tapAndSettle(endButton().path());
    }
    std::string line(std::string const& row) { return harness.labelText(std::string(kContent) + "/" + row + "/Text"); }
};

TEST_F(TextStoryTest, AChapterOpensAsAPageAndTheHeaderBackOrEscapeReturnsToTheVolume)
{
    openFirstVolume();
    // Both ways back run in one test, so the second pass also shows that the page opens again
    // after the first was closed.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "header back");
        readFirstChapter();
        EXPECT_FALSE(game().isNovelReading) << "the novel player must not play in text mode";
        EXPECT_EQ(title(), "菓子探偵 第一巻 第一章");
        EXPECT_FALSE(shown("U2_3/Body/TopBar"));
        EXPECT_FALSE(shown("U2_3/Body/ReadButton"));
        // Row 1 is a writer's comment; row 4 the first spoken line.
        EXPECT_EQ(harness.require(kContent).find("1"), nullptr);
        // The speaker's name and the line share one label, parted by a full-width space.
        EXPECT_EQ(line("4"), "柚月\u3000「よし、焼き上がり。今朝のマドレーヌは上出来だ」");
        EXPECT_EQ(endLabel(), "次の章を読む");
        EXPECT_EQ(page().scroll().verticalNormalizedPosition(), 1);
        if (escape)
            harness.key(Key::Escape);
        else
            harness.tap(std::string(kPage) + "/TitleBar/Back");
        seconds(0.6);
        EXPECT_FALSE(shown(kPage));
        EXPECT_TRUE(shown("U2_3"));
        EXPECT_TRUE(shown("U2_3/Body/TopBar"));
        EXPECT_TRUE(shown("U2_3/Body/ReadButton"));
        // Closing removes the rows instead of only hiding them.
        EXPECT_EQ(harness.require(kContent).childCount(), 0u);
    }
}

TEST_F(TextStoryTest, TheEndButtonChainsIntoTheNextVolumesBookAndAnEndingChapterReturnsToTheVolumeList)
{
    openFirstVolume();
    readFirstChapter();
    // Chapter 1 is already open, so the nine taps end on chapter 10. Ids count on across volumes,
    // ten chapters to each: 010 is volume 1 chapter 10, and the next tap gives 011, volume 2
    // chapter 1.
    for (int chapter = 2; chapter <= 10; ++chapter)
        tapEnd();
    EXPECT_EQ(volumeScreen().current_story_id, "kashi_main_010");
    EXPECT_EQ(title(), "菓子探偵 第一巻 第十章");
    tapEnd();
    EXPECT_EQ(volumeScreen().current_story_id, "kashi_main_011");
    EXPECT_EQ(title(), "菓子探偵 第二巻 第一章");
    EXPECT_THAT(lines, Contains("Reading Next Main Story: kashi_main_011"));
    EXPECT_EQ(page().scroll().verticalNormalizedPosition(), 1) << "a new chapter starts at its top";

    // Setting the id directly spares the forty-nine taps from 011 to 060, which is volume 6
    // chapter 10 (5 * 10 + 10). StartTextStory comes second because it opens whichever id is
    // current.
    volumeScreen().SetCurrentStoryID("kashi_main_060");
    volumeScreen().StartTextStory();
    frame();
    EXPECT_EQ(title(), "菓子探偵 第六巻 第十章");
    EXPECT_EQ(endLabel(), "閉じる");
    tapEnd();
    EXPECT_FALSE(shown(kPage));
    // An ending chapter leads past the volume's own screen to the volume list, unlike the header's
    // back.
    EXPECT_TRUE(shown("U2_2"));
    EXPECT_TRUE(shown("TopMenu/SceneTitle/Back"));
}

TEST_F(TextStoryTest, ThePagePlaysTheTrackItsBookNamesAtTheLineBeingRead)
{
    openFirstVolume();
    readFirstChapter();
    frame();
    // Chapter 1 names no track before its detective turns serious, near its end.
    EXPECT_EQ(audio().music(), "pair_kashi");
    // The track follows the scroll position, not the time spent or the lines already passed: the
    // bottom gives "tension", and going back to the top brings the pair's theme again.
    page().scroll().setVerticalNormalizedPosition(0);
    frame();
    EXPECT_EQ(audio().music(), "tension");
    page().scroll().setVerticalNormalizedPosition(1);
    frame();
    EXPECT_EQ(audio().music(), "pair_kashi");
    // Chapter 2 turns tense before its first line and quiet in the café at its end.
    tapEnd();
    ASSERT_EQ(title(), "菓子探偵 第一巻 第二章");
    frame();
    EXPECT_EQ(audio().music(), "tension");
    page().scroll().setVerticalNormalizedPosition(0);
    frame();
    EXPECT_EQ(audio().music(), "quiet");
    // Closed, the volume screen plays the pair's theme again.
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_EQ(audio().music(), "pair_kashi");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TextStoryTest, InDebugBuildsEveryChapterEndsWithCloseBackToTheChapterList)
{
    game().isDebug = true;
    setLanguage(1);
    openFirstVolume();
    tapAndSettle("U2_3/Body/VolList/Chapters/Chapter3");
    ASSERT_TRUE(shown(kPage));
    EXPECT_EQ(title(), "Confectionery Detectives Vol.1 Ch.3");
    // Chapter 3 has a successor, so outside debug builds this button would offer the next chapter.
    EXPECT_EQ(endLabel(), "Close");
    tapEnd();
    EXPECT_FALSE(shown(kPage));
    EXPECT_TRUE(shown("U2_3/Body/VolList/Chapters/Chapter3"));
    // Closing does not move the selection on to chapter 4.
    EXPECT_EQ(volumeScreen().current_story_id, "kashi_main_003");
}

TEST_F(TextStoryTest, AChapterWithoutABookSaysSoAndCloses)
{
    for (int gengo : {0, 1}) {
        setLanguage(gengo);
        openFirstVolume();
        // Each pass must report the chapter itself; without this the first pass's entry would
        // satisfy the check in the second.
        errors.clear();
        volumeScreen().SetCurrentStoryID("kashi_main_999");
        volumeScreen().StartTextStory();
        frame();
        ASSERT_TRUE(shown(kPage));
        // The notice stands in as row 0, so it is read like a line of the story.
        EXPECT_EQ(line("0"), gengo ? "This chapter is not available." : "この章は読めません。");
        EXPECT_EQ(endLabel(), gengo ? "Close" : "閉じる");
        EXPECT_THAT(errors, Contains(HasSubstr("kashi_main_999")));
        tapEnd();
        EXPECT_FALSE(shown(kPage));
        EXPECT_TRUE(shown("U2_3/Body/ReadButton"));
        // Three steps back, from the volume through the volume list and the pair screen to the
        // home screen, where openFirstVolume starts in the next pass.
        harness.key(Key::Escape);
        seconds(0.6);
        harness.key(Key::Escape);
        seconds(0.6);
        harness.key(Key::Escape);
        seconds(0.6);
    }
}

TEST_F(TextStoryTest, ALanguageSwitchKeepsTheRowAtTheTopAndTheTextSizeIsTheReadersOwn)
{
    // The settings are copied, changed and set as a whole, so the reader's other choices stay as
    // they were. This happens before the page is opened, whose labels must then show size 40.
    NovelSettings settings = player().settings();
    settings.text_size = 40;
    player().setSettings(settings);
    openFirstVolume();
    readFirstChapter();
    EXPECT_EQ(harness.require(std::string(kContent) + "/4/Text").need<Label>().style().font_size, 40);
    page().scroll().setVerticalNormalizedPosition(0.5f);
    frame();
    std::optional<size_t> const row = page().topRow();
    ASSERT_TRUE(row);
    // Row 4 is the first spoken line, so a greater number means the page has really left its top.
    // Otherwise a switch that threw the reader back to the start could pass unnoticed.
    ASSERT_GT(*row, 4u);
    setLanguage(1);
    frame();
    EXPECT_EQ(title(), "Confectionery Detectives Vol.1 Ch.1");
    // The row is compared and not the scroll position, because the same row can lie at another
    // height once the text is in the other language.
    EXPECT_EQ(page().topRow(), row);
    EXPECT_EQ(endLabel(), "Next Chapter");
}

}
}
