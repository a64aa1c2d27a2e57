#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/Texture.h"

namespace qm {

// PNG and JPEG (and the other formats SDL2_image reads) into a straight-alpha RGBA texture.
// Works without any SDL subsystem started and from any thread. Null, with `error` set, when
// the bytes are not a picture.
TexturePtr decodeImage(std::span<uint8_t const> bytes, std::string* error = nullptr);
TexturePtr readImageFile(std::filesystem::path const& file, std::string* error = nullptr);

// The texture as PNG bytes (RGBA, 8 bits per channel).
std::optional<std::vector<uint8_t>> encodePng(Texture const& texture, std::string* error = nullptr);
// Encodes and replaces the file atomically.
bool writePngFile(Texture const& texture, std::filesystem::path const& file, std::string* error = nullptr);

}
