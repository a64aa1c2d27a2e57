#pragma once

#include "platform/gfx/Texture.h"

namespace qm {

// A small copy of a screen capture for save lists: each pixel the average of the pixels it
// covers, so text and edges stay readable instead of aliasing.
TexturePtr makeThumbnail(Texture const& picture, int width, int height);

inline constexpr int kNovelThumbnailWidth = 144;
inline constexpr int kNovelThumbnailHeight = 256;

}
