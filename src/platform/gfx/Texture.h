#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace qm {

// A picture in main memory: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom.
// Backends upload it on first draw and again whenever `version` changes.
class Texture {
public:
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t version() const { return version_; }

    uint8_t* pixels() { return pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.data(); }

    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color c);
    // u, v in 0..1, sampled between the four nearest pixel centres. v runs the way rows do: 0 is
    // the top edge. Outside the outer pixel centres the edge pixels repeat.
    Color getPixelBilinear(float u, float v) const;

    // Call after writing pixels directly.
    void markChanged() { ++version_; }

private:
    int width_;
    int height_;
    uint32_t version_ = 1;
    std::vector<uint8_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

}
