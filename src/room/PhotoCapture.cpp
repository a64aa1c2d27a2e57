/*
 * Crops a screen capture to the design aspect, resamples a texture to a given size and builds a
 * timestamped file name. Both image steps return new textures and leave their source unchanged.
 */
#include "room/PhotoCapture.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace qm::Util {

namespace {

constexpr float kDesignWidth = 750;
constexpr float kDesignHeight = 1334;

TexturePtr copyBlock(Texture const& source, int x, int y, int width, int height)
{
    auto block = std::make_shared<Texture>(width, height);
    for (int row = 0; row < height; ++row)
        std::memcpy(block->pixels() + static_cast<size_t>(row) * static_cast<size_t>(width) * 4,
            source.pixels() + (static_cast<size_t>(y + row) * static_cast<size_t>(source.width()) + static_cast<size_t>(x)) * 4,
            static_cast<size_t>(width) * 4);
    block->markChanged();
    return block;
}

}

TexturePtr getCenterClippedTexture(Texture const& capture)
{
    int const w = capture.width();
    int const h = capture.height();
    float const a = static_cast<float>(w) / kDesignWidth;
    float const b = static_cast<float>(h) / kDesignHeight;
    if (a == b)
        return copyBlock(capture, 0, 0, w, h);
    // The smaller ratio marks the side that limits the crop, so the block never exceeds the
    // capture.
    if (a < b) {
        int const height = static_cast<int>(a * kDesignHeight);
        return copyBlock(capture, 0, (h - height) / 2, w, height);
    }
    // Truncating the margin and taking it off both sides keeps the block centred. For 1536 x 2048
    // the scaled width is 1151, c is 192 and the block is 1152 wide.
    int const c = (w - static_cast<int>(b * kDesignWidth)) / 2;
    return copyBlock(capture, c, 0, w - 2 * c, h);
}

TexturePtr ScaleTexture(Texture const& source, int tw, int th)
{
    auto scaled = std::make_shared<Texture>(tw, th);
    // Walks from the bottom row up. With th 960, the first row samples v = 1 and lands in row 959;
    // the last samples v = 1/960 and lands in row 0.
    for (int i = 0; i < tw * th; ++i) {
        int const x = i % tw;
        int const from_bottom = i / tw;
        float const u = static_cast<float>(x) / static_cast<float>(tw);
        float const v_up = static_cast<float>(from_bottom) / static_cast<float>(th);
        // The sampler's v runs the way the rows do, from the top.
        scaled->setPixel(x, th - 1 - from_bottom, source.getPixelBilinear(u, 1.0f - v_up));
    }
    scaled->markChanged();
    return scaled;
}

std::string galleryFileName(std::tm const& local)
{
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
        local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string("Qmere_img_") + stamp + "_.png";
}

}
