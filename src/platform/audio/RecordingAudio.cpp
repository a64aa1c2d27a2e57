/*
 * Turns each backend hook into one line of text appended to played_. Requests that Audio filters
 * out, such as a repeated track, leave no line. taken_ is the index of the first line that take()
 * has not returned yet, so it has to move whenever old lines are erased.
 */
#include "platform/audio/RecordingAudio.h"

#include <cstdio>

namespace qm {

namespace {

std::string decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}

std::vector<std::string> RecordingAudio::take()
{
    std::vector<std::string> lines(played_.begin() + static_cast<std::ptrdiff_t>(taken_), played_.end());
    taken_ = played_.size();
    return lines;
}

void RecordingAudio::note(std::string line)
{
    // A long headless run keeps the newest lines only.
    if (played_.size() >= kLimit) {
        size_t const dropped = kLimit / 2;
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(dropped));
        // The index follows the erased half: with 2048 lines dropped, 3000 becomes 952. An index
        // of 1000 becomes 0, and the 1048 untaken lines among those erased are never returned by
        // take().
        taken_ = taken_ > dropped ? taken_ - dropped : 0;
    }
    played_.push_back(std::move(line));
}

void RecordingAudio::startMusic(std::string const& track, double fade)
{
    note("music " + (track.empty() ? std::string("(silence)") : track) + " " + decimal(fade));
}

void RecordingAudio::startSound(std::string const& effect) { note("sound " + effect); }

void RecordingAudio::startVoice(std::string const& clip) { note("voice " + clip); }

void RecordingAudio::haltVoice() { note("stop voice"); }

void RecordingAudio::applyVolumes(AudioVolumes const& volumes)
{
    note("volumes " + decimal(volumes.music) + " " + decimal(volumes.sound) + " " + decimal(volumes.voice)
        + (volumes.muted ? " muted" : ""));
}

void RecordingAudio::applyPause(bool paused) { note(paused ? "pause" : "resume"); }

}
