// The notices of the save lists and the controller's toast, on the real game from its first start.

#include "StoryGame.h"

#include "platform/engine/Label.h"

namespace qm {
namespace {

// Raises toasts through the game's controller and moves the harness clock past their lifetime,
// checking what is on screen and how often the callback ran.
class SaveNoticesTest : public testing::StoryGame {
protected:
    std::string text(std::string const& path) { return harness.require(path).need<Label>().text(); }
};

TEST_F(SaveNoticesTest, TheToastShowsItsMessageForTwoSecondsThenGoesAndRunsItsAction)
{
    struct Case {
        int gengo;
        char const* message;
    };
    for (Case const c : {Case{0, "購入しました！"}, Case{1, "You purchased!"}}) {
        SCOPED_TRACE(c.message);
        setLanguage(c.gengo);
        int ran = 0;
        game().ShowSaveToast([&] { ++ran; });
        frame();
        ASSERT_TRUE(shown("PopUpLayer/Toast"));
        EXPECT_EQ(text("PopUpLayer/Toast/Bg/Text"), c.message);
        // One frame and 1.9 s stay within the two seconds; the 0.4 s after that passes the limit,
        // so the toast goes and its action runs.
        seconds(1.9);
        EXPECT_TRUE(shown("PopUpLayer/Toast"));
        EXPECT_EQ(ran, 0);
        seconds(0.4);
        EXPECT_EQ(ran, 1);
        EXPECT_FALSE(harness.engine().find("PopUpLayer/Toast")) << "the toast stayed";
        // A further wait shows that the action is not run again on later frames.
        seconds(2);
        EXPECT_EQ(ran, 1);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SaveNoticesTest, AToastWithoutActionGoesAndTheBackKeyPassesItToTheScreen)
{
    openPair();
    game().ShowToast(LocalizeString("保存しました！", "Saved!"), nullptr);
    frame();
    // Pressed while the toast is up, so U1 can show only if the key reached the screen beneath.
    harness.key(Key::Escape);
    seconds(0.6);
    EXPECT_TRUE(shown("U1")) << "the back key was kept by the toast";
    seconds(2);
    EXPECT_FALSE(harness.engine().find("PopUpLayer/Toast"));
}

}
}
