/*
 * Scales a picture of four bytes per pixel by averaging one block of source pixels for each output
 * pixel; a size of zero or less gives null.
 */
#include "platform/novel/NovelThumbnail.h"

#include <algorithm>
#include <cstdint>

namespace qm {

TexturePtr makeThumbnail(Texture const& picture, int width, int height)
{
    if (width <= 0 || height <= 0 || picture.width() <= 0 || picture.height() <= 0)
        return nullptr;
    auto out = std::make_shared<Texture>(width, height);
    uint8_t const* src = picture.pixels();
    uint8_t* dst = out->pixels();
    int const sw = picture.width();
    int const sh = picture.height();
    for (int y = 0; y < height; ++y) {
        int const y0 = y * sh / height;
        // Integer bounds leave no gap between blocks: 5 rows into 2 give rows 0-1 and 2-4. The max
        // keeps at least one row when enlarging, so the divisor n is never 0.
        int const y1 = std::max(y0 + 1, (y + 1) * sh / height);
        for (int x = 0; x < width; ++x) {
            int const x0 = x * sw / width;
            int const x1 = std::max(x0 + 1, (x + 1) * sw / width);
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int yy = y0; yy < y1; ++yy) {
                uint8_t const* p = src + (static_cast<size_t>(yy) * sw + x0) * 4;
                for (int xx = x0; xx < x1; ++xx, p += 4)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
            }
            uint32_t const n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
            uint8_t* q = dst + (static_cast<size_t>(y) * width + x) * 4;
            // The division rounds down: a sum of 7 over 4 pixels gives 1.
            for (int c = 0; c < 4; ++c)
                q[c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
    out->markChanged();
    return out;
}

}
