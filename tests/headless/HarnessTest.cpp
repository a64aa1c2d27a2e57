/*
 * Checks the headless harness on a running engine: fixed frames give timed behaviour an exact end,
 * a capture holds what was drawn, and a step that cannot be done throws a message saying why. Each
 * test builds its own harness over the engine test fixtures and adds its objects to the root, so
 * no scene state passes between tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Image.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"

namespace qm {
namespace {

using ::testing::HasSubstr;

HarnessOptions options()
{
    HarnessOptions o;
    o.resource_root = std::string(QM_SOURCE_DIR) + "/tests/engine/fixtures";
    return o;
}

TEST(Harness, FixedFramesMakeTimedBehaviourExact)
{
    Harness harness(options());
    Object& panel = harness.engine().root().addChild(Object::create("Panel"));
    auto& group = panel.add<OpacityGroup>();
    group.alpha = 0;
    bool done = false;
    fadeOpacity(harness.engine().tweens(), panel, 1, 0.25).onComplete([&] { done = true; });
    // Stops one frame short: 14 of the 15 frames have run here, so the single step below has to
    // finish the fade.
    harness.advance(0.25 - Harness::kFrame);
    EXPECT_FALSE(done);
    harness.step();
    EXPECT_TRUE(done) << "15 frames of 1/60 s make 0.25 s";
    EXPECT_FLOAT_EQ(group.alpha, 1);
    EXPECT_EQ(harness.engine().time().frameCount(), 15u);
}

TEST(Harness, CapturesTheScreenAsDrawn)
{
    Harness harness(options());
    Object& box = harness.engine().root().addChild(Object::create("Box"));
    // Anchors and pivot at zero put the box into the bottom left corner, where it covers x 0 to
    // 100 and the lowest 50 rows.
    box.rect().anchor_min = {0, 0};
    box.rect().anchor_max = {0, 0};
    box.rect().pivot = {0, 0};
    box.rect().size = {100, 50};
    box.add<Image>().color = {1, 0, 0, 1};
    TexturePtr shot = harness.engine().captureScreen();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 750);
    EXPECT_EQ(shot->height(), 1334);
    // Row 1334 - 25 = 1309 runs through the middle of the box; x 50 is inside its width of 100, x
    // 200 is not.
    Color inside = shot->getPixel(50, 1334 - 25);  // rows run top to bottom
    Color outside = shot->getPixel(200, 1334 - 25);
    EXPECT_GT(inside.r, 0.9f);
    EXPECT_LT(inside.g, 0.1f);
    EXPECT_LT(outside.r, 0.1f);
}

TEST(Harness, StepsThatCannotBeDoneSayWhy)
{
    Harness harness(options());
    harness.engine().root().addChild(Object::create("Plain"));
    Object& picture = harness.engine().root().addChild(Object::create("Picture"));
    picture.add<Image>();
    // Keeps the picture off the centre of "Plain", where the tap has to find nothing.
    picture.rect().position = {0, 400};
    struct Case {
        std::string what;
        std::function<void()> act;
        std::string message;
    } const cases[] = {
        {"tap a missing object", [&] { harness.tap("Nope/Deeper"); }, "no object \"Nope/Deeper\""},
        {"tap an object nothing takes the pointer on", [&] { harness.tap("Plain"); }, "nothing at the centre of \"Plain\""},
        {"tap a picture without a button", [&] { harness.tap("Picture"); }, "\"Picture\" has no button, toggle or field"},
        {"type into an object without a field", [&] { harness.type("Plain", "x"); }, "has no input field"},
        {"drag a missing object", [&] { harness.drag("Nope", {0, 10}); }, "\"Nope\""},
        {"load a layout that is not there", [&] { harness.load("Missing"); }, "Missing.json: (file): layout file not found"},
        {"read a label where there is none", [&] { harness.labelText("Plain"); }, "\"Plain\" has no Label"},
    };
    for (auto const& c : cases) {
        // A call that returns is itself the failure. The catch asks only for a part of the
        // message, so its other wording may change.
        try {
            c.act();
            ADD_FAILURE() << c.what << ": no error";
        } catch (std::exception const& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }
}

}
}
