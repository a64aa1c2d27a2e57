/*
 * Plays the game's sound through SDL_mixer; without an open device the calls do nothing. A music
 * change may span several frames: startMusic records the wanted track and ends the old one, then
 * switchMusic, tried at once, from update() and on resuming, loads the new one when nothing plays
 * any more. Effects stay in effects_ for the object's life, while the single voice chunk is
 * replaced by each new clip.
 */
#include "platform/audio/MixerAudio.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/base/Log.h"
#include "platform/media/Resources.h"

namespace qm {

namespace {

// Channel 0 is the voice's; effects take any of the others.
constexpr int kVoiceChannel = 0;
// One voice channel and eight for effects.
constexpr int kChannels = 9;
// How often a track whose file is not there yet is looked for again.
constexpr Uint64 kLookAgainMilliseconds = 500;

// Adding 0.5 rounds to the nearest step: 0.6 of 128 is 76.8 and gives 77.
int mixerVolume(float volume, bool muted) { return muted ? 0 : static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }

int milliseconds(double seconds) { return static_cast<int>(seconds * 1000 + 0.5); }

MixerAudio* g_open = nullptr;

#ifndef __EMSCRIPTEN__
// ALSA writes every step of a failed device search to stderr; the one line that matters is ours.
void quietAlsa(char const*, int, char const*, int, char const*, ...) {}

void silenceAlsa()
{
    using Handler = void (*)(char const*, int, char const*, int, char const*, ...);
    // RTLD_NOLOAD finds the library only if it is already loaded; the second call loads it.
    // Without the library or the symbol, ALSA's messages stay as they are.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!alsa)
        alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(quietAlsa);
}
#else
// The browser's sound has no ALSA behind it.
void silenceAlsa() {}
#endif

}

MixerAudio::MixerAudio(std::filesystem::path resource_root) : root_(std::move(resource_root))
{
    // Must come before SDL starts its device search, which is what makes ALSA write.
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::info(std::string("Audio: no sound system (") + SDL_GetError() + "); the game goes on silent");
        return;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log::info(std::string("Audio: no audio device (") + Mix_GetError() + "); the game goes on silent");
        // Undone here because the destructor returns early while open_ is false.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    g_open = this;
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the choice when an effect asks for any free channel with -1.
    Mix_ReserveChannels(1);
    applyVolumes(volumes());
}

MixerAudio::~MixerAudio()
{
    if (!open_)
        return;
    g_open = nullptr;
    // Playback stops before the music and chunks it reads are freed, and those are freed before
    // the device closes.
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_)
        Mix_FreeMusic(music_);
    for (auto const& [name, effect] : effects_)
        Mix_FreeChunk(effect);
    if (voice_)
        Mix_FreeChunk(voice_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::filesystem::path> MixerAudio::file(std::string const& name)
{
    std::string const path = "Sound/" + name;
    if (isSafeResourcePath(path)) {
        auto const found = root_ / (path + ".ogg");
        std::error_code error;
        if (std::filesystem::is_regular_file(found, error))
            return found;
    }
    // insert reports true only for a new name, so a track looked for twice a second logs one line.
    if (missing_.insert(name).second)
        log::warning("Audio: no sound \"" + name + "\" (" + path + ".ogg below " + root_.string() + ")");
    return std::nullopt;
}

Mix_Chunk* MixerAudio::chunk(std::string const& name)
{
    if (auto it = effects_.find(name); it != effects_.end())
        return it->second;
    Mix_Chunk* loaded = nullptr;
    if (auto path = file(name)) {
        loaded = Mix_LoadWAV(path->c_str());
        if (!loaded)
            log::warning("Audio: " + path->string() + " cannot be played: " + Mix_GetError());
    }
    // A sound that cannot be played is not asked for again.
    effects_.emplace(name, loaded);
    return loaded;
}

void MixerAudio::startMusic(std::string const& track, double fade)
{
    if (!open_)
        return;
    next_track_ = track;
    next_fade_ = fade;
    switching_ = true;
    // Zero lets a new request be tried at once instead of waiting out the previous track's retry
    // delay.
    look_again_at_ = 0;
    // Half the fade takes the old track out, half brings the new one in.
    if (Mix_PlayingMusic() && !paused() && fade > 0)
        Mix_FadeOutMusic(milliseconds(fade / 2));
    else
        Mix_HaltMusic();
    // Starts the track now if the old one was halted. During a fade-out this returns without
    // effect and update() completes the switch: a fade of 1.0 takes 500 ms out, then 500 ms in.
    switchMusic();
}

void MixerAudio::switchMusic()
{
    // Music that is fading out still counts as playing, so the old track is not freed until its
    // fade has ended.
    if (!switching_ || paused() || Mix_PlayingMusic() || SDL_GetTicks64() < look_again_at_)
        return;
    // Cleared first, so silence or a file that cannot be decoded ends the switch; only a missing
    // file sets it again.
    switching_ = false;
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (next_track_.empty())
        return;
    auto const path = file("Music/" + next_track_);
    if (!path) {
        // The page's music comes after its first touch: a track asked for before it arrives
        // plays once it is there.
        switching_ = true;
        look_again_at_ = SDL_GetTicks64() + kLookAgainMilliseconds;
        return;
    }
    music_ = Mix_LoadMUS(path->c_str());
    if (!music_) {
        log::warning("Audio: " + path->string() + " cannot be played: " + Mix_GetError());
        return;
    }
    // -1 loops the track without end.
    Mix_FadeInMusic(music_, -1, milliseconds(next_fade_ / 2));
}

void MixerAudio::update()
{
    if (open_)
        switchMusic();
}

void MixerAudio::startSound(std::string const& effect)
{
    if (!open_)
        return;
    // With all eight effect channels busy the new effect is not played.
    if (Mix_Chunk* sound = chunk("Effect/" + effect))
        Mix_PlayChannel(-1, sound, 0);
}

void MixerAudio::startVoice(std::string const& clip)
{
    if (!open_)
        return;
    // The old line stops before its chunk is freed, and voice_ is cleared so that a missing file
    // leaves no pointer to freed memory.
    Mix_HaltChannel(kVoiceChannel);
    if (voice_)
        Mix_FreeChunk(voice_);
    voice_ = nullptr;
    auto const path = file("Voice/" + clip);
    if (!path)
        return;
    voice_ = Mix_LoadWAV(path->c_str());
    if (voice_)
        Mix_PlayChannel(kVoiceChannel, voice_, 0);
}

void MixerAudio::haltVoice()
{
    if (open_)
        Mix_HaltChannel(kVoiceChannel);
}

void MixerAudio::applyVolumes(AudioVolumes const& volumes)
{
    if (!open_)
        return;
    Mix_VolumeMusic(mixerVolume(volumes.music, volumes.muted));
    // -1 sets every channel, the voice's included, so the voice volume has to be set after it.
    Mix_Volume(-1, mixerVolume(volumes.sound, volumes.muted));
    Mix_Volume(kVoiceChannel, mixerVolume(volumes.voice, volumes.muted));
}

void MixerAudio::applyPause(bool paused)
{
    if (!open_)
        return;
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
        // A track asked for during the pause starts here. setPaused has already cleared paused(),
        // which switchMusic checks.
        switchMusic();
    }
}

MixerAudio const* MixerAudio::openOne() { return g_open; }

double MixerAudio::musicPosition() const
{
    if (!open_ || !music_ || !Mix_PlayingMusic() || Mix_PausedMusic())
        return -1;
    return Mix_GetMusicPosition(music_);
}

}
