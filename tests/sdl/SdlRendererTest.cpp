/*
 * Draws small hand-built lists through a software canvas and compares single pixels of the result
 * with colours worked out by hand. The fixture's tests share one path: fill a DrawList, draw it,
 * read the output back. The texture tests draw several times on one canvas, because the renderer's
 * uploaded textures carry over from one draw to the next. The last two tests make canvases of
 * other sizes, to check letterboxing and rendering into a texture.
 */
#include "platform/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/sdl/SoftwareCanvas.h"

namespace qm {
namespace {

using Rgba = std::array<int, 4>;

// Expects four bytes per pixel and rows without padding. x and y must lie inside the picture, as
// nothing here checks them.
Rgba at(Texture const& t, int x, int y)
{
    uint8_t const* p = t.pixels() + (static_cast<size_t>(y) * t.width() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The tolerance of 2 absorbs rounding: half red over blue is 127.5 in both channels and may land
// on 127 or 128.
void expectNear(Rgba got, Rgba want, char const* where)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 2) << where << " channel " << i;
}

TexturePtr solidTexture(int w, int h, Rgba c)
{
    auto t = std::make_shared<Texture>(w, h);
    for (int i = 0; i < w * h; ++i)
        for (int k = 0; k < 4; ++k)
            t->pixels()[i * 4 + k] = static_cast<uint8_t>(c[k]);
    // The bytes went in through the raw pointer, so the change is announced separately, as the
    // re-upload test does after its own raw writes.
    t->markChanged();
    return t;
}

// The canvas drawn at its own size, so canvas units are pixels.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas = SoftwareCanvas::create(750, 1334);
        // A fatal failure in SetUp keeps the test body from running, so tests use the canvas
        // without checking it.
        ASSERT_TRUE(canvas);
    }
    TexturePtr draw(DrawList const& list)
    {
        canvas->renderer().drawToOutput(list);
        return canvas->read();
    }

    std::unique_ptr<SoftwareCanvas> canvas;
};

TEST_F(RendererTest, BlendsItemsBackToFrontWithTheirAlpha)
{
    DrawList list;
    list.clear = {0, 0, 1, 1};
    // An item lists texture, destination, source rect, colour and clip. Without a texture the
    // destination is filled with the colour; with one, the colour multiplies the picture. An empty
    // clip cuts nothing.
    list.items.push_back({nullptr, {100, 100, 200, 200}, {}, {1, 0, 0, 0.5f}, {}});
    list.items.push_back({solidTexture(4, 4, {0, 255, 0, 255}), {400, 100, 100, 100}, {}, {1, 1, 1, 0.25f}, {}});
    list.items.push_back({solidTexture(4, 4, {255, 255, 255, 255}), {600, 100, 100, 100}, {}, {1, 1, 0, 1}, {}});
    auto shot = draw(list);
    expectNear(at(*shot, 10, 10), {0, 0, 255, 255}, "clear colour");
    expectNear(at(*shot, 150, 150), {128, 0, 127, 255}, "half red over blue");
    // Green gives 255 x 0.25 = 64 and the blue beneath keeps 255 x 0.75 = 191. The alpha comes
    // from the tint alone, since the picture is opaque.
    expectNear(at(*shot, 450, 150), {0, 64, 191, 255}, "quarter green over blue");
    expectNear(at(*shot, 650, 150), {255, 255, 0, 255}, "white tinted yellow");
}

TEST_F(RendererTest, ClipRectCutsItemsAndIsDroppedAfterThem)
{
    DrawList list;
    list.items.push_back({nullptr, {0, 0, 750, 400}, {}, {1, 1, 1, 1}, {100, 100, 50, 50}});
    // Sits between two clipped items with no clip of its own: a clip left over from the first
    // would hide the pixel sampled at 700, 550.
    list.items.push_back({nullptr, {0, 500, 750, 100}, {}, {0, 1, 0, 1}, {}});
    // The clip covers rows 0 to 9 and the item rows 700 to 799, so they share no pixel. An empty
    // intersection must draw nothing, not fall back to no clip.
    list.items.push_back({nullptr, {0, 700, 750, 100}, {}, {1, 0, 0, 1}, {0, 0, 10, 10}});
    auto shot = draw(list);
    expectNear(at(*shot, 120, 120), {255, 255, 255, 255}, "inside the clip");
    expectNear(at(*shot, 90, 120), {0, 0, 0, 255}, "left of the clip");
    expectNear(at(*shot, 160, 120), {0, 0, 0, 255}, "right of the clip");
    expectNear(at(*shot, 700, 550), {0, 255, 0, 255}, "unclipped item after a clipped one");
    expectNear(at(*shot, 300, 750), {0, 0, 0, 255}, "clip outside the item hides it");
}

TEST_F(RendererTest, SourceRectPicksPartOfThePicture)
{
    auto picture = std::make_shared<Texture>(2, 1);
    picture->setPixel(0, 0, {1, 0, 0, 1});
    picture->setPixel(1, 0, {0, 1, 0, 1});
    DrawList list;
    // The source rect is in texture pixels: x 1, width 1 is the green one. The sample is taken
    // mid-item, away from the edges.
    list.items.push_back({picture, {0, 0, 100, 100}, {1, 0, 1, 1}, {1, 1, 1, 1}, {}});
    expectNear(at(*draw(list), 50, 50), {0, 255, 0, 255}, "right half only");
}

TEST_F(RendererTest, ChangedPicturesAreUploadedAgainAndFreedOnesReleased)
{
    auto picture = solidTexture(8, 8, {255, 0, 0, 255});
    DrawList list;
    list.items.push_back({picture, {0, 0, 100, 100}, {}, {1, 1, 1, 1}, {}});
    expectNear(at(*draw(list), 50, 50), {255, 0, 0, 255}, "first upload");

    picture->setPixel(4, 4, {0, 0, 1, 1});
    // Setting red to 0 and blue to 255 turns all 64 pixels blue; green stays 0 and alpha 255 from
    // the first fill.
    for (int i = 0; i < 64; ++i)
        picture->pixels()[i * 4] = 0, picture->pixels()[i * 4 + 2] = 255;
    picture->markChanged();
    expectNear(at(*draw(list), 50, 50), {0, 0, 255, 255}, "after the change");
    // The new upload must take the place of the old one, not be added beside it.
    EXPECT_EQ(canvas->renderer().uploadedTextureCount(), 1u);

    list.items.clear();
    // The list held a reference too, so the texture is freed only now that both are gone. The
    // upload has to be gone after the next draw, even one with nothing in it.
    picture.reset();
    draw(list);
    EXPECT_EQ(canvas->renderer().uploadedTextureCount(), 0u);
}

// The window's renderer keeps a decoded picture once: on the GPU side after its first upload.
TEST_F(RendererTest, ReleasablePicturesAreHeldOnceAfterUploadAndStillDrawnAndCaptured)
{
    canvas->renderer().releasePixelsAfterUpload();
    auto decoded = solidTexture(8, 8, {255, 0, 0, 255});
    // Release needs consent from both sides: the renderer is switched to it above, and the texture
    // allows it here. The second picture never allows it and so keeps its pixels.
    decoded->allowPixelRelease();
    auto drawn = solidTexture(8, 8, {0, 255, 0, 255});
    DrawList list;
    list.items.push_back({decoded, {0, 0, 100, 100}, {}, {1, 1, 1, 1}, {}});
    list.items.push_back({drawn, {200, 0, 100, 100}, {}, {1, 1, 1, 1}, {}});
    draw(list);
    EXPECT_FALSE(decoded->hasPixels());
    EXPECT_TRUE(drawn->hasPixels()) << "a picture that is written again keeps its pixels";

    // The first picture has no pixels left in memory, so this draw can only come from the texture
    // uploaded before.
    auto const again = draw(list);
    expectNear(at(*again, 50, 50), {255, 0, 0, 255}, "drawn again from the upload");
    auto const captured = canvas->renderer().capture(list);
    ASSERT_TRUE(captured);
    expectNear(at(*captured, 50, 50), {255, 0, 0, 255}, "captured from the upload");
    expectNear(at(*captured, 250, 50), {0, 255, 0, 255}, "captured beside it");
}

TEST_F(RendererTest, NewPictureAtAFreedAddressIsNotMistakenForTheOld)
{
    // Both pictures live at the same address with the same version, as a freed and a new
    // allocation can.
    alignas(Texture) unsigned char storage[sizeof(Texture)];
    // The memory is the local array, so the deleter runs the destructor and frees nothing. The
    // array is declared before the list and thus outlives the last reference the list holds.
    auto const destroyInPlace = [](Texture* t) { t->~Texture(); };
    auto const fill = [](Texture& t, Rgba c) {
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                t.setPixel(x, y, {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f});
    };
    DrawList list;
    {
        TexturePtr red(new (storage) Texture(8, 8), destroyInPlace);
        fill(*red, {255, 0, 0, 255});
        list.items = {{red, {0, 0, 100, 100}, {}, {1, 1, 1, 1}, {}}};
        expectNear(at(*draw(list), 50, 50), {255, 0, 0, 255}, "first picture");
        // Drops the last other reference, so that the red texture is destroyed at the closing
        // brace. Otherwise the next placement new would build over a live object.
        list.items.clear();
    }
    TexturePtr green(new (storage) Texture(8, 8), destroyInPlace);
    fill(*green, {0, 255, 0, 255});
    list.items = {{green, {0, 0, 100, 100}, {}, {1, 1, 1, 1}, {}}};
    expectNear(at(*draw(list), 50, 50), {0, 255, 0, 255}, "second picture at the same address");
}

TEST(Renderer, WideOutputLetterboxesTheCanvas)
{
    // The scale is the smaller of 1000 / 750 and 667 / 1334, so 0.5. The bars are (1000 - 375) / 2
    // = 312.5 pixels wide on each side.
    auto canvas = SoftwareCanvas::create(1000, 667);
    ASSERT_TRUE(canvas);
    DrawList list;
    list.clear = {1, 1, 1, 1};
    list.items.push_back({nullptr, {0, 0, 750, 1334}, {}, {0, 1, 0, 1}, {}});
    // Scaled, this item would run from pixel 62.5 to 1062.5, across the left bar's sample at x
    // 100, unless it is cut at the canvas edge.
    list.items.push_back({nullptr, {-500, 0, 2000, 10}, {}, {1, 0, 0, 1}, {}});
    canvas->renderer().drawToOutput(list);
    auto shot = canvas->read();
    // Scale 0.5: the canvas is 375 pixels wide, centred.
    expectNear(at(*shot, 500, 300), {0, 255, 0, 255}, "canvas centre");
    expectNear(at(*shot, 100, 300), {0, 0, 0, 255}, "left bar");
    expectNear(at(*shot, 900, 300), {0, 0, 0, 255}, "right bar");
    expectNear(at(*shot, 100, 2), {0, 0, 0, 255}, "item beyond the canvas stays out of the bar");
    expectNear(at(*shot, 500, 2), {255, 0, 0, 255}, "item inside the canvas");
}

TEST(Renderer, RenderToTextureStretchesTheCanvasOverTheTarget)
{
    auto canvas = SoftwareCanvas::create(16, 16);
    ASSERT_TRUE(canvas);
    DrawList list;
    list.clear = {0, 0, 0, 1};
    list.items.push_back({nullptr, {0, 0, 375, 1334}, {}, {1, 0, 0, 1}, {}});
    // Each axis scales on its own, 75 / 750 and 133 / 1334, so there are no bars. The red half
    // ends at pixel 37.5, between the two samples.
    auto half = canvas->renderer().renderToTexture(list, 75, 133);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->width(), 75);
    EXPECT_EQ(half->height(), 133);
    expectNear(at(*half, 10, 60), {255, 0, 0, 255}, "left half");
    expectNear(at(*half, 60, 60), {0, 0, 0, 255}, "right half");
    auto full = canvas->renderer().capture(list);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->width(), 750);
    EXPECT_EQ(full->height(), 1334);

    std::vector<std::string> lines;
    log::setStderrEnabled(false);
    // The sink refers to a local vector, so it must be removed before the test ends. The check in
    // between is non-fatal, so that the removal and the stderr reset still run if it fails. Each
    // line is copied into a string because a view need not outlive the call.
    int const sink = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(canvas->renderer().renderToTexture(list, 0, 10));
    log::removeSink(sink);
    log::setStderrEnabled(true);
    EXPECT_EQ(lines, std::vector<std::string>{"Render target of 0 x 10 pixels refused"});
}

}
}
