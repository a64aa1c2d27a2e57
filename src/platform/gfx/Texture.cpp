/*
 * Keeps a picture as one byte vector and converts between its bytes and float colours.
 * Single-pixel reads and writes share one guard: outside the picture or after a release, a read
 * gives transparent black and a write does nothing. The bilinear read is built on the single-pixel
 * one and so inherits that.
 */
#include "platform/gfx/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace qm {

namespace {

uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}

Texture::Texture(int width, int height)
    : width_(width)
    , height_(height)
{
    // Dividing keeps the test itself from overflowing int; it caps the picture at 2^28 pixels, and
    // a side of 0 is allowed.
    if (width < 0 || height < 0 || (width > 0 && height > (1 << 28) / width))
        throw std::invalid_argument("Texture: bad size " + std::to_string(width) + "x" + std::to_string(height));
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

void Texture::releasePixels()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    if (releasable_)
        std::vector<uint8_t>().swap(pixels_);
}

Color Texture::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty())
        return {0, 0, 0, 0};
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty())
        return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    ++version_;
}

Color Texture::getPixelBilinear(float u, float v) const
{
    // With a size of 0 the upper clamp bound below would be -1, under the lower one, which
    // std::clamp does not allow.
    if (width_ == 0 || height_ == 0)
        return {0, 0, 0, 0};
    // Pixel centres lie at (i + 0.5) / size; outside the outer centres the edge pixels repeat.
    float fx = std::clamp(u * static_cast<float>(width_) - 0.5f, 0.0f, static_cast<float>(width_ - 1));
    float fy = std::clamp(v * static_cast<float>(height_) - 0.5f, 0.0f, static_cast<float>(height_ - 1));
    // NaN passes through the clamp, and converting it to int is undefined.
    if (std::isnan(fx) || std::isnan(fy))
        return {0, 0, 0, 0};
    int x0 = static_cast<int>(fx);
    int y0 = static_cast<int>(fy);
    int x1 = std::min(x0 + 1, width_ - 1);
    int y1 = std::min(y0 + 1, height_ - 1);
    // For width 4 and u 0.5, fx is 1.5, so columns 1 and 2 are mixed half and half.
    float tx = fx - static_cast<float>(x0);
    float ty = fy - static_cast<float>(y0);
    auto lerp = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    Color top = lerp(getPixel(x0, y0), getPixel(x1, y0), tx);
    Color bottom = lerp(getPixel(x0, y1), getPixel(x1, y1), tx);
    return lerp(top, bottom, ty);
}

}
