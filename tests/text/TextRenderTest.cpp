/*
 * Lays out marked-up text, draws it into pixel buffers and checks both the picture's reported size
 * and the ink that lands in it. The path is layout, then picture for rectangle, pixel size and
 * scale, then render into a texture of exactly that size. Most checks scan the alpha channel over
 * a range of columns, so they hold whatever the exact glyph shapes are. One engine serves the
 * whole suite and needs an installed font that covers the Japanese sample text.
 */
#include "platform/text/TextEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gfx/Texture.h"

namespace qm {
namespace {

class TextRenderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { engine = new TextEngine(); }
    static void TearDownTestSuite()
    {
        delete engine;
        engine = nullptr;
    }
    // A fatal assertion in SetUp keeps the test body from running, so a machine without the font
    // gets this message instead of a string of pixel failures.
    void SetUp() override { ASSERT_TRUE(engine->hasFont()) << "fonts-noto-cjk must be installed"; }

    struct Rendered {
        TextEngine::Picture picture;
        std::shared_ptr<Texture> texture;
    };

    // Takes markup through layout, picture and render with one scale for the last two steps. An
    // empty picture has width 0; then no texture is made and the pointer stays null, which is why
    // callers assert it before reading pixels.
    static Rendered render(std::string const& markup, float scale = 1, TextStyle style = {}, Vec2 box = {600, 200})
    {
        TextLayout layout = engine->layout(markup, style, box);
        Rendered out;
        out.picture = engine->picture(layout, scale);
        if (out.picture.width > 0) {
            out.texture = std::make_shared<Texture>(out.picture.width, out.picture.height);
            engine->render(layout, scale, *out.texture);
        }
        return out;
    }

    static TextEngine* engine;
};

TextEngine* TextRenderTest::engine = nullptr;

struct Ink {
    int pixels = 0;                     // alpha above zero
    int solid = 0;                      // alpha above 200
    uint8_t max_alpha = 0;
    bool single_color = true;           // every inked pixel has the expected colour
};

// Scans the full height of columns x0 up to but not including x1, so two neighbouring ranges share
// no pixel. The colour must match exactly, also on faint edge pixels. With no ink at all
// single_color stays true, so it means something only beside a check on the amount of ink.
Ink inkOf(Texture const& t, int x0, int x1, uint8_t r, uint8_t g, uint8_t b)
{
    Ink ink;
    for (int y = 0; y < t.height(); ++y)
        for (int x = x0; x < x1; ++x) {
            // Pixels are four bytes each in rows without padding. The cast comes first so that the
            // whole index is computed in size_t.
            uint8_t const* p = t.pixels() + (static_cast<size_t>(y) * t.width() + x) * 4;
            if (p[3] == 0)
                continue;
            ++ink.pixels;
            ink.solid += p[3] > 200;
            ink.max_alpha = std::max(ink.max_alpha, p[3]);
            ink.single_color = ink.single_color && p[0] == r && p[1] == g && p[2] == b;
        }
    return ink;
}

// The colour parts 0.2, 0.4 and 0.6 times 255 give the bytes 51, 102 and 153. Antialiased edges
// must carry that same colour and differ in alpha alone.
TEST_F(TextRenderTest, GlyphsInTheTextColourOnTransparency)
{
    TextStyle style;
    style.font_size = 40;
    style.color = {0.2f, 0.4f, 0.6f, 1};
    Rendered r = render("探偵 Case", 1, style);
    ASSERT_TRUE(r.texture);
    EXPECT_EQ(r.picture.rect.x, 0);
    EXPECT_EQ(r.picture.width, static_cast<int>(std::ceil(r.picture.rect.w)));
    Ink ink = inkOf(*r.texture, 0, r.texture->width(), 51, 102, 153);
    EXPECT_GT(ink.solid, 200);
    EXPECT_TRUE(ink.single_color);
    // Inked pixels must be fewer than half of the picture, which a filled background would break.
    EXPECT_LT(ink.pixels, r.texture->width() * r.texture->height() / 2);
}

TEST_F(TextRenderTest, EachRunInItsOwnColour)
{
    TextStyle style;
    style.font_size = 40;
    TextLayout layout = engine->layout("<color=#FF0000>赤赤</color><color=#0000FF>青青</color>", style, {600, 100});
    ASSERT_EQ(layout.lines.size(), 1u);
    ASSERT_EQ(layout.lines[0].runs.size(), 2u);
    Rendered r = render("<color=#FF0000>赤赤</color><color=#0000FF>青青</color>", 1, style);
    ASSERT_TRUE(r.texture);
    // At scale 1 a layout unit is one pixel, so the second run's x serves directly as the column
    // where red ends and blue begins.
    int split = static_cast<int>(layout.lines[0].runs[1].x);
    Ink red = inkOf(*r.texture, 0, split, 255, 0, 0);
    Ink blue = inkOf(*r.texture, split, r.texture->width(), 0, 0, 255);
    EXPECT_GT(red.solid, 100);
    EXPECT_GT(blue.solid, 100);
    EXPECT_TRUE(red.single_color);
    EXPECT_TRUE(blue.single_color);
}

// The alpha 0x80 is 128 of 255, so even a fully covered pixel must peak near 128; the bounds leave
// a little room for rounding.
TEST_F(TextRenderTest, ColourAlphaScalesCoverage)
{
    TextStyle style;
    style.font_size = 40;
    Rendered r = render("<color=#00000080>探偵</color>", 1, style);
    ASSERT_TRUE(r.texture);
    Ink ink = inkOf(*r.texture, 0, r.texture->width(), 0, 0, 0);
    EXPECT_GE(ink.max_alpha, 126);
    EXPECT_LE(ink.max_alpha, 129);
}

// The rectangle is in layout units and must not depend on the scale, while the pixel size doubles,
// give or take one for rounding up.
TEST_F(TextRenderTest, ScaleGivesMorePixelsForTheSameRect)
{
    TextStyle style;
    style.font_size = 30;
    Rendered one = render("探偵たちの夜", 1, style);
    Rendered two = render("探偵たちの夜", 2, style);
    ASSERT_TRUE(one.texture && two.texture);
    EXPECT_EQ(two.picture.rect, one.picture.rect);
    EXPECT_NEAR(two.picture.width, 2 * one.picture.width, 1);
    EXPECT_NEAR(two.picture.height, 2 * one.picture.height, 1);
    // Doubling both sides gives about four times the inked pixels. The bounds are wide because
    // thin strokes and soft edges do not grow exactly with the area. Only the pixel count is used,
    // so the colour passed in has no effect here.
    double ratio = double(inkOf(*two.texture, 0, two.texture->width(), 0, 0, 0).pixels) /
                   inkOf(*one.texture, 0, one.texture->width(), 0, 0, 0).pixels;
    EXPECT_GT(ratio, 2.5);
    EXPECT_LT(ratio, 5.5);
}

// A window smaller or larger than the canvas draws labels at another scale, where glyph advances,
// rounded to whole pixels at every size, add up otherwise than where the lines were broken: no
// line may come out longer than it was laid out, or its end is cut off at the picture's edge.
TEST_F(TextRenderTest, NoLineIsCutAtAnyScaleOfTheWindow)
{
    TextStyle style;
    style.font_size = 26;
    std::string const news = "Winter coats for Yuzuki and Hazuki, Kyoma's fur-collar coat, the \"Quillmere in Snow\" "
                             "wallpaper and more are now in the shop. Volume 6 of the Tailor Detectives main story, "
                             "\"The Last Garment\", is coming in February 2027. Stay tuned! Enquiries received from 28 "
                             "December to 4 January will be answered from 5 January.";
    TextLayout const layout = engine->layout(news, style, {610, 400});
    // Several wrapped lines are needed, since each one ends near the box width and is a fresh
    // chance to overrun it.
    ASSERT_GT(layout.lines.size(), 4u);
    for (float scale : {0.944f, 0.9f, 0.75f, 1.1f, 1.37f}) {
        SCOPED_TRACE(scale);
        TextEngine::Picture const picture = engine->picture(layout, scale);
        Texture texture(picture.width, picture.height);
        engine->render(layout, scale, texture);
        for (TextLine const& line : layout.lines) {
            // Turns the line's vertical span from layout units into texture rows, measured from
            // the top of the picture. The loop and the min keep the rows inside the texture.
            int const top = static_cast<int>((line.y - picture.rect.y) * scale);
            int const bottom = std::min(texture.height(), static_cast<int>((line.y + line.height - picture.rect.y) * scale));
            // Stays -1 for a line without ink, which then passes the check below.
            int right = -1;
            for (int y = std::max(0, top); y < bottom; ++y)
                for (int x = 0; x < texture.width(); ++x)
                    if (texture.pixels()[(static_cast<size_t>(y) * texture.width() + x) * 4 + 3] > 0)
                        right = std::max(right, x);
            // A glyph's ink ends short of its advance: ink in the picture's last column was cut there.
            EXPECT_LT(right, texture.width() - 1) << "a line of " << line.width << " units is cut off";
        }
    }
}

TEST_F(TextRenderTest, RenderClearsTheTarget)
{
    TextLayout layout = engine->layout("a", TextStyle{}, {100, 100});
    auto pic = engine->picture(layout, 1);
    Texture target(pic.width, pic.height);
    // Fills the target with opaque white, so leftovers would show. The corner pixel lies outside
    // the small letter and turns transparent only if render wipes the old content.
    std::memset(target.pixels(), 255, static_cast<size_t>(pic.width) * pic.height * 4);
    uint32_t version = target.version();
    engine->render(layout, 1, target);
    EXPECT_NE(target.version(), version);
    EXPECT_EQ(target.getPixel(0, 0).a, 0);
}

// Empty text, blanks, bare line breaks and a tag pair around nothing all have no glyph to draw,
// and each must report width 0, the value on which render above skips the texture.
TEST_F(TextRenderTest, NothingToDrawGivesNoPicture)
{
    for (std::string text : {"", "   ", "\n\n", "<size=40></size>"})
        EXPECT_EQ(engine->picture(engine->layout(text, TextStyle{}, {100, 100}), 1).width, 0) << text;
}

// Eighty lines at scale 2 would be taller than the largest side. The scale is lowered to that side
// divided by the rectangle's height, so the whole layout still fits and the rectangle stays equal
// to the layout's bounds.
TEST_F(TextRenderTest, TallTextIsDrawnWholeAtALowerScale)
{
    std::string text;
    for (int i = 0; i < 80; ++i)
        text += "行\n";
    Rendered r = render(text, 2, TextStyle{}, {100, 100});
    ASSERT_TRUE(r.texture);
    EXPECT_GT(r.picture.rect.h * 2, TextEngine::kMaxPictureSide);
    EXPECT_EQ(r.picture.height, TextEngine::kMaxPictureSide);
    EXPECT_NEAR(r.picture.scale, TextEngine::kMaxPictureSide / r.picture.rect.h, 1e-3);
    EXPECT_EQ(r.picture.rect, engine->layout(text, TextStyle{}, {100, 100}).bounds);
    EXPECT_GT(inkOf(*r.texture, 0, r.texture->width(), 0, 0, 0).solid, 0);
}

// At this size fitting everything would need a scale below 1. The scale stops at 1 and the picture
// is cut on both sides instead, so here, unlike in the test above, the rectangle is shortened too.
TEST_F(TextRenderTest, PictureOfAHugeTextIsCutToTheLargestTexture)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "長";
    for (int i = 0; i < 300; ++i)
        text += "\n行";
    TextStyle style;
    // Without wrapping the 300 characters stay on one line, which makes the text too wide as well
    // as too tall.
    style.wrap = TextWrap::NoWrap;
    Rendered r = render(text, 4, style, {100, 100});
    ASSERT_TRUE(r.texture);
    EXPECT_EQ(r.picture.scale, 1);
    EXPECT_EQ(r.picture.width, TextEngine::kMaxPictureSide);
    EXPECT_EQ(r.picture.height, TextEngine::kMaxPictureSide);
    EXPECT_FLOAT_EQ(r.picture.rect.h, TextEngine::kMaxPictureSide);
    // The first line is far wider than the picture: drawn piece by piece, up to its edge.
    EXPECT_GT(inkOf(*r.texture, 0, 200, 0, 0, 0).solid, 0);
    EXPECT_GT(inkOf(*r.texture, TextEngine::kMaxPictureSide - 200, TextEngine::kMaxPictureSide, 0, 0, 0).solid, 0);
}

}
}
