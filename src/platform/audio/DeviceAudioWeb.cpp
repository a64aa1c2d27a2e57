#include "platform/audio/DeviceAudio.h"

#include "platform/base/Log.h"

namespace qm {

std::unique_ptr<Audio> openDeviceAudio(std::filesystem::path const&)
{
    log::info("Audio: the browser version has no mixer yet and plays silent");
    return nullptr;
}

}
