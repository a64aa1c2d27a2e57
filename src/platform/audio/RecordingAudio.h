#pragma once

#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace qm {

// The headless backend: plays nothing and notes what would have played, one line each:
// "music home 1.0", "sound tap", "voice x", "stop voice", "volumes 0.6 0.8 1.0 muted",
// "pause", "resume".
class RecordingAudio final : public Audio {
public:
    std::vector<std::string> const& played() const { return played_; }
    // The lines noted since the last call.
    std::vector<std::string> take();

protected:
    void startMusic(std::string const& track, double fade) override;
    void startSound(std::string const& effect) override;
    void startVoice(std::string const& clip) override;
    void haltVoice() override;
    void applyVolumes(AudioVolumes const& volumes) override;
    void applyPause(bool paused) override;

private:
    static constexpr size_t kLimit = 4096;
    void note(std::string line);

    std::vector<std::string> played_;
    size_t taken_ = 0;
};

}
