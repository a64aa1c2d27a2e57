/*
 * Drives the engine's pointer dispatch through a test harness and reads the result from a log that
 * Recorder behaviours write. Most tests build a fresh Screen, change its tree, then either tap by
 * path or queue raw pointer events and step the engine to have them handled. Together they cover
 * which object takes a press, when a release counts as a tap, and which behaviour gets the handler
 * call. They also cover handlers that remove their own button, drags, toggle groups and the polled
 * pointer state. The last test is about coordinates and pause listeners.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/ScrollView.h"
#include "TestBehaviours.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A screen with a recorder and a button "Screen/Go" that calls "hit" with "go".
struct Screen {
    // Must stay the first member: the two references below are initialised from objects made in
    // its engine.
    std::unique_ptr<Harness> harness = makeHarness();
    Object& screen;
    // Dangles once a test destroys the button, so after that look it up by path or through an
    // ObjectRef.
    Object& go;

    Screen()
        : screen(addBox(harness->engine().root(), "Screen", {0, 0, 750, 1334}))
        , go(addBox(screen, "Go", {0, 0, 200, 80}))
    {
        // The handler sits on the parent and not on the button, so each click has to be resolved
        // upwards from "Go".
        screen.add<Recorder>();
        go.add<Image>();
        go.add<Button>().on_click = {"hit", "go"};
        // The log is shared by all recorders and outlives a Screen, so it is emptied here to keep
        // an earlier test or case out of the next.
        Recorder::log().clear();
    }
};

TEST(Dispatch, WhatStopsATapFromReachingAButton)
{
    // Each case changes a fresh Screen. The first blocker is wholly transparent and still covers
    // the button: having an Image is what counts, not being visible. The blocker under the button
    // differs from it only in sibling order.
    struct Case {
        std::string what;
        std::function<void(Screen&)> arrange;
        std::string reason;  // empty: the tap arrives
    } const cases[] = {
        {"a plain button", [](Screen&) {}, ""},
        {"a full-screen blocker above", [](Screen& s) { addBox(s.screen, "Blocker", {0, 0, 750, 1334}).add<Image>().color = {0, 0, 0, 0}; },
            "covered by \"Screen/Blocker\""},
        {"a blocker that lets raycasts through",
            [](Screen& s) {
                // The same covering image as in the case before; only the group's flag lets the
                // press through.
                Object& b = addBox(s.screen, "Blocker", {0, 0, 750, 1334});
                b.add<Image>();
                b.add<OpacityGroup>().blocks_raycasts = false;
            },
            ""},
        {"an inactive blocker", [](Screen& s) { addBox(s.screen, "Blocker", {0, 0, 750, 1334}).add<Image>(); s.screen.require("Blocker").setActive(false); }, ""},
        {"a blocker below the button", [](Screen& s) { addBox(s.screen, "Under", {0, 0, 750, 1334}).add<Image>(); s.screen.require("Under").setSiblingIndex(0); }, ""},
        {"an inactive parent", [](Screen& s) { s.screen.setActive(false); }, "\"Screen\" is inactive"},
        {"a button not interactable", [](Screen& s) { s.go.need<Button>().interactable = false; }, "not interactable"},
        {"a group not interactable", [](Screen& s) { s.screen.add<OpacityGroup>().interactable = false; }, "not interactable"},
        {"a zero-size button", [](Screen& s) { s.go.rect().size = {0, 0}; }, "no area"},
        {"a destroyed button", [](Screen& s) { destroy(s.go); }, "destroyed"},
    };
    for (auto const& c : cases) {
        Screen s;
        c.arrange(s);
        // An empty answer means the tap would arrive. The expectations below hold this answer and
        // the real dispatch to each other, so the two cannot drift apart unnoticed.
        std::string why = s.harness->whyNotTappable("Screen/Go");
        if (c.reason.empty()) {
            EXPECT_THAT(why, IsEmpty()) << c.what;
            s.harness->tap("Screen/Go");
            EXPECT_THAT(Recorder::log(), ElementsAre("Screen.hit:go")) << c.what;
        } else {
            EXPECT_THAT(why, HasSubstr(c.reason)) << c.what;
            EXPECT_THROW(s.harness->tap("Screen/Go"), HarnessError) << c.what;
            // Sending the press and release by hand reaches nothing either.
            Vec2 centre{375, 667};
            // tap() refuses by throwing before it proves anything about the engine, so the events
            // are also sent raw. The point is the middle of the 750 by 1334 screen, where "Go" is
            // centred.
            s.harness->pointer(PointerEvent::Kind::Down, centre);
            s.harness->pointer(PointerEvent::Kind::Up, centre);
            s.harness->step();
            EXPECT_THAT(Recorder::log(), IsEmpty()) << c.what;
        }
    }
}

TEST(Dispatch, APressClaimsTheTouch)
{
    Screen s;
    // Centred 300 above "Go", so its middle is at screen y 667 + 300 = 967. "Go" itself reaches
    // only from 627 to 707.
    Object& other = addBox(s.screen, "Other", {0, 300, 200, 80});
    other.add<Image>();
    other.add<Button>().on_click = {"hit", "other"};

    // Pressed on Go, released over Other: neither is tapped.
    s.harness->pointer(PointerEvent::Kind::Down, {375, 667});
    s.harness->step();
    s.harness->pointer(PointerEvent::Kind::Up, {375, 967});
    s.harness->step();
    EXPECT_THAT(Recorder::log(), IsEmpty());

    // Pressed on Go, wandering off and back before release: a tap.
    s.harness->pointer(PointerEvent::Kind::Down, {375, 667});
    // All four events are queued before a single step, so they must be handled in order. What
    // decides is that press and release are both on "Go": (380, 670) is within its 275 to 475 by
    // 627 to 707.
    s.harness->pointer(PointerEvent::Kind::Move, {375, 967});
    s.harness->pointer(PointerEvent::Kind::Move, {380, 670});
    s.harness->pointer(PointerEvent::Kind::Up, {380, 670});
    s.harness->step();
    EXPECT_THAT(Recorder::log(), ElementsAre("Screen.hit:go"));
}

TEST(Dispatch, AHandlerMayDestroyItsOwnButton)
{
    Screen s;
    s.go.need<Button>().on_click = {"destroySender", ""};
    // The callback must still run once although the named handler has already destroyed the button
    // that holds it.
    int callbacks = 0;
    s.go.need<Button>().on_click_callback = [&] { ++callbacks; };
    s.harness->tap("Screen/Go");
    EXPECT_THAT(Recorder::log(), ElementsAre("Screen.destroySender"));
    EXPECT_EQ(callbacks, 1);
    // Looked up by path, since s.go no longer refers to a living object.
    EXPECT_EQ(s.harness->engine().find("Screen/Go"), nullptr);
}

TEST(Dispatch, AHandlerMayTakeItsOwnButtonOutOfTheTree)
{
    Screen s;
    s.go.need<Button>().on_click = {"detachSender", ""};
    // Taken before the tap, because afterwards only a reference that tracks its object can be
    // asked whether it is alive.
    ObjectRef go(s.go);
    s.harness->tap("Screen/Go");
    EXPECT_THAT(Recorder::log(), ElementsAre("Screen.detachSender"));
    EXPECT_FALSE(go.alive());
}

TEST(Dispatch, HandlersResolveToTheNearestBehaviourThatHasThem)
{
    Screen s;
    Object& popup = addBox(s.screen, "Popup", {0, 0, 400, 400});
    // Both "Popup" and "Screen" now have a recorder that knows "hit". The log must name the nearer
    // one, and only that one.
    popup.add<Recorder>();
    Object& ok = addBox(popup, "Ok", {0, 0, 100, 50});
    ok.add<Image>();
    ok.add<Button>().on_click = {"hit", "ok"};
    s.harness->tap("Screen/Popup/Ok");
    EXPECT_THAT(Recorder::log(), ElementsAre("Popup.hit:ok"));

    // No behaviour up the tree has this handler. The tap itself still goes through, and the miss
    // shows as one error line instead of an exception.
    ok.need<Button>().on_click = {"nobodyHasThis", ""};
    Recorder::log().clear();
    std::vector<std::string> errors;
    // Refers to the local errors, so it must be removed before the test returns. Stderr is
    // silenced only around the tap, as the error is expected.
    int sink = log::addSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Error)
            errors.emplace_back(line);
    });
    log::setStderrEnabled(false);
    s.harness->tap("Screen/Popup/Ok");
    log::setStderrEnabled(true);
    log::removeSink(sink);
    EXPECT_THAT(Recorder::log(), IsEmpty());
    EXPECT_THAT(errors, ElementsAre(HasSubstr("no handler \"nobodyHasThis\" above \"Screen/Popup/Ok\"")));
}

TEST(Dispatch, AScrollViewTakesOverADragThatStartsOnAButton)
{
    auto harness = makeHarness();
    Object& root = harness->engine().root();
    root.add<Recorder>();
    Object& scroll = addBox(root, "Scroll", {0, 0, 400, 400});
    scroll.add<ScrollView>();
    Object& viewport = addBox(scroll, "Viewport", {0, 0, 400, 400});
    // Content reaches from -800 to 200 around the viewport's middle, so its top edge meets the
    // viewport's, which spans -200 to 200. "Item" lies at -300 + 300 = 0, in plain view; "Hidden"
    // lies at -300 - 400 = -700, far below.
    Object& content = addBox(viewport, "Content", {0, -300, 400, 1000});
    Object& item = addBox(content, "Item", {0, 300, 400, 100});
    item.add<Image>();
    item.add<Button>().on_click = {"hit", "item"};
    Object& hidden = addBox(content, "Hidden", {0, -400, 400, 100});
    hidden.add<Image>();
    hidden.add<Button>().on_click = {"hit", "hidden"};
    Recorder::log().clear();

    // The press lands on the button, but the movement hands the touch to the scroll view: the
    // content moves up and the button gets no click.
    harness->drag("Scroll/Viewport/Content/Item", {0, 80}, 5);
    EXPECT_THAT(Recorder::log(), IsEmpty()) << "a drag is no tap";
    EXPECT_GT(content.rect().position.y, -300);

    EXPECT_THAT(harness->whyNotTappable("Scroll/Viewport/Content/Hidden"), HasSubstr("no area"))
        << "outside the viewport";
    // The drag must leave nothing behind that would swallow the next tap.
    harness->tap("Scroll/Viewport/Content/Item");
    // The entry starts with the dot because this recorder sits on the root, whose name adds
    // nothing in front.
    EXPECT_THAT(Recorder::log(), ElementsAre(".hit:item"));
}

TEST(Dispatch, TogglesInAGroupKeepOneOn)
{
    Screen s;
    s.screen.add<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        // Centres at x -150, 0 and 150 with a width of 100, and 300 below the middle, so the
        // toggles overlap neither each other nor "Go".
        Object& t = addBox(s.screen, "T" + std::to_string(i), {static_cast<float>(i) * 150 - 150, -300, 100, 100});
        t.add<Image>();
        auto& toggle = t.add<Toggle>();
        toggle.grouped = true;
        toggle.on_change = {"toggled", ""};
    }
    // Silent sets the starting state without calling on_change, so the log below holds only what
    // the tap causes.
    s.screen.require<Toggle>("T0").setIsOn(true, Toggle::Notify::Silent);

    s.harness->tap("Screen/T2");
    EXPECT_THAT(Recorder::log(), ElementsAre("Screen.toggled:0", "Screen.toggled:1")) << "the old one goes off first";
    EXPECT_FALSE(s.harness->isOn("Screen/T0"));
    EXPECT_TRUE(s.harness->isOn("Screen/T2"));

    Recorder::log().clear();
    // Tapping the one that is on changes nothing, so on_change is not called either.
    s.harness->tap("Screen/T2");
    EXPECT_TRUE(s.harness->isOn("Screen/T2")) << "the group keeps one on";
    EXPECT_THAT(Recorder::log(), IsEmpty());

    // With this set, the same tap may leave the group with none on.
    s.screen.need<ToggleGroup>().allow_switch_off = true;
    s.harness->tap("Screen/T2");
    EXPECT_FALSE(s.harness->isOn("Screen/T2"));
}

TEST(Dispatch, PointerStateForPollingCodeIsThatOfTheObjectThatTookThePress)
{
    Screen s;
    auto& pointer = s.harness->engine().pointer();
    Object& popup = addBox(s.harness->engine().root(), "PopUp", {0, 0, 750, 1334});
    popup.add<Image>();
    // Added after "Screen" under the same root, so it lies over the whole screen whenever it is
    // active.
    popup.setActive(false);
    using K = PointerEvent::Kind;

    // On the screen (its button, and where nothing of it takes the pointer): the screen's.
    for (Vec2 at : {Vec2{375, 667}, Vec2{10, 20}}) {
        s.harness->pointer(K::Down, at);
        s.harness->step();
        // Gives the place of the press, and only in the frame that handled it: one step later it
        // is empty, while held() lasts until the release.
        EXPECT_EQ(pointer.pressedThisFrame(s.screen), at);
        EXPECT_TRUE(pointer.held());
        s.harness->step();
        EXPECT_FALSE(pointer.pressedThisFrame(s.screen));
        // Let go away from the press: the release is reported where it happened, but to the object
        // that took the press. For the first point this is off "Go", so no tap is logged.
        s.harness->pointer(K::Up, {50, 20});
        s.harness->step();
        EXPECT_EQ(pointer.releasedThisFrame(s.screen), (Vec2{50, 20}));
        EXPECT_FALSE(pointer.held());
        EXPECT_EQ(pointer.position(), (Vec2{50, 20}));
    }

    // On a pop-up over the screen: the pop-up's press and release, not the screen's.
    popup.setActive(true);
    s.harness->pointer(K::Down, {10, 20});
    s.harness->step();
    EXPECT_FALSE(pointer.pressedThisFrame(s.screen));
    EXPECT_TRUE(pointer.pressedThisFrame(popup));
    // With the pop-up gone the release falls on the screen at the same point, yet it belongs to a
    // press the screen did not take.
    popup.setActive(false);
    s.harness->pointer(K::Up, {10, 20});
    s.harness->step();
    EXPECT_FALSE(pointer.releasedThisFrame(s.screen)) << "a release whose press the screen never had";

    // Pressed on the screen, then a pop-up opens over it: the press is the screen's no more.
    s.harness->pointer(K::Down, {375, 667});
    s.harness->step();
    // Without this the check after the pop-up opens could pass on a press that never began.
    ASSERT_TRUE(s.go.need<Button>().pressed());
    popup.setActive(true);
    s.harness->step();
    EXPECT_FALSE(s.go.need<Button>().pressed()) << "the covered press goes on (a long press under the pop-up)";
    popup.setActive(false);
    // The button is uncovered again and lies under the pointer, but its press was dropped while it
    // was covered, so this release must not count as a tap.
    s.harness->pointer(K::Up, {375, 667});
    s.harness->step();
    EXPECT_FALSE(pointer.releasedThisFrame(s.screen));
    EXPECT_THAT(Recorder::log(), IsEmpty()) << "the button was tapped through a pop-up that opened over its press";
}

TEST(Engine, ScreenToWorldAndPause)
{
    // One world unit is 100 pixels, with the origin at the screen's middle and y upwards: (475 -
    // 375) / 100 = 1 and (567 - 667) / 100 = -1.
    EXPECT_EQ(Engine::screenToWorld({375, 667}), (Vec2{0, 0}));
    EXPECT_EQ(Engine::screenToWorld({475, 567}), (Vec2{1, -1}));
    EXPECT_EQ(Engine::worldToScreen({1, -1}), (Vec2{475, 567}));

    auto harness = makeHarness();
    std::vector<bool> seen;
    auto id = harness->engine().onPause([&](bool paused) { seen.push_back(paused); });
    harness->engine().setPaused(true);
    // Setting the state it already has must not call the listener again.
    harness->engine().setPaused(true);
    harness->engine().setPaused(false);
    harness->engine().removePauseListener(id);
    // A real change, but the listener is gone by now, so only the first true and the false were
    // seen.
    harness->engine().setPaused(true);
    EXPECT_THAT(seen, ElementsAre(true, false));
}

}
}
