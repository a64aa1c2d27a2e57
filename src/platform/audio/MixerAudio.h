#pragma once

#include <cstdint>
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
// ("Sound/Music/home.ogg"). Music streams from its file; effects are decoded once and kept. A
// track whose file is not there yet is looked for again while it is the one asked for.
// Without an audio device it logs one line and stays silent.
class MixerAudio final : public Audio {
public:
    explicit MixerAudio(std::filesystem::path resource_root);
    ~MixerAudio() override;
    MixerAudio(MixerAudio const&) = delete;
    MixerAudio& operator=(MixerAudio const&) = delete;

    bool open() const { return open_; }
    // The mixer that plays now (SDL_mixer has one device per program), or null.
    static MixerAudio const* openOne();
    // Seconds into the track playing, as the device has taken it (a device that takes no sound,
    // a browser page before its first touch, stays at the start); -1 while no track plays.
    double musicPosition() const;
    void update() override;

protected:
    void startMusic(std::string const& track, double fade) override;
    void startSound(std::string const& effect) override;
    void startVoice(std::string const& clip) override;
    void haltVoice() override;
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
    uint64_t look_again_at_ = 0;  // SDL ticks
    std::string next_track_;
    double next_fade_ = 0;
    std::map<std::string, Mix_Chunk*> effects_;
    Mix_Chunk* voice_ = nullptr;
    std::set<std::string> missing_;
};

}
