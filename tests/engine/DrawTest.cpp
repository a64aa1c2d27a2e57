/*
 * Builds small object trees, steps the harness once and inspects the resulting draw list. The
 * checks cover opacity passed down the tree, placement of pictures, clipping by scroll views and
 * reuse of label textures. Items appear with parents before their children, which is why they can
 * be checked by index. Objects that would not be visible are expected to be missing from the list.
 */
#include <gtest/gtest.h>

#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/ScrollView.h"
#include "TestBehaviours.h"

namespace qm::test {
namespace {

TEST(Draw, OpacityGroupsMultiplyDownTheTreeOncePerItem)
{
    auto harness = makeHarness();
    Object& root = harness->engine().root();
    Object& outer = addBox(root, "Outer", {0, 0, 400, 400});
    outer.add<OpacityGroup>().alpha = 0.5f;
    outer.add<Image>().color = {1, 0, 0, 1};
    Object& inner = addBox(outer, "Inner", {0, 0, 200, 200});
    inner.add<OpacityGroup>().alpha = 0.5f;
    inner.add<Image>().color = {0, 1, 0, 0.8f};
    Object& hidden = addBox(inner, "Hidden", {0, 0, 50, 50});
    hidden.add<OpacityGroup>().alpha = 0;
    hidden.add<Image>();

    harness->step();
    auto const& items = harness->lastDraw().items;
    ASSERT_EQ(items.size(), 2u) << "a fully transparent subtree draws nothing";
    EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
    // Outer's group, Inner's group and the image's own alpha give 0.5 * 0.5 * 0.8 = 0.2, with each
    // factor applied once.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f * 0.5f * 0.8f);
    // A 200 x 200 box centred on (375, 667) starts at 375 - 100 = 275 and 667 - 100 = 567.
    EXPECT_EQ(items[1].dst, (Rect{275, 567, 200, 200})) << "canvas coordinates, top left origin";
    // Covers the groups alone: 0.5 * 0.5 = 0.25, without the image's 0.8.
    EXPECT_FLOAT_EQ(effectiveAlpha(inner), 0.25f);
}

TEST(Draw, ImagesHideWhenTheirPictureIsMissingAndKeepAspectWhenAsked)
{
    auto harness = makeHarness();
    Object& root = harness->engine().root();
    Object& found = addBox(root, "Found", {0, 0, 400, 400});
    auto& image = found.add<Image>();
    EXPECT_TRUE(image.setSprite("Pic/wide"));
    image.preserve_aspect = true;
    Object& missing = addBox(root, "Missing", {0, 0, 100, 100});
    auto& lost = missing.add<Image>();
    // A name that leads out of the picture folder is refused with false, just like a picture that
    // does not exist.
    EXPECT_FALSE(lost.setSprite("../outside"));
    EXPECT_FALSE(lost.setSprite("Pic/none"));

    harness->step();
    auto const& items = harness->lastDraw().items;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(items[0].texture, nullptr);
    // The scale is the smaller of 400 / 4 and 400 / 2 on the two axes, so 100, giving 400 x 200.
    // The 200 left over in height is split evenly, which moves the top from 467 to 567.
    EXPECT_EQ(items[0].dst, (Rect{175, 567, 400, 200})) << "a 4 x 2 picture in a 400 x 400 box";
    image.setNativeSize();
    EXPECT_EQ(found.size(), (Vec2{4, 2}));
}

TEST(Draw, ScrollViewportsClipTheirContent)
{
    auto harness = makeHarness();
    Object& root = harness->engine().root();
    Object& scroll = addBox(root, "Scroll", {0, 0, 300, 300});
    // With an empty path the scroll object itself is the viewport, so the clip below is its own
    // rectangle: 375 - 150 = 225 and 667 - 150 = 517.
    scroll.add<ScrollView>().viewport_path = "";
    scroll.need<ScrollView>().content_path = "Content";
    Object& content = addBox(scroll, "Content", {0, 0, 300, 900});
    content.add<Image>();
    // Inside the 900 high content but 400 below the centre, while the viewport reaches only 150
    // down.
    addBox(content, "BelowTheViewport", {0, -400, 10, 10}).add<Image>();
    Object& far = addBox(root, "Far", {0, 600, 10, 10});
    far.add<Image>();

    harness->step();
    auto const& items = harness->lastDraw().items;
    ASSERT_EQ(items.size(), 2u) << "what the viewport does not show is not drawn";
    EXPECT_EQ(items[0].clip, (Rect{225, 517, 300, 300}));
    EXPECT_EQ(items[1].clip.w, 0) << "outside any scroll view: no clip";
}

TEST(Draw, LabelsAreRasterisedOnceUntilTheyChange)
{
    auto harness = makeHarness();
    // The label needs a font from the machine, so without one the test is skipped rather than
    // failed.
    if (!harness->engine().text().hasFont())
        GTEST_SKIP() << "no font on this machine";
    Object& root = harness->engine().root();
    Object& box = addBox(root, "Box", {0, 0, 300, 100});
    auto& label = box.add<Label>();
    label.setText("こんにちは、世界。<size=40>Quillmere</size>");

    harness->step();
    ASSERT_EQ(harness->lastDraw().items.size(), 1u);
    TexturePtr first = harness->lastDraw().items[0].texture;
    ASSERT_NE(first, nullptr);
    harness->step();
    // Compares which texture is used, not its pixels: an unchanged label must hand out the same
    // one again.
    EXPECT_EQ(harness->lastDraw().items[0].texture, first) << "cached";
    label.setText("changed");
    harness->step();
    EXPECT_NE(harness->lastDraw().items[0].texture, first);

    // Wrapping at a narrower width needs more height.
    label.setText("a long line of words that has to wrap more than once in a narrow box");
    float wide = label.preferredHeight();
    box.setSize({100, 100});
    // The new width counts at once, with no step between setSize() and the measurement.
    EXPECT_GT(label.preferredHeight(), wide);
}

}
}
