/*
 * Drives the game controller through a headless harness and checks, frame by frame, how it changes
 * screens, fades, closes windows, shows toasts and saves the record. A change saves first, fades
 * out, tells the next screen through one of its entry methods, then fades in. The fixture logs
 * those entry calls in calls and error lines in errors, so tests clear calls before the step they
 * measure. Most frame counts rest on 60 frames a second, where a fade of 0.25 s takes 15 frames,
 * so a test steps 14 frames and then one more to pin the exact frame.
 */
#include "GameFixture.h"
#include "TitleSteps.h"

#include "content/Const.h"

#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/media/Resources.h"

#include <gmock/gmock.h>

#include <optional>

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::GameFixture;

using S = SCENE_ID;

// Starts once the splash of start-up is over and the title has begun.
class GameControllerTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        harness.step(79);
        // Start-up makes entry calls of its own, which would spoil the exact lists the tests
        // compare.
        calls.clear();
    }
};

TEST_F(GameControllerTest, StartUpFillsTheRegistryAndLoadsTheRecord)
{
    EXPECT_EQ(game->scene_dic.size(), 17u);
    for (SCENE_ID id : kRegisteredScenes)
        EXPECT_EQ(&game->GetScene(id).object(), &panel(id)) << sceneIdName(id);
    // U20 has a panel in the scene but no registry entry, so looking it up throws, just as None
    // does.
    EXPECT_THROW(game->GetScene(S::U20), std::out_of_range);
    EXPECT_THROW(game->GetScene(S::None), std::out_of_range);
    // Before the first change both ids name U1. Afterwards they differ: getNowSceneID gives the
    // screen being entered and nowSceneID the one being left.
    EXPECT_EQ(game->getNowSceneID(), S::U1);
    EXPECT_EQ(game->nowSceneID(), S::U1);
    ASSERT_TRUE(game->save_data);
    EXPECT_TRUE(game->save_data->initialized);
    EXPECT_TRUE(preferences.has("point_free"));
    EXPECT_NE(game->fade_obj, nullptr);
    EXPECT_NE(game->commonToast, nullptr);
    EXPECT_TRUE(errors.empty());
}

class DamagedRecordTest : public GameFixture {
    // A main-story list one entry short, with values of their own on either side of it.
    void beforeStart() override
    {
        preferences.set("gengo", "1");
        preferences.set("kashi_main", "1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
        preferences.set("adv_okini", "1,2,3,;-1,-1,-1,;-1,-1,-1,;-1,-1,-1,;-1,-1,-1,;-1,-1,-1,;-1,-1,-1,;-1,-1,-1,;"
                                     "-1,-1,-1,;-1,-1,-1,;");
    }
};

// One value of the wrong length must cost only itself: its neighbours load as stored, the raw text
// moves to a key of its own, and later saves work as usual.
TEST_F(DamagedRecordTest, AShortStoredValueIsKeptAsideAndTheRecordLoadsAndSaves)
{
    SaveData const& record = *game->save_data;
    EXPECT_TRUE(record.initialized);
    EXPECT_EQ(record.gengo, 1);
    EXPECT_EQ(record.kashi_main[0], "1");
    // The stored second entry was 1, so a 0 here shows that the whole list fell back to its
    // defaults instead of being filled up at the end.
    EXPECT_EQ(record.kashi_main[1], "0");
    EXPECT_THAT(record.adv_okini[0], ElementsAre(1, 2, 3));
    // beforeStart stores neither adv_save nor kisekae, so these two show the defaults of absent
    // keys.
    EXPECT_THAT(record.adv_save[0], ElementsAre(-1, -1, -1, -1, 0));
    EXPECT_EQ(record.kisekae[0][Const::SHOP_KBN_ROOM], "non");
    EXPECT_EQ(preferences.get("kashi_main.damaged"), "1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_TRUE(errors.empty()) << errors.front();

    game->save_data->point_free = 250;
    // The change of screen is what triggers the save. Its 30 frames are 15 of fade-out and 15 of
    // fade-in.
    game->changeScene(1, S::U1, S::U6, -1);
    harness.step(30);
    EXPECT_TRUE(shown(S::U6));
    EXPECT_EQ(preferences.get("point_free"), "250");
    // The defaults now replace the short list under its usual key, which is why the raw text
    // needed the separate damaged key.
    EXPECT_EQ(preferences.get("kashi_main"), "1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,");
}

// One call of changeScene and what must follow from it. In the cases below only a kbn of -1 leads
// to backScene; 0, 1 and 2 lead to startScene.
struct ChangeCase {
    char const* name;
    int kbn;
    SCENE_ID current;
    SCENE_ID now;
    SCENE_ID next;
    float fade_time;
    // What the next screen is told, and the state of its panel at that moment.
    char const* entry;
    SCENE_ID left;       // now_scene_id after the call
    int fade_in_frames;  // frames of the fade-in
};

// Each case walks one change through its timeline: save and blocker at once, entry call in frame
// 15, blocker gone in the last frame of the fade-in.
TEST_F(GameControllerTest, ChangeSceneCrossFadesBehindTheTouchBlocker)
{
    // The fade time stretches the fade-in alone. With 0.5 s the next screen is still told in frame
    // 15, then takes 30 frames to appear, 45 in all; -1 and 0 both give 15 and 15.
    ChangeCase const cases[] = {
        {"forward", 1, S::U1, S::U1, S::U2_1, -1, "U2_1.startScene hidden alpha=0", S::U1, 15},
        {"back", -1, S::U2_2, S::U2_2, S::U2_1, -1, "U2_1.backScene hidden alpha=0", S::U2_2, 15},
        {"a kbn of 0 is forward", 0, S::U4_2, S::U4_2, S::U4_3, -1, "U4_3.startScene hidden alpha=0", S::U4_2, 15},
        {"a kbn of 2 is forward", 2, S::U3_1, S::U3_1, S::U3_2, -1, "U3_2.startScene hidden alpha=0", S::U3_1, 15},
        {"now None keeps the screen being left", 1, S::U2_3, S::None, S::U1, -1, "U1.startScene hidden alpha=0",
            S::U2_3, 15},
        {"now equal to next stays shown", 1, S::U3_2, S::U3_2, S::U3_2, -1, "U3_2.startScene shown alpha=0", S::U3_2,
            15},
        {"a fade time of 0 means 0.25 s", 1, S::U1, S::U1, S::U6, 0, "U6.startScene hidden alpha=0", S::U1, 15},
        {"a fade time of 0.5 s", 1, S::U1, S::U1, S::U6, 0.5f, "U6.startScene hidden alpha=0", S::U1, 30},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        showOnly(c.current);
        harness.step();
        calls.clear();
        // A value that differs from the stored one, so that finding it in the preferences proves
        // this call saved. It is set anew in each case because the previous one has already stored
        // it.
        game->save_data->point_free = 4321;

        game->changeScene(c.kbn, c.now, c.next, c.fade_time);
        EXPECT_EQ(game->nowSceneID(), c.left);
        EXPECT_EQ(game->getNowSceneID(), c.next);
        EXPECT_EQ(preferences.get("point_free"), "4321");  // saved at once, not after the fade
        EXPECT_TRUE(harness.isActive("NoTap"));
        // The next screen turns transparent at once, even where it is also the one being left and
        // stays active.
        EXPECT_EQ(alpha(c.next), 0);

        harness.step(14);
        EXPECT_TRUE(calls.empty());
        // Where both are the same screen its alpha is already 0, so there is no fade-out to see.
        if (c.left != c.next) {
            EXPECT_GT(alpha(c.left), 0);  // still fading out
        }
        harness.step();
        EXPECT_THAT(calls, ElementsAre(c.entry));
        EXPECT_TRUE(shown(c.next));
        // The screen being left is switched off in the same frame as the entry call, unless it is
        // the one being entered.
        EXPECT_EQ(shown(c.left), c.left == c.next);

        harness.step(c.fade_in_frames - 1);
        EXPECT_TRUE(harness.isActive("NoTap"));
        EXPECT_LT(alpha(c.next), 1);
        harness.step();
        EXPECT_FALSE(harness.isActive("NoTap"));
        EXPECT_EQ(alpha(c.next), 1);
    }
}

// A second change may start before the first has ended. Both entry calls still run, in order, but
// the first change must neither lift the blocker early nor leave its screen on.
TEST_F(GameControllerTest, AnOverlappingCrossFadeLeavesOnlyItsScreenShown)
{
    struct Case {
        char const* name;
        int second_at;  // frames after the first cross-fade began
    };
    for (Case const c : {Case{"during the fade-out", 6}, Case{"during the fade-in", 20}}) {
        SCOPED_TRACE(c.name);
        showOnly(S::U1);
        harness.step();
        calls.clear();

        game->changeScene(1, S::U1, S::U2_1, -1);
        harness.step(c.second_at);
        // getNowSceneID already gives U2_1 here, even at frame 6 while U1 is still fading out.
        game->changeScene(1, game->getNowSceneID(), S::U3_1, -1);
        // The blocker must last for the second change. Starting at frame 6, that one ends at frame
        // 36, while the first alone would have lifted the blocker at frame 30; this check falls on
        // frame 35.
        harness.step(29);
        EXPECT_TRUE(harness.isActive("NoTap"));
        harness.step();
        EXPECT_FALSE(harness.isActive("NoTap"));

        EXPECT_THAT(calls, ElementsAre("U2_1.startScene hidden alpha=0", "U3_1.startScene hidden alpha=0"));
        for (SCENE_ID id : kRegisteredScenes)
            EXPECT_EQ(shown(id), id == S::U3_1) << sceneIdName(id);
        EXPECT_EQ(alpha(S::U3_1), 1);
        EXPECT_EQ(game->getNowSceneID(), S::U3_1);
    }
}

TEST_F(GameControllerTest, TheBlockerTakesEveryTapDuringACrossFade)
{
    // A button stretched over the whole root, so it is tappable unless something above it takes
    // the tap.
    auto probe = Object::create("Probe");
    probe->rect().anchor_min = {0, 0};
    probe->rect().anchor_max = {1, 1};
    probe->add<Image>();
    probe->add<Button>();
    // Taking the blocker's own sibling index puts the probe directly beneath it; added last, it
    // would lie on top and never be covered.
    harness.engine().root().addChild(std::move(probe), harness.require("NoTap").siblingIndex());
    harness.step();
    EXPECT_EQ(harness.whyNotTappable("Probe"), "");

    game->changeScene(1, S::U1, S::U2_1, -1);
    harness.step(29);
    EXPECT_NE(harness.whyNotTappable("Probe"), "");
    harness.step();
    EXPECT_EQ(harness.whyNotTappable("Probe"), "");
}

// One mode of startFade: the panel it hides, the one it shows, whether the header is on
// afterwards, the entry call expected and whether unused resources are dropped.
struct FadeCase {
    int mode;
    SCENE_ID hide;  // None: a mode without a switch
    SCENE_ID show;
    bool header;
    char const* entry;
    bool unload;
    bool buttons = false;  // the header's back and info buttons are turned on
};

// The overlay takes 15 frames to cover the screen and 15 to clear. The switch happens in the frame
// of full cover, so the player never sees it.
TEST_F(GameControllerTest, EveryFadeModeMakesItsSwitchUnderTheOverlay)
{
    // Entry calls here report a shown panel at alpha 100, which is full opacity, because the
    // overlay hides the switch and the panel itself does not fade. Modes 0 and 17 switch nothing,
    // yet still save and run the overlay.
    FadeCase const cases[] = {
        {1, S::U5_1, S::U5_2, false, "U5_2.setKigae shown alpha=100", true},
        {2, S::U5_2, S::U5_1, true, "U5_1.commonScene shown alpha=100", false, true},
        {3, S::U5_2, S::U5_3, false, "U5_3.startScene shown alpha=100", false},
        {4, S::U5_2, S::U5_4, false, "U5_4.startScene shown alpha=100", false},
        {5, S::U5_2, S::U5_5, false, "U5_5.startScene shown alpha=100", false},
        {6, S::U5_3, S::U5_2, false, "U5_2.setKigae shown alpha=100", false},
        {7, S::U5_4, S::U5_2, false, "U5_2.setKigae shown alpha=100", true},
        {8, S::U5_5, S::U5_2, false, "U5_2.setKigae shown alpha=100", false},
        {9, S::U5_3, S::U5_4, false, "U5_4.startScene shown alpha=100", false},
        {10, S::U5_3, S::U5_5, false, "U5_5.startScene shown alpha=100", false},
        {11, S::U5_4, S::U5_3, false, "U5_3.startScene shown alpha=100", true},
        {12, S::U5_4, S::U5_5, false, "U5_5.startScene shown alpha=100", true},
        {13, S::U5_5, S::U5_3, false, "U5_3.startScene shown alpha=100", false},
        {14, S::U5_5, S::U5_4, false, "U5_4.startScene shown alpha=100", false},
        {15, S::U4_3, S::U5_2, false, "U5_2.setKigae shown alpha=100", false},
        {16, S::U3_2, S::U5_1, true, "U5_1.startScene shown alpha=100", false},
        {91, S::U9, S::U1, true, "U1.startScene shown alpha=100", false},
        {4142, S::U4_1, S::U4_2, true, "U4_2.startScene shown alpha=100", false},
        {4241, S::U4_2, S::U4_1, true, "U4_1.startScene shown alpha=100", false},
        {4342, S::U4_3, S::U4_2, true, "U4_2.backScene shown alpha=100", false},
        {0, S::None, S::None, false, nullptr, false},
        {17, S::None, S::None, false, nullptr, false},
    };
    Object& layer = harness.require("PopUpLayer");
    // The first start's terms of use lie on the pop-up layer under every overlay.
    ASSERT_TRUE(testing::stepUntilAnswered(harness, [&] { return testing::termsOpen(harness); }));
    // Counted after the terms have opened; if they came up during the loop, the overlay would not
    // be at this index.
    size_t const below = layer.childCount();
    for (auto const& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        bool const switches = c.hide != S::None;
        SCENE_ID const from = switches ? c.hide : S::U2_2;
        showOnly(from);
        // The header starts opposite to what the mode should leave, so the switch has to set it. A
        // mode without a switch must leave it as it is.
        harness.require("TopMenu").setActive(!c.header);
        // As the room and its editors leave them.
        harness.require("TopMenu/SceneTitle/Back").setActive(false);
        harness.require("TopMenu/SceneTitle/Info").setActive(false);
        // Clears what earlier steps left unused, so that the miss added next is the only thing a
        // later unload can count.
        harness.engine().resources().unloadUnused();
        harness.engine().resources().texture("Nothing/Here");  // a cached miss that only an unload drops
        harness.step();
        calls.clear();
        // Each mode number is different, so the stored value shows that this very call saved the
        // record.
        game->save_data->point_free = c.mode;

        game->startFade(c.mode);
        EXPECT_EQ(preferences.get("point_free"), std::to_string(c.mode));
        ASSERT_EQ(layer.childCount(), below + 1);
        Object& overlay = *layer.child(below);
        harness.step(14);
        EXPECT_TRUE(calls.empty());
        // Fourteen of fifteen frames on an even ramp give about 0.93.
        EXPECT_GT(overlay.need<OpacityGroup>().alpha, 0.9f);
        EXPECT_TRUE(shown(from));
        harness.step();
        EXPECT_EQ(overlay.need<OpacityGroup>().alpha, 1);
        if (switches) {
            EXPECT_THAT(calls, ElementsAre(c.entry));
            EXPECT_FALSE(shown(c.hide));
            EXPECT_TRUE(shown(c.show));
            EXPECT_EQ(alpha(c.show), 1);
            EXPECT_EQ(harness.isActive("TopMenu"), c.header);
            EXPECT_EQ(harness.isActive("TopMenu/SceneTitle/Back"), c.buttons);
            EXPECT_EQ(harness.isActive("TopMenu/SceneTitle/Info"), c.buttons);
            EXPECT_EQ(game->nowSceneID(), c.hide);
            EXPECT_EQ(game->getNowSceneID(), c.show);
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_TRUE(shown(from));
            EXPECT_EQ(harness.isActive("TopMenu"), !c.header);
            EXPECT_EQ(game->getNowSceneID(), from);
        }
        // The miss is the one picture nothing uses: gone exactly when the switch unloaded.
        EXPECT_EQ(harness.engine().resources().unloadUnused(), c.unload ? 0u : 1u);
        harness.step(14);
        ASSERT_EQ(layer.childCount(), below + 1);
        EXPECT_GT(overlay.need<OpacityGroup>().alpha, 0);
        harness.step();
        EXPECT_EQ(layer.childCount(), below);
        harness.engine().resources().unloadUnused();
    }
    EXPECT_TRUE(errors.empty());
}

// Mode 6 enters U5_2 through setKigae, which a bare Scene does not offer. The switch must still go
// through, with an error logged in place of the call.
TEST_F(GameControllerTest, AFadeIntoARoomThatCannotRedrawIsReported)
{
    harness.behaviours().add("Plain", [] { return std::make_unique<Scene>("Plain"); });
    Object& room = panel(S::U5_2);
    auto plain = Object::create("U5_2");
    plain->add<OpacityGroup>();
    plain->addComponent(harness.behaviours().create("Plain"));
    harness.engine().root().addChild(std::move(plain), room.siblingIndex());
    // Both panels have the same name, so the old one has to be gone before the lookup by name
    // below.
    destroy(room);
    harness.step();
    // The registry still points at the scene of the destroyed panel and must be given the new one
    // before any fade uses it.
    game->scene_dic[S::U5_2] = harness.require("U5_2").need<Scene>();

    showOnly(S::U5_3);
    game->startFade(6);
    harness.step(15);
    EXPECT_TRUE(shown(S::U5_2));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("U5_2 cannot redraw the room")));
}

// Mode 1 covers the layer in 15 frames, hides the header under full cover and clears in 15 more.
// Mode 2 starts fully covered and only clears.
TEST_F(GameControllerTest, NovelFadesCoverTheNovelLayer)
{
    Object& novel = harness.require("NovelLayer");
    harness.require("TopMenu").setActive(true);

    size_t const below = novel.childCount();  // the settings panel used while reading, the title bar
    game->startFadeNovel(1, "title", "kashi_main_001");
    ASSERT_EQ(novel.childCount(), below + 1);
    Object& cover = *novel.child(below);
    EXPECT_EQ(cover.need<OpacityGroup>().alpha, 0);
    harness.step(14);
    EXPECT_TRUE(harness.isActive("TopMenu"));
    harness.step();
    EXPECT_EQ(cover.need<OpacityGroup>().alpha, 1);
    EXPECT_FALSE(harness.isActive("TopMenu"));
    harness.step(15);
    EXPECT_EQ(novel.childCount(), below);

    game->startFadeNovel(2, "", "");
    ASSERT_EQ(novel.childCount(), below + 1);
    EXPECT_EQ(novel.child(below)->need<OpacityGroup>().alpha, 1);
    harness.step(14);
    EXPECT_EQ(novel.childCount(), below + 1);
    harness.step();
    EXPECT_EQ(novel.childCount(), below);

    // An unknown mode adds no cover and logs an error, unlike startFade, which runs its overlay
    // for mode 17 too.
    game->startFadeNovel(3, "", "");
    EXPECT_EQ(novel.childCount(), below);
    EXPECT_THAT(errors, ElementsAre("startFadeNovel: no mode 3"));
}

// CloseLastWindow hides the header in each case, but the parent panel only if there is a current
// screen and the parent is registered.
TEST_F(GameControllerTest, ClosingWindowsHidesOnlyPanelsThatExist)
{
    struct Case {
        char const* name;
        SCENE_ID current;
        SCENE_ID parent;
        bool parent_shown_after;
    } const cases[] = {
        {"the save list over a screen", S::U9, S::U2_3, false},
        {"no current screen: only the header", S::None, S::U2_3, true},
        {"a parent that is not registered", S::U9, S::U20, true},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        showOnly(S::U2_3);
        // U20 is switched on by hand so that the last case can show it being left alone.
        panel(S::U20).setActive(true);
        harness.require("TopMenu").setActive(true);
        game->setNowSceneID(c.current);
        game->save_parent_id = c.parent;
        game->CloseLastWindow();
        EXPECT_FALSE(harness.isActive("TopMenu"));
        EXPECT_EQ(panel(c.parent).activeSelf(), c.parent_shown_after);
    }
    // Neither id is in the registry, so GetScene would throw for them; CloseWindow has to ignore
    // them quietly.
    game->CloseWindow(S::U20);
    game->CloseWindow(S::None);
    EXPECT_TRUE(shown(S::U20));
    game->CloseWindow(S::U2_3);
    EXPECT_FALSE(shown(S::U2_3));
}

// A toast that only records what it was given, so the test can inspect the message and run the
// action itself.
class TestToast : public BehaviourOf<TestToast>, public ToastView {
public:
    static constexpr std::string_view kTypeName = "TestToast";
    void ShowToast(LocalizeString const& message, std::function<void()> postAction) override
    {
        shown = message;
        post = std::move(postAction);
    }
    // Empty until ShowToast is called, which tells an unused toast from one shown with an empty
    // message.
    std::optional<LocalizeString> shown;
    std::function<void()> post;
};

TEST_F(GameControllerTest, ShowToastStartsACopyOfTheToastTemplate)
{
    Object& layer = harness.require("PopUpLayer");
    auto toast = Object::create("Toast");
    toast->add<TestToast>();
    game->commonToast = toast;
    bool ran = false;

    game->ShowToast(LocalizeString("保存しました！", "Saved!"), [&] { ran = true; });
    ASSERT_EQ(layer.childCount(), 1u);
    auto& started = layer.child(size_t{0})->need<TestToast>();
    EXPECT_EQ(started.shown, LocalizeString("保存しました！", "Saved!"));
    started.post();
    EXPECT_TRUE(ran);
    // The template itself was never shown, so it stays ready for further copies.
    EXPECT_EQ(toast->need<TestToast>().shown, std::nullopt);
}

// The faulty copy must not stay on the pop-up layer; by the end of the next frame it is gone and
// the error is logged.
TEST_F(GameControllerTest, AToastTemplateWithoutAToastIsReportedAndRemoved)
{
    game->commonToast = Object::create("Toast");
    game->ShowToast(LocalizeString("a", "b"), [] {});
    harness.step();
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("has no toast behaviour")));
}

TEST_F(GameControllerTest, PausingSavesTheRecordAndBgFollowsShowBg)
{
    game->save_data->point_free = 987;
    harness.engine().setPaused(true);
    // No frame is stepped in between: the save happens within the pause call itself.
    EXPECT_EQ(preferences.get("point_free"), "987");

    game->ShowBg(false);
    EXPECT_FALSE(harness.isActive("Bg"));
    game->ShowBg(true);
    EXPECT_TRUE(harness.isActive("Bg"));
}

}
}
