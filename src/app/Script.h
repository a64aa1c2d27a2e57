#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Input.h"

namespace qm {

enum class FlickDirection { Left, Right, Up, Down };

// One line of a play script.
struct ScriptStep {
    enum class Kind { Wait, Sleep, Await, Tap, Type, Flick, Screenshot, Dump, Input };
    Kind kind = Kind::Wait;
    int line = 0;
    long frames = 0;               // Wait
    long milliseconds = 0;         // Sleep: real time with no frame
    std::string target;            // Await, Tap, Type: object path; Screenshot, Dump: file
    std::string text;              // Type
    FlickDirection direction = FlickDirection::Left;
    InputEvent input;              // Input: what a hand or a key does, as the backend delivers it
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Steps, one a line; blank lines and lines starting with "#" are skipped.
std::variant<std::vector<ScriptStep>, ScriptError> parseScript(std::string_view text);

// What a script drives: the running game, in the window or headless. Each call returns an
// error message when the step cannot be done.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual std::optional<std::string> runFrames(long frames) = 0;
    virtual std::optional<std::string> tap(std::string const& path) = 0;
    // Why a player would not tap `path` yet: the tap could not be done now, or the object is not
    // fully shown (a fade over it still running); nothing when the player would.
    virtual std::optional<std::string> whyNotTappable(std::string const& path) = 0;
    virtual std::optional<std::string> type(std::string const& path, std::string const& text) = 0;
    virtual std::optional<std::string> flick(FlickDirection direction) = 0;
    virtual std::optional<std::string> screenshot(std::string const& file) = 0;
    virtual std::optional<std::string> dump(std::string const& file) = 0;
    // One raw input event delivered with one frame of its own.
    virtual std::optional<std::string> send(InputEvent const& event) = 0;
};

// Runs the steps in order and stops at the first that fails. An await step runs frames until its
// object takes taps and is fully shown, for at most `await_limit` of real time: how long loading
// takes depends on the machine, not on the frames a script counts.
std::optional<ScriptError> runScript(std::vector<ScriptStep> const& steps, ScriptHost& host,
                                     std::chrono::milliseconds await_limit = std::chrono::seconds(30));

}
