#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/Audio.h"

namespace qm {

// The sound of the device the game runs on, playing the sounds below `resource_root`; null where
// the build has no backend for it (the browser's, for now), with a log line.
std::unique_ptr<Audio> openDeviceAudio(std::filesystem::path const& resource_root);

}
