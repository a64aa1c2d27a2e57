#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/Script.h"
#include "PlayedGame.h"

namespace qm::testing {

// Plays tour scripts on a PlayedGame and watches the player's way through it:
// - a tap, and an `await`, run frames (bounded by real time) until their target takes taps and
//   has faded in, as a player waits; the scripts wait for nothing else;
// - a `screenshot` names the screen being looked at, once it stands still: what it shows is
//   checked (visibleFaults), and the picture goes into the folder under the round's prefix
//   ("ja-home.png");
// - the back key, and a tap on a button named Back (or Close, over a pop-up), must leave the
//   screen it was pressed on (within kStepLimit); the screen left is noted as
//   left by its way back.
class TourHost : public ScriptHost {
public:
    TourHost(PlayedGame& game, std::filesystem::path shots) : game_(game), shots_(std::move(shots)) {}

    void setPrefix(std::string prefix) { prefix_ = std::move(prefix); }
    // Off: screenshot steps check what the screen shows but write no picture.
    void keepPictures(bool keep) { keep_pictures_ = keep; }
    // Runs the script; its first failing step as "file:line: message", empty when all went.
    std::string play(std::filesystem::path const& script);

    // Every screen pictured ("ja U4_3+U4_3_PopUpItem"), and whether it was left by its way back.
    std::map<std::string, bool> const& screens() const { return screens_; }
    // What the pictured screens showed wrong, and screens not left by their way back.
    std::vector<std::string> const& problems() const { return problems_; }

    std::optional<std::string> runFrames(long frames) override;
    std::optional<std::string> tap(std::string const& path) override;
    std::optional<std::string> whyNotTappable(std::string const& path) override;
    std::optional<std::string> type(std::string const& path, std::string const& text) override;
    std::optional<std::string> flick(FlickDirection direction) override;
    std::optional<std::string> screenshot(std::string const& file) override;
    std::optional<std::string> dump(std::string const& file) override;
    std::optional<std::string> send(InputEvent const& event) override;

private:
    // The real time a way back waits at most for the screen to leave.
    static constexpr std::chrono::seconds kStepLimit{10};
    // A screen stands still when kStillFrames in a row (a quarter of a second) draw the same; a
    // picture waits for that at most kSettleFrames (4 s).
    static constexpr int kStillFrames = 15;
    static constexpr int kSettleFrames = 240;

    std::optional<std::string> mustLeave(std::string const& before, std::string const& how);

    PlayedGame& game_;
    std::filesystem::path shots_;
    std::string prefix_;
    bool keep_pictures_ = true;
    std::map<std::string, bool> screens_;
    std::vector<std::string> problems_;
};

}
