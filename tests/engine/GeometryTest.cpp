/*
 * Checks the arithmetic of rectangles, vertical stacking and scrolling on small object trees built
 * in code. The rect and stacking tests use no harness: a root that belongs to no engine resolves
 * its anchors against a 750 x 1334 canvas with the origin at the bottom left, and the expected
 * numbers follow from that size. The scroll tests share ScrollFixture, which builds a scroll view,
 * its viewport and its content inside a harness. They set positions directly or play drags through
 * the harness, then read the result back from the content's position.
 */
#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/VerticalLayout.h"
#include "TestBehaviours.h"

namespace qm::test {
namespace {

// Compares with a tolerance of 0.01 because scale and pivot arithmetic is done in floating point.
// A failure is reported at these shared lines, so the text passed in is what tells the caller's
// cases apart.
void expectRect(Rect actual, Rect expected, std::string const& what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
    EXPECT_NEAR(actual.w, expected.w, 0.01) << what;
    EXPECT_NEAR(actual.h, expected.h, 0.01) << what;
}

TEST(RectTransform, WorldRectsFromAnchorsPivotsAndScale)
{
    struct Case {
        std::string name;
        RectTransform parent;
        RectTransform child;
        Rect expected;  // world, origin bottom left
    };
    RectTransform full;
    full.anchor_min = {0, 0};
    full.anchor_max = {1, 1};
    full.size = {0, 0};
    RectTransform centred;  // 100 x 100 at the parent's centre
    RectTransform moved = centred;
    moved.position = {-177, -239};
    RectTransform top_left = centred;
    top_left.anchor_min = top_left.anchor_max = {0, 1};
    top_left.pivot = {0, 1};
    RectTransform inset = full;
    inset.size = {-20, -40};
    RectTransform scaled = centred;
    scaled.scale = {2, 0.5f};
    RectTransform small_parent = centred;
    small_parent.size = {200, 300};
    small_parent.pivot = {0, 0};

    // The canvas centre is (375, 667), so a centred 100 x 100 box starts at (325, 617). With
    // stretched anchors, size is added to the parent's size: 750 - 20 = 730 and 1334 - 40 = 1294.
    // Scaling keeps the pivot in place: 200 x 50 around the centre starts at (275, 642). In the
    // last case the parent's lower left corner lies on the canvas centre, so its own centre is
    // (475, 817) and the child starts at (425, 767).
    Case const cases[] = {
        {"centred in the canvas", full, centred, {325, 617, 100, 100}},
        {"local position from the centre", full, moved, {148, 378, 100, 100}},
        {"anchored to the top left", full, top_left, {0, 1234, 100, 100}},
        {"stretched with an inset", full, inset, {10, 20, 730, 1294}},
        {"scaled around the pivot", full, scaled, {275, 642, 200, 50}},
        {"in a parent with a corner pivot", small_parent, centred, {425, 767, 100, 100}},
    };
    for (auto const& c : cases) {
        auto parent = Object::create("P");
        parent->rect() = c.parent;
        Object& child = parent->addChild(Object::create("C"));
        child.rect() = c.child;
        expectRect(child.worldRect(), c.expected, c.name);
    }
}

// The accessors speak in resolved sizes and in offsets from the parent's centre, whatever the
// anchors are. Here the stored width of -50 reads as 750 - 50 = 700, and setting 300 has to undo
// that stretch. The final rect starts at 375 + 10 - 150 = 235 and 667 - 20 - 40 = 607.
TEST(RectTransform, LocalPositionAndSizeIgnoreTheAnchorsKind)
{
    auto parent = Object::create("P");
    parent->rect().anchor_min = {0, 0};
    parent->rect().anchor_max = {1, 1};
    parent->rect().size = {0, 0};
    Object& child = parent->addChild(Object::create("C"));
    child.rect().anchor_min = {0, 0};
    child.rect().anchor_max = {1, 0};
    child.rect().size = {-50, 80};
    EXPECT_EQ(child.size(), (Vec2{700, 80}));
    child.setSize({300, 80});
    EXPECT_EQ(child.size(), (Vec2{300, 80}));
    child.setLocalPosition({10, -20});
    EXPECT_EQ(child.localPosition(), (Vec2{10, -20}));
    expectRect(child.worldRect(), {235, 607, 300, 80}, "after moves");
}

TEST(VerticalLayout, StacksActiveChildrenTopDownAndFitsItsHeight)
{
    auto list = Object::create("List");
    list->rect().size = {400, 10};
    // With the pivot on the top edge, a change of height moves the bottom edge and leaves the top
    // where it was.
    list->rect().pivot = {0.5f, 1};
    auto& layout = list->add<VerticalLayout>();
    layout.spacing = 10;
    layout.padding_top = 5;
    layout.padding_bottom = 7;
    float heights[] = {100, 50, 30};
    for (int i = 0; i < 3; ++i) {
        Object& item = list->addChild(Object::create("I" + std::to_string(i)));
        item.rect().size = {400, heights[i]};
    }
    // An inactive item takes up neither its height nor a spacing, so just one gap of 10 remains
    // between I0 and I2 and the total is 152.
    list->require("I1").setActive(false);
    layout.apply();
    EXPECT_FLOAT_EQ(list->size().y, 5 + 100 + 10 + 30 + 7);
    // Has to be read after apply(), which changes the list's height from 10 to the fitted value.
    Rect top = list->worldRect();
    EXPECT_FLOAT_EQ(list->require("I0").worldRect().y + 100, top.y + top.h - 5);
    EXPECT_FLOAT_EQ(list->require("I2").worldRect().y + 30, list->require("I0").worldRect().y - 10);
}

// A viewport 300 high over a content 1000 high.
struct ScrollFixture {
    std::unique_ptr<Harness> harness = makeHarness();
    // Both pointers refer to objects owned by the harness's tree. They are null until build() has
    // run and are valid only as long as the harness lives.
    ScrollView* view = nullptr;
    Object* content = nullptr;

    // View must derive from ScrollView, since its address is kept in the base pointer. The
    // concrete type is returned so that a test can reach members such as setPage().
    template <class View = ScrollView>
    View& build(Vec2 content_size, Vec2 viewport_size = {300, 300})
    {
        Object& root = harness->engine().root();
        Object& scroll = addBox(root, "Scroll", {0, 0, viewport_size.x, viewport_size.y});
        auto& v = scroll.add<View>();
        Object& viewport = scroll.addChild(Object::create("Viewport"));
        viewport.rect().anchor_min = {0, 0};
        viewport.rect().anchor_max = {1, 1};
        viewport.rect().size = {0, 0};
        Object& c = viewport.addChild(Object::create("Content"));
        // Anchored and pivoted at the top left, the content has position (0, 0) when its start is
        // in view. Scrolling down raises position.y, and scrolling right lowers position.x.
        c.rect().anchor_min = c.rect().anchor_max = {0, 1};
        c.rect().pivot = {0, 1};
        c.rect().size = content_size;
        view = &v;
        content = &c;
        return v;
    }
};

TEST(ScrollView, NormalizedPositionsAndBounds)
{
    ScrollFixture f;
    f.build({300, 1000});
    // 1 is the top and 0 the bottom. The scroll range is content minus viewport, 1000 - 300 = 700,
    // so 0.5 puts the content at 350.
    EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition(), 1);
    f.view->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(f.content->rect().position.y, 700);
    f.view->setVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(f.content->rect().position.y, 350);
    EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition(), 0.5f);

    // A content that fits stays at the top.
    ScrollFixture small;
    small.build({300, 200});
    small.view->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(small.content->rect().position.y, 0);
    EXPECT_FLOAT_EQ(small.view->verticalNormalizedPosition(), 1);
}

TEST(ScrollView, DragMovesTheContentAndInertiaCarriesOnUntilStopped)
{
    ScrollFixture f;
    f.build({300, 1000});
    f.harness->drag("Scroll", {0, 120}, 6);
    float after_release = f.content->rect().position.y;
    EXPECT_GT(after_release, 100) << "the content followed the finger";
    EXPECT_GT(f.view->velocity().y, 0);
    // No finger is down here, so further movement can come only from the velocity left by the
    // drag.
    f.harness->advance(0.2);
    EXPECT_GT(f.content->rect().position.y, after_release) << "inertia";
    f.view->stopMovement();
    float stopped = f.content->rect().position.y;
    f.harness->advance(0.2);
    EXPECT_FLOAT_EQ(f.content->rect().position.y, stopped);

    // Dragging far past the end leaves the content at its bound.
    f.harness->drag("Scroll", {0, 5000}, 3);
    // Time for the content to settle before the bound of 700 is checked.
    f.harness->advance(1);
    EXPECT_FLOAT_EQ(f.content->rect().position.y, 700);
    EXPECT_FLOAT_EQ(f.view->verticalNormalizedPosition(), 0);
}

TEST(PageScrollView, SnapsToPagesOnReleaseAndFlick)
{
    ScrollFixture f;
    // Three children in a content three viewports wide, so page n rests at x = -300 * n.
    auto& pages = f.build<PageScrollView>({900, 300});
    for (int i = 0; i < 3; ++i)
        f.content->addChild(Object::create("Page" + std::to_string(i)));
    EXPECT_EQ(pages.pageCount(), 3u);

    // The two slow drags move at the same 3.3 units a frame, so distance decides: 100 of 300 is
    // under half a page, 200 is over. The flicks cover only 60 units but at 30 a frame, so there
    // speed decides. A negative dx leads to the next page.
    struct Case {
        std::string what;
        float dx;
        int frames;
        size_t page_before;
        size_t expected;
    } const cases[] = {
        {"a short slow drag snaps back", -100, 30, 0, 0},
        {"a slow drag past half a page moves on", -200, 60, 0, 1},
        {"a short flick turns the page", -60, 2, 0, 1},
        {"a flick back turns back", 60, 2, 1, 0},
        {"no page beyond the last", -60, 2, 2, 2},
    };
    for (auto const& c : cases) {
        // Each case sets its own starting page, so it does not depend on where the previous one
        // ended.
        pages.setPage(c.page_before);
        f.harness->drag("Scroll", {c.dx, 0}, c.frames);
        f.harness->advance(0.5);
        EXPECT_EQ(pages.currentPage(), c.expected) << c.what;
        EXPECT_NEAR(f.content->rect().position.x, -300.0f * static_cast<float>(c.expected), 0.01) << c.what;
    }
}

}
}
