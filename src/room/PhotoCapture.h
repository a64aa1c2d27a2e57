#pragma once

#include "platform/gfx/Texture.h"

#include <ctime>
#include <string>

namespace qm::Util {

// The room's photos: a capture of the screen cropped to the design aspect 750 : 1334 and kept
// at 540 x 960.
inline constexpr int kPhotoWidth = 540;
inline constexpr int kPhotoHeight = 960;

// The centred block of the capture in the design aspect: the full width of a screen taller
// than the design (1080 x 2400 gives 1080 x 1920 from y 240), the full height of a wider one
// (1536 x 2048 gives 1152 x 2048 from x 192). A capture in the design aspect comes back as a
// copy of itself.
TexturePtr getCenterClippedTexture(Texture const& capture);

// The source resampled to tw x th: each pixel is the source sampled bilinearly at the pixel's
// lower-left corner.
TexturePtr ScaleTexture(Texture const& source, int tw, int th);

// The gallery's file name for a photo taken at that local time: "Qmere_img_{0}_.png" with the
// date and time written in full, each part zero-padded (2024-03-05 09:07:02 gives
// "Qmere_img_20240305090702_.png"), so that two moments never give one name.
std::string galleryFileName(std::tm const& local);

}
