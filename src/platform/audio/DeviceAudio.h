#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/Audio.h"

namespace qm {

// The sound of the device the game runs on (the window's or the page's), playing the sounds below
// `resource_root`.
std::unique_ptr<Audio> openDeviceAudio(std::filesystem::path const& resource_root);

}
