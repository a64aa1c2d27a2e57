/*
 * Checks that CanvasView fits the 750 x 1334 canvas into an output at one scale with equal bars,
 * and that its conversions between world and output positions undo each other.
 */
#include "platform/sdl/CanvasView.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(CanvasView, FitsAndCentresWithBarsOnTheLongSide)
{
    struct Case {
        int width, height;
        CanvasView want;
    };
    // At 375 x 1000 the width limits the scale to 0.5; the canvas is then 667 high, and the
    // remaining 333 split into bars of 166.5.
    Case const cases[] = {
        {750, 1334, {1, 1, 0, 0}},
        {1500, 1334, {1, 1, 375, 0}},
        {375, 1000, {0.5f, 0.5f, 0, 166.5f}},
    };
    for (Case const& c : cases) {
        CanvasView const v = CanvasView::fit(c.width, c.height);
        EXPECT_FLOAT_EQ(v.scale_x, c.want.scale_x);
        EXPECT_FLOAT_EQ(v.scale_y, c.want.scale_y);
        EXPECT_FLOAT_EQ(v.offset_x, c.want.offset_x);
        EXPECT_FLOAT_EQ(v.offset_y, c.want.offset_y);
    }
}

TEST(CanvasView, WorldAndOutputAreInverse)
{
    CanvasView const v = CanvasView::fit(1500, 1334);
    for (Vec2 world : {Vec2{0, 0}, Vec2{750, 1334}, Vec2{100, 900}}) {
        Vec2 const back = v.toWorld(v.worldToOutput(world));
        EXPECT_FLOAT_EQ(back.x, world.x);
        EXPECT_FLOAT_EQ(back.y, world.y);
    }
    // The bottom-left world corner is the canvas' bottom-left pixel corner.
    EXPECT_EQ(v.worldToOutput({0, 0}), (Vec2{375, 1334}));
}

}
}
