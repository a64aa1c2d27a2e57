/*
 * Checks the object tree and what runs on it: paths, ownership, references, behaviour callbacks,
 * template copies and the order of work within a frame. Some tests use a bare tree, where changes
 * apply at once. Others attach objects to a harness's engine, where a destroyed object becomes
 * inactive immediately but is freed only when the frame ends. The order of events is read from
 * logs shared by all instances, which the tests clear just before the part they measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "TestBehaviours.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

ObjectPtr sampleTree()
{
    auto top = Object::create("Panel");
    auto& bg = top->addChild(Object::create("Bg"));
    bg.addChild(Object::create("Point"));
    bg.addChild(Object::create("Text"));
    top->addChild(Object::create("Bg"));  // a second "Bg": paths reach the first only
    return top;
}

// A path is followed name by name from the object itself, so "Point" is not found although it
// exists deeper down. ".." goes up one level, while an empty part, as in "Bg//Point" or after a
// trailing slash, matches nothing.
TEST(ObjectPaths, FindResolvesPathsBelowAnObject)
{
    auto top = sampleTree();
    Object* point = top->child(size_t{0})->child(size_t{0});
    struct Case {
        std::string_view path;
        Object* expected;
    } const cases[] = {
        {"Bg/Point", point},
        {"Bg", top->child(size_t{0})},
        {"", top.get()},
        {"Bg/Point/..", top->child(size_t{0})},
        {"Bg/Missing", nullptr},
        {"Bg//Point", nullptr},
        {"Bg/Point/", nullptr},
        {"Point", nullptr},
    };
    for (auto const& c : cases)
        EXPECT_EQ(top->find(c.path), c.expected) << c.path;
    // path() starts with the root's own name, unlike the paths given to find(), which start below
    // the object.
    EXPECT_EQ(point->path(), "Panel/Bg/Point");
}

TEST(ObjectPaths, RequireNamesThePathAndTheMissingPart)
{
    auto top = sampleTree();
    try {
        top->require("Bg/Nope/Deeper");
        FAIL() << "require did not throw";
    } catch (LookupError const& e) {
        // The lookup stops at the first part it cannot resolve, so the message names "Nope" and
        // the object searched, and not just the whole path.
        EXPECT_THAT(e.what(), HasSubstr("\"Nope\""));
        EXPECT_THAT(e.what(), HasSubstr("\"Panel/Bg\""));
        EXPECT_THAT(e.what(), HasSubstr("Bg/Nope/Deeper"));
    }
    // The object exists here; a missing component raises the same error as a missing object.
    EXPECT_THROW(top->require<Image>("Bg/Point"), LookupError);
    EXPECT_EQ(top->getInChildren<Image>(), nullptr);
    auto& image = top->require("Bg/Point").add<Image>();
    EXPECT_NO_THROW(top->require<Image>("Bg/Point"));
    EXPECT_EQ(top->getInChildren<Image>(), &image);
    // The search upwards begins with the object itself, so its own Image is found.
    EXPECT_EQ(top->require("Bg/Point").getInParent<Image>(), &image);
}

TEST(ObjectTree, SiblingOrderAndReparenting)
{
    auto top = sampleTree();
    Object& bg = top->require("Bg");
    Object& text = bg.require("Text");
    text.setSiblingIndex(0);
    EXPECT_EQ(bg.child(size_t{0}), &text);
    EXPECT_EQ(text.siblingIndex(), 0u);
    Object& second = *top->child(size_t{1});
    // detach() hands over ownership, which keeps the object alive between the two parents.
    second.addChild(text.detach());
    EXPECT_EQ(text.parent(), &second);
    EXPECT_EQ(bg.childCount(), 1u);
    // top is an ancestor of text, so accepting it as a child would close a cycle of owners.
    EXPECT_THROW(text.addChild(top), std::logic_error);
}

TEST(ObjectRefs, ReportDestroyedObjectsInsteadOfDangling)
{
    auto harness = makeHarness();
    Object& panel = harness->engine().root().addChild(Object::create("Panel"));
    Object& child = panel.addChild(Object::create("Child"));
    ObjectRef panel_ref(panel);
    ObjectRef child_ref(child);
    ComponentRef<Button> button(child.add<Button>());

    // From here until the step below, the plain references still point to existing objects
    // although panel_ref already reports the panel as gone. After the step they dangle and only
    // the checked references may be used.
    destroy(panel);
    EXPECT_FALSE(panel_ref.alive());
    EXPECT_FALSE(child.activeInHierarchy()) << "inactive at once";
    EXPECT_EQ(harness->engine().find("Panel"), &panel) << "still in the tree until the frame ends";
    EXPECT_THROW(*panel_ref, LookupError);

    harness->step();
    EXPECT_EQ(harness->engine().find("Panel"), nullptr);
    EXPECT_FALSE(child_ref.alive());
    EXPECT_FALSE(button.alive());
    EXPECT_THROW(button->click(), LookupError);
}

TEST(ObjectTree, DestroyOutsideAnEngineTakesEffectAtOnce)
{
    auto top = sampleTree();
    ObjectRef point(top->require("Bg/Point"));
    // Without an engine there is no frame end to wait for, so the object leaves the tree
    // immediately.
    destroy(top->require("Bg/Point"));
    EXPECT_FALSE(point.alive());
    EXPECT_EQ(top->find("Bg/Point"), nullptr);
}

TEST(Behaviours, EnableStartUpdateAndDisableFollowTheTree)
{
    auto harness = makeHarness();
    auto panel = Object::create("Panel");
    panel->add<Recorder>();
    Object& inner = panel->addChild(Object::create("Inner"));
    inner.add<Recorder>();
    EXPECT_TRUE(Recorder::lifecycle().empty()) << "nothing runs outside the engine's tree";

    Object& attached = harness->engine().root().addChild(panel);
    EXPECT_THAT(Recorder::lifecycle(), ElementsAre("Panel.enable", "Inner.enable"));
    Recorder::lifecycle().clear();

    harness->step();
    // start comes with the first frame and not with attaching, and parents go before their
    // children in both.
    EXPECT_THAT(Recorder::lifecycle(), ElementsAre("Panel.start", "Inner.start"));
    Recorder::lifecycle().clear();

    attached.setActive(false);
    // The repeated call changes nothing and must not produce a second disable.
    attached.setActive(false);
    EXPECT_THAT(Recorder::lifecycle(), ElementsAre("Panel.disable", "Inner.disable"));
    Recorder::lifecycle().clear();

    // Inner is switched off while its parent is inactive, so nothing is logged, and it stays off
    // when the parent returns. For the same reason the destroy below disables only Panel.
    inner.setActive(false);
    attached.setActive(true);
    EXPECT_THAT(Recorder::lifecycle(), ElementsAre("Panel.enable"));
    Recorder::lifecycle().clear();

    destroy(attached);
    EXPECT_THAT(Recorder::lifecycle(), ElementsAre("Panel.disable"));
}

// Destroys the next sibling's object from its update and counts its own updates.
class SiblingKiller : public BehaviourOf<SiblingKiller> {
public:
    static constexpr std::string_view kTypeName = "SiblingKiller";
    // Has to be set before the first frame, since update() uses it without a check.
    int* updates = nullptr;
    void update(float) override
    {
        ++*updates;
        Object& self = object();
        // The last sibling has nobody after it, and an index past the end must not be asked for.
        if (Object* parent = self.parent(); parent && self.siblingIndex() + 1 < parent->childCount())
            destroy(*parent->child(self.siblingIndex() + 1));
        // Adding objects while the tree is walked must be safe too.
        self.addChild(Object::create("Spawned"));
    }
};

TEST(Behaviours, TreeChangesDuringUpdatesAreSafe)
{
    auto harness = makeHarness();
    int updates = 0;
    Object& root = harness->engine().root();
    for (int i = 0; i < 4; ++i) {
        Object& o = root.addChild(Object::create("O" + std::to_string(i)));
        o.add<SiblingKiller>().updates = &updates;
    }
    harness->step();
    // O0 destroys O1 (which then does not update), O2 destroys O3.
    EXPECT_EQ(updates, 2);
    // The spawned objects hang below O0 and O2, so the root's count shows only the two survivors.
    EXPECT_EQ(root.childCount(), 2u);
    EXPECT_EQ(root.child(size_t{1})->name(), "O2");
}

TEST(Instantiate, CopiesAreDeepAndIndependent)
{
    auto harness = makeHarness();
    auto tmpl = Object::create("Card");
    tmpl->rect().size = {200, 100};
    auto& icon = tmpl->addChild(Object::create("Icon"));
    icon.add<Image>().setSprite("Pic/wide");
    auto& recorder = tmpl->add<Recorder>();
    recorder.count = 7;
    recorder.target = ObjectRef(icon);
    tmpl->add<Button>().on_click = {"hit", "card"};

    Object& root = harness->engine().root();
    Object& a = instantiate(*tmpl, root);
    Object& b = instantiate(*tmpl, root);
    // Only the first copy is renamed. The second keeps the template's name, which is why it is
    // tapped as "Card" below.
    a.setName("A");
    // The cards are 200 wide, so at -200 and 200 they lie apart and each tap can hit only one of
    // them.
    a.rect().position = {-200, 0};
    b.rect().position = {200, 0};
    a.require<Image>("Icon").color = {0, 1, 0, 1};
    a.require("Icon").setName("Changed");
    a.need<Recorder>().count = 1;

    EXPECT_EQ(tmpl->require<Image>("Icon").color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(b.require<Image>("Icon").color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(b.need<Recorder>().count, 7);
    EXPECT_EQ(b.need<Recorder>().target.get(), b.find("Icon")) << "references inside the copy point into the copy";
    EXPECT_EQ(tmpl->need<Recorder>().target.get(), &icon);
    EXPECT_EQ(b.require<Image>("Icon").sprite(), "Pic/wide");

    // The copy's handlers belong to the copy.
    Recorder::log().clear();
    harness->tap("A");
    harness->tap("Card");
    EXPECT_THAT(Recorder::log(), ElementsAre("A.hit:card", "Card.hit:card"));
}

}
}

namespace qm::test {
namespace {

// makeHarness() clears only the Recorder logs. This one outlives each test, so it has to be
// emptied before a frame is measured.
std::vector<std::string>& frameLog()
{
    static std::vector<std::string> entries;
    return entries;
}

class FrameProbe : public BehaviourOf<FrameProbe> {
public:
    static constexpr std::string_view kTypeName = "FrameProbe";
    void update(float) override { frameLog().push_back("update"); }
    void onDisable() override { frameLog().push_back("disable"); }
    void declare() override
    {
        handle("press", [] { frameLog().push_back("input"); });
    }
};

// Never finishes by itself; it ends when the engine drops it together with its owner.
Routine logEachFrame()
{
    for (;;) {
        frameLog().push_back("routine");
        co_await nextFrame();
    }
}

TEST(Frame, InputUpdatesRoutinesTweensThenDestroys)
{
    auto harness = makeHarness();
    Engine& engine = harness->engine();
    Object& probe = addBox(engine.root(), "Probe", {0, 0, 100, 100});
    probe.add<FrameProbe>();
    probe.add<Button>().on_down = {"press", ""};
    harness->step();
    engine.routines().start(probe.weak_from_this(), "log", logEachFrame());
    // A tween still waiting when its owner is freed, so that the last step also covers dropping
    // unfinished ones.
    engine.tweens().create(probe.weak_from_this()).wait(1e6);
    engine.tweens().delayedCall(probe.weak_from_this(), 0, [] { frameLog().push_back("tween"); }, TimeMode::Scaled);
    frameLog().clear();

    // The point is the centre of the canvas, in the middle of the probe. The event is only queued
    // here: it is handled in the step, when the probe is already inactive, so "input" is missing
    // from the log.
    harness->pointer(PointerEvent::Kind::Down, {375, 667});
    destroy(probe);  // inactive at once: no update, no input; gone after the tweens
    harness->step();
    // "disable" comes from destroy() itself. The routine and the tween still run in this frame
    // because their owner is freed after them.
    EXPECT_THAT(frameLog(), ElementsAre("disable", "routine", "tween"));
    EXPECT_EQ(engine.find("Probe"), nullptr);

    frameLog().clear();
    harness->step();
    EXPECT_THAT(frameLog(), ElementsAre()) << "routines and tweens of a freed owner are dropped";
}

TEST(Frame, OrderWithinALiveFrame)
{
    auto harness = makeHarness();
    Engine& engine = harness->engine();
    Object& probe = addBox(engine.root(), "Probe", {0, 0, 100, 100});
    probe.add<FrameProbe>();
    probe.add<Button>().on_down = {"press", ""};
    engine.routines().start(probe.weak_from_this(), "log", logEachFrame());
    harness->step();
    // Created after the first step, because a delay of 0 would otherwise run out in that frame and
    // be missing from the measured one.
    engine.tweens().delayedCall(probe.weak_from_this(), 0, [] { frameLog().push_back("tween"); }, TimeMode::Scaled);
    frameLog().clear();
    harness->pointer(PointerEvent::Kind::Down, {375, 667});
    harness->step();
    // An update therefore sees the input of its own frame, while routines and tweens run after the
    // updates and can act on their results.
    EXPECT_THAT(frameLog(), ElementsAre("input", "update", "routine", "tween"));
}

}
}
