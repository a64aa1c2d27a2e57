/*
 * Filters requests before a backend's hooks see them. State is stored before its hook runs, so a
 * hook can read music() or paused(). Effects and voice lines asked for while muted or paused are
 * dropped, not queued.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// NaN and infinity take the fallback; std::clamp would let NaN through.
float unit(float value, float fallback) { return std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : fallback; }

}

void AudioVolumes::clamp()
{
    AudioVolumes const defaults;
    music = unit(music, defaults.music);
    sound = unit(sound, defaults.sound);
    voice = unit(voice, defaults.voice);
}

void Audio::playMusic(std::string_view track, double fade)
{
    if (track == music_)
        return;
    music_ = track;
    startMusic(music_, std::max(0.0, fade));
}

void Audio::playSound(std::string_view effect)
{
    if (!volumes_.muted && !paused_ && !effect.empty())
        startSound(std::string(effect));
}

void Audio::playVoice(std::string_view clip)
{
    if (!volumes_.muted && !paused_ && !clip.empty())
        startVoice(std::string(clip));
}

void Audio::stopVoice()
{
    haltVoice();
}

void Audio::setVolumes(AudioVolumes volumes)
{
    // Clamped before comparing, so a music volume of 1.5 repeated counts as unchanged.
    volumes.clamp();
    if (volumes == volumes_)
        return;
    volumes_ = volumes;
    applyVolumes(volumes_);
}

void Audio::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    applyPause(paused_);
}

}
