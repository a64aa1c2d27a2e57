#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/headless/Harness.h"
#include "platform/services/PreferenceFile.h"

namespace qm::testing {

// The game as the program starts it (the boot view, the splash, the title, the terms of a first
// start), headless, with a fresh player profile and its own embedded online database, played by
// taps, keys and flicks through the harness. Error lines of the log are kept.
class PlayedGame {
public:
    // `record`: what the player's store holds before the start (a returning player); empty for a
    // first start. `database`: the embedded online database's file, for devices that share one;
    // the run's own when empty.
    explicit PlayedGame(std::string const& name, PreferenceMap const& record = {}, std::filesystem::path const& database = {});
    ~PlayedGame();
    PlayedGame(PlayedGame const&) = delete;
    PlayedGame& operator=(PlayedGame const&) = delete;

    Harness& harness() { return harness_; }
    Engine& engine() { return harness_.engine(); }
    // The player's data folder.
    std::filesystem::path profile() const { return folder_ / "profile"; }
    // One frame as the program's loop runs it.
    void frame(int count = 1);
    // Why a player would not tap `path` now: it cannot take the tap, or it is not fully shown (a
    // fade over it still running: pop-ups take taps once they have faded in). Empty when it would.
    std::string whyNotReady(std::string const& path);
    // Frames until a player would tap `path` (whyNotReady), bounded by real time (the boot loader
    // is a thread); empty when it does, else why not.
    std::string untilTappable(std::string const& path);

    // The first start's terms of use accepted as a player does, once they have faded in; false
    // when they never came.
    bool acceptTerms();

    // What the player is looking at: the current screen, the pop-ups shown over it (top-most
    // last) and the story being read. "U20+KiyakuPopUp", "U4_3+U4_3_PopUpItem", "U2_3+reading".
    std::string screen();
    // What is wrong with the header over the screen shown bare (no story, pop-up, list or fade
    // over it): a screen that leaves by the header without the header's back (the home screen
    // without its title; screens with a back of their own are not asked), or the autosave button
    // over a screen other than the two pair screens where a finger can reach it.
    // Empty when nothing is, and while anything lies over the screen.
    std::string headerFault();
    // Error lines logged since the last call.
    std::vector<std::string> takeErrors();
    // What the game would have played.
    RecordingAudio& audio();

private:
    std::filesystem::path folder_;
    std::vector<std::string> errors_;
    int sink_ = 0;
    Harness harness_;
    std::optional<GameSession> game_;
};

// Why a finger cannot tap the object now (covered, inactive, off the screen...); empty when it can.
std::string whyNotTappable(Engine& engine, Object& object);

// The registered screens shown, the settings (shown over a screen) left out.
std::vector<std::string> shownScreens(Engine& engine);

// Every button, toggle and field a tap would reach now, by path.
std::vector<std::string> tappables(Engine& engine);

// What is wrong with what the screen shows now, one line each: a text key or an unfilled
// pattern shown instead of its text, a picture that names a file that is not there.
std::vector<std::string> visibleFaults(Engine& engine);

}
