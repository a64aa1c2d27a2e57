/*
 * Builds the mixer backend, returned even when no device could open.
 */
#include "platform/audio/DeviceAudio.h"

#include "platform/audio/MixerAudio.h"

namespace qm {

std::unique_ptr<Audio> openDeviceAudio(std::filesystem::path const& resource_root)
{
    return std::make_unique<MixerAudio>(resource_root);
}

}
