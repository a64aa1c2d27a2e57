#include "platform/audio/DeviceAudio.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/audio/MixerAudio.h"

namespace qm {

std::unique_ptr<Audio> openDeviceAudio(std::filesystem::path const& resource_root)
{
    // The page's audio context starts suspended; page.js resumes it at the player's first touch.
    return std::make_unique<MixerAudio>(resource_root);
}

}

extern "C" {

// "<track> <seconds>": the track the game plays and how far into it the page's sound has got
// (-1.00 while none plays); "closed" without a device.
EMSCRIPTEN_KEEPALIVE char const* qm_audio()
{
    static std::string answer;
    qm::MixerAudio const* audio = qm::MixerAudio::openOne();
    if (!audio) {
        answer = "closed";
        return answer.c_str();
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", audio->musicPosition());
    answer = (audio->music().empty() ? std::string("(silence)") : audio->music()) + " " + seconds;
    return answer.c_str();
}

}
