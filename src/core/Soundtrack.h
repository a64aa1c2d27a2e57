#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qm {

class Audio;
class Engine;
class GameController;

// The music of what the player is looking at, and the sounds of what happens to them: each
// screen's track (home and title, shop, room, the pair's theme once a pair's stories are open), a story's
// own track where its book names one (in the novel player, or at the line the text reader
// shows), a fade at every change; a sound for every tap, for points
// spent and points received; everything held while the app is paused.
class Soundtrack {
public:
    static constexpr double kFade = 1.2;  // seconds from one track to the next

    Soundtrack(Engine& engine, Audio& audio);
    ~Soundtrack();
    Soundtrack(Soundtrack const&) = delete;
    Soundtrack& operator=(Soundtrack const&) = delete;

    // Once per frame, after the controller's.
    void follow(GameController const& game);

    // The track for what the game shows now; nullopt keeps the one playing.
    static std::optional<std::string> trackFor(GameController const& game);
    // The theme of pair 1 to 4; the home's track for any other number.
    static std::string pairTheme(int pair);

private:
    // The music of a story a screen shows as text, where one does.
    std::optional<std::string> readingMusic() const;

    Engine& engine_;
    Audio& audio_;
    uint64_t tap_listener_ = 0;
    uint64_t pause_listener_ = 0;
    std::optional<int64_t> points_;
};

}
