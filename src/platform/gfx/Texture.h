#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace qm {

// A picture in main memory: 8-bit RGBA, straight (not premultiplied) alpha, rows top to bottom.
// Backends upload it on first draw and again whenever `version` changes. A picture that nobody
// writes again (a decoded resource) may let a backend drop its main-memory copy once uploaded,
// so that it is held once: after `releasePixels` the size stays, the pixels are gone.
class Texture {
public:
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    uint32_t version() const { return version_; }

    uint8_t* pixels() { return pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.data(); }
    // Width x height x 4, whether or not the pixels are still in main memory.
    size_t byteSize() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4; }

    bool hasPixels() const { return !pixels_.empty() || byteSize() == 0; }
    void allowPixelRelease() { releasable_ = true; }
    bool pixelsReleasable() const { return releasable_; }
    // Frees the main-memory copy of a releasable picture; reading pixels afterwards gives
    // transparent black.
    void releasePixels();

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
    bool releasable_ = false;
    std::vector<uint8_t> pixels_;
};

using TexturePtr = std::shared_ptr<Texture>;

}
