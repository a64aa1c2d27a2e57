#pragma once

#include <string>
#include <string_view>

namespace qm {

// How loud each channel plays, 0 to 1, and the mute over all of them.
struct AudioVolumes {
    float music = 0.6f;
    float sound = 0.8f;
    float voice = 1.0f;
    bool muted = false;

    // Out-of-range values are brought back into range.
    void clamp();
    friend bool operator==(AudioVolumes const&, AudioVolumes const&) = default;
};

// The game's sound: one music track at a time, looped, faded out and the next faded in on every
// change; sound effects, several at once; and a voice channel for the books. A track "home" is the
// resource "Sound/Music/home", an effect "tap" is "Sound/Effect/tap", a voice "x" is
// "Sound/Voice/x".
//
// This class keeps what was asked (the track, the volumes, the pause); a backend plays it. A
// backend that cannot play (no audio device) stays silent and the game goes on.
class Audio {
public:
    virtual ~Audio() = default;

    // Fades the playing track out and `track` in over `fade` seconds, looped; an empty track is
    // silence. The track already playing goes on untouched.
    void playMusic(std::string_view track, double fade);
    std::string const& music() const { return music_; }
    // Nothing plays while muted or paused.
    void playSound(std::string_view effect);
    // A voice line replaces the one playing.
    void playVoice(std::string_view clip);
    // The voice line playing, if any, ends.
    void stopVoice();
    void setVolumes(AudioVolumes volumes);
    AudioVolumes const& volumes() const { return volumes_; }
    // The app went to the background (or the window lost its focus): everything stops where it
    // is, and goes on from there when it comes back.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Once per frame on the main thread: a backend finishes its fades there.
    virtual void update() {}

protected:
    virtual void startMusic(std::string const& track, double fade) = 0;
    virtual void startSound(std::string const& effect) = 0;
    virtual void startVoice(std::string const& clip) = 0;
    virtual void haltVoice() = 0;
    virtual void applyVolumes(AudioVolumes const& volumes) = 0;
    virtual void applyPause(bool paused) = 0;

private:
    std::string music_;
    AudioVolumes volumes_;
    bool paused_ = false;
};

}
