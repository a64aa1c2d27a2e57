/*
 * Writes four different pixels into a 2 by 2 texture, then checks exact reads, samples between
 * pixels and what sizes and coordinates out of range give.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Texture.h"

namespace qm {
namespace {

TEST(Texture, PixelsAndBilinearSampling)
{
    Texture t(2, 2);
    uint32_t version = t.version();
    t.setPixel(0, 0, {1, 0, 0, 1});  // top left
    t.setPixel(1, 0, {0, 1, 0, 1});
    t.setPixel(0, 1, {0, 0, 1, 1});
    t.setPixel(1, 1, {1, 1, 1, 0});
    EXPECT_NE(t.version(), version);
    EXPECT_EQ(t.getPixel(1, 0), (Color{0, 1, 0, 1}));
    EXPECT_EQ(t.getPixel(5, 0), (Color{0, 0, 0, 0})) << "outside reads as transparent";
    t.setPixel(-1, 0, {1, 1, 1, 1});  // ignored

    // Pixel centres lie at (0 + 0.5) / 2 = 0.25 and (1 + 0.5) / 2 = 0.75 on each axis. The last
    // case weighs all four pixels equally: red (1 + 0 + 0 + 1) / 4 = 0.5, alpha (1 + 1 + 1 + 0) /
    // 4 = 0.75.
    struct Case {
        float u, v;
        Color expected;
    } const cases[] = {
        {0.25f, 0.25f, {1, 0, 0, 1}},        // the top left pixel's centre
        {0.0f, 0.0f, {1, 0, 0, 1}},          // edges repeat
        {0.5f, 0.25f, {0.5f, 0.5f, 0, 1}},   // between the top two
        {0.25f, 0.75f, {0, 0, 1, 1}},        // bottom left centre
        {0.5f, 0.5f, {0.5f, 0.5f, 0.5f, 0.75f}},
    };
    for (auto const& c : cases) {
        Color got = t.getPixelBilinear(c.u, c.v);
        EXPECT_NEAR(got.r, c.expected.r, 0.01) << c.u << "," << c.v;
        EXPECT_NEAR(got.g, c.expected.g, 0.01) << c.u << "," << c.v;
        EXPECT_NEAR(got.b, c.expected.b, 0.01) << c.u << "," << c.v;
        EXPECT_NEAR(got.a, c.expected.a, 0.01) << c.u << "," << c.v;
    }
    EXPECT_THROW(Texture(-1, 4), std::invalid_argument);
    EXPECT_EQ(Texture(0, 0).getPixelBilinear(0.5f, 0.5f), (Color{0, 0, 0, 0}));
}

}
}
