#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/audio/Audio.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace qm {

// The window's backend: SDL2_mixer playing Ogg Vorbis files below the resource root
// ("Sound/Music/home.ogg"). Music streams from its file; effects are decoded once and kept.
// Without an audio device it logs one line and stays silent.
class MixerAudio final : public Audio {
public:
    explicit MixerAudio(std::filesystem::path resource_root);
    ~MixerAudio() override;
    MixerAudio(MixerAudio const&) = delete;
    MixerAudio& operator=(MixerAudio const&) = delete;

    bool open() const { return open_; }
    void update() override;

protected:
    void startMusic(std::string const& track, double fade) override;
    void startSound(std::string const& effect) override;
    void startVoice(std::string const& clip) override;
    void applyVolumes(AudioVolumes const& volumes) override;
    void applyPause(bool paused) override;

private:
    // The file of a sound resource, or nullopt (logged once per name) when there is none.
    std::optional<std::filesystem::path> file(std::string const& name);
    Mix_Chunk* chunk(std::string const& name);
    void switchMusic();

    std::filesystem::path root_;
    bool open_ = false;
    _Mix_Music* music_ = nullptr;
    bool switching_ = false;
    std::string next_track_;
    double next_fade_ = 0;
    std::map<std::string, Mix_Chunk*> effects_;
    Mix_Chunk* voice_ = nullptr;
    std::set<std::string> missing_;
};

}
