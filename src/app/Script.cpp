/*
 * Turns the text of a play script into steps and carries them out on a ScriptHost. parseScript()
 * cuts the text into lines, and parseLine() reads the command and passes pointer, key and wheel
 * lines to their own parsers. The first bad line ends parsing, and the caller gets its number and
 * no steps. runScript() performs the steps in order and stops at the first failure, reported with
 * the line number kept in the step. Parsers signal failure with an empty optional and fill
 * `error`; for the host's calls an empty optional means success.
 */
#include "app/Script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <thread>

#include "platform/base/FloatText.h"

namespace qm {

namespace {

std::string_view trimmed(std::string_view s)
{
    // The carriage return is in the set so that a script with CRLF line ends leaves none on its
    // last word.
    size_t const first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    // A non-blank character exists at this point, so the search from the end finds one too. For "
    // tap " the positions are 2 and 4, which gives a length of 3.
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Splits off the first word; `rest` keeps what follows after the blanks.
std::string_view firstWord(std::string_view s, std::string_view& rest)
{
    // "type a/b  hello there" gives "type" and leaves "a/b  hello there"; a second call gives
    // "a/b" and leaves "hello there". Blanks further inside the rest stay as they are, which the
    // text of a type step relies on. If `s` starts with a blank, the word is empty.
    size_t const end = s.find_first_of(" \t");
    std::string_view const word = s.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    size_t const next = rest.find_first_not_of(" \t");
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next);
    return word;
}

// The words of `s`, split at blanks.
std::vector<std::string_view> words(std::string_view s)
{
    std::vector<std::string_view> out;
    while (!s.empty()) {
        std::string_view rest;
        std::string_view const word = firstWord(s, rest);
        // Only a blank at the very start of `s` makes an empty word, since firstWord() strips the
        // blanks ahead of each later one.
        if (!word.empty())
            out.push_back(word);
        s = rest;
    }
    return out;
}

std::optional<float> number(std::string_view word)
{
    std::optional<float> const value = floatFromText(word);
    // Infinity and NaN are refused along with text that is no number, so positions and wheel turns
    // are finite.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::string lowered(std::string_view word)
{
    std::string out(word);
    // tolower() is defined only for unsigned char values and EOF; a negative char from non-ASCII
    // text would be undefined behaviour.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// "pointer down|move|up|cancel X Y [ID]"
std::optional<ScriptStep> parsePointer(std::string_view rest, std::string& error)
{
    constexpr char const* kUsage = "pointer needs down, move, up or cancel, then X Y in canvas units and an optional finger id";
    std::vector<std::string_view> const parts = words(rest);
    // The parts are the action, X, Y and perhaps the finger id. After this check indexes 0 to 2
    // are valid, and index 3 only when there are four.
    if (parts.size() < 3 || parts.size() > 4) {
        error = kUsage;
        return std::nullopt;
    }
    PointerEvent event;
    // The action must be in lower case, whereas parseKey() lowers its word before comparing.
    if (parts[0] == "down")
        event.kind = PointerEvent::Kind::Down;
    else if (parts[0] == "move")
        event.kind = PointerEvent::Kind::Move;
    else if (parts[0] == "up")
        event.kind = PointerEvent::Kind::Up;
    else if (parts[0] == "cancel")
        event.kind = PointerEvent::Kind::Cancel;
    else {
        error = kUsage;
        return std::nullopt;
    }
    auto const x = number(parts[1]);
    auto const y = number(parts[2]);
    if (!x || !y) {
        error = "pointer needs X Y in canvas units, not \"" + std::string(parts[1]) + " " + std::string(parts[2]) + "\"";
        return std::nullopt;
    }
    event.position = {*x, *y};
    // Without a fourth word the event keeps the default id of PointerEvent.
    if (parts.size() == 4) {
        int64_t id = 0;
        auto const [end, code] = std::from_chars(parts[3].data(), parts[3].data() + parts[3].size(), id);
        // from_chars() stops at the first character it cannot use, so comparing `end` is what
        // refuses "2x"; `code` catches words without digits and ids too large for 64 bits.
        if (code != std::errc{} || end != parts[3].data() + parts[3].size() || id < 0) {
            error = "pointer needs a finger id from 0, not \"" + std::string(parts[3]) + "\"";
            return std::nullopt;
        }
        event.pointer_id = id;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Input;
    step.input = event;
    return step;
}

// "key NAME": the keys a player has on a desktop or a phone; the phone's back key is Escape.
std::optional<ScriptStep> parseKey(std::string_view word, std::string& error)
{
    struct Name {
        std::string_view name;
        Key key;
    };
    static constexpr std::array kNames{Name{"escape", Key::Escape}, Name{"back", Key::Escape},
        Name{"return", Key::Enter}, Name{"enter", Key::Enter}, Name{"space", Key::Space},
        Name{"backspace", Key::Backspace}, Name{"left", Key::Left}, Name{"right", Key::Right}, Name{"up", Key::Up},
        Name{"down", Key::Down}};
    // The table holds lower-case names, so "Escape" and "ESCAPE" both find their entry.
    std::string const name = lowered(word);
    for (Name const& known : kNames) {
        if (known.name == name) {
            ScriptStep step;
            step.kind = ScriptStep::Kind::Input;
            step.input = KeyEvent{known.key};
            return step;
        }
    }
    error = "key needs Escape, Back, Return, Space, Backspace, Left, Right, Up or Down, not \"" + std::string(word) + "\"";
    return std::nullopt;
}

// "wheel DY [X Y]": notches away from the player (scrolling up), over the canvas's middle unless
// a position is given.
std::optional<ScriptStep> parseWheel(std::string_view rest, std::string& error)
{
    std::vector<std::string_view> const parts = words(rest);
    // A line with no arguments leaves `parts` empty, so the first part is read only when there is
    // one.
    std::optional<float> const dy = parts.empty() ? std::nullopt : number(parts[0]);
    std::optional<float> x = kCanvasWidth / 2;
    std::optional<float> y = kCanvasHeight / 2;
    if (parts.size() == 3) {
        x = number(parts[1]);
        y = number(parts[2]);
    }
    // The count is checked as well as the values: "wheel 1 300" leaves X and Y at the middle of
    // the canvas and would otherwise pass with its 300 ignored.
    if (!dy || !x || !y || (parts.size() != 1 && parts.size() != 3)) {
        error = "wheel needs the notches turned (away from the player above 0), then an optional X Y";
        return std::nullopt;
    }
    ScriptStep step;
    step.kind = ScriptStep::Kind::Input;
    // The second pair is the turn, with 0 for the sideways part.
    step.input = WheelEvent{{*x, *y}, {0, *dy}};
    return step;
}

std::optional<ScriptStep> parseLine(std::string_view line, std::string& error)
{
    std::string_view rest;
    std::string_view const command = firstWord(line, rest);
    ScriptStep step;
    // Fetches the single argument of a command and sets `error` when there is none or more than
    // one. Object paths and file names read this way therefore cannot contain blanks.
    auto needsOneWord = [&](std::string_view what) -> std::optional<std::string_view> {
        std::string_view after;
        std::string_view const word = firstWord(rest, after);
        if (word.empty() || !after.empty()) {
            error = std::string(command) + " needs " + std::string(what);
            return std::nullopt;
        }
        return word;
    };
    if (command == "wait" || command == "sleep") {
        bool const frames = command == "wait";
        auto const word = needsOneWord(frames ? "a number of frames" : "a number of milliseconds");
        if (!word)
            return std::nullopt;
        long count = 0;
        auto const [end, code] = std::from_chars(word->data(), word->data() + word->size(), count);
        // One ceiling serves both units: 100,000,000 is still accepted, which for a sleep is
        // 100,000 seconds. Signs below zero, trailing characters and overflow are refused too.
        if (code != std::errc{} || end != word->data() + word->size() || count < 0 || count > 100'000'000) {
            error = std::string(command) + (frames ? " needs a number of frames" : " needs a number of milliseconds")
                + " from 0, not \"" + std::string(*word) + "\"";
            return std::nullopt;
        }
        step.kind = frames ? ScriptStep::Kind::Wait : ScriptStep::Kind::Sleep;
        (frames ? step.frames : step.milliseconds) = count;
    } else if (command == "tap" || command == "await" || command == "screenshot" || command == "dump") {
        bool const on_object = command == "tap" || command == "await";
        auto const word = needsOneWord(on_object ? "an object path" : "a file name");
        if (!word)
            return std::nullopt;
        step.kind = command == "tap"          ? ScriptStep::Kind::Tap
                    : command == "await"      ? ScriptStep::Kind::Await
                    : command == "screenshot" ? ScriptStep::Kind::Screenshot
                                              : ScriptStep::Kind::Dump;
        // The step takes its own copy, because the word is only a view into the script's text.
        step.target = std::string(*word);
    } else if (command == "type") {
        std::string_view text;
        // Everything after the path is the text, inner blanks included. It may be empty: "type
        // a/b" alone is a valid step with an empty text.
        std::string_view const path = firstWord(rest, text);
        if (path.empty()) {
            error = "type needs an object path and the text";
            return std::nullopt;
        }
        step.kind = ScriptStep::Kind::Type;
        step.target = std::string(path);
        step.text = std::string(text);
    } else if (command == "flick") {
        auto const word = needsOneWord("left, right, up or down");
        if (!word)
            return std::nullopt;
        step.kind = ScriptStep::Kind::Flick;
        if (*word == "left")
            step.direction = FlickDirection::Left;
        else if (*word == "right")
            step.direction = FlickDirection::Right;
        else if (*word == "up")
            step.direction = FlickDirection::Up;
        else if (*word == "down")
            step.direction = FlickDirection::Down;
        else {
            error = "flick needs left, right, up or down, not \"" + std::string(*word) + "\"";
            return std::nullopt;
        }
    } else if (command == "pointer") {
        // These parsers build a whole step themselves, so the one started above is dropped.
        return parsePointer(rest, error);
    } else if (command == "key") {
        auto const word = needsOneWord("a key name");
        if (!word)
            return std::nullopt;
        return parseKey(*word, error);
    } else if (command == "wheel") {
        return parseWheel(rest, error);
    } else {
        error = "unknown step \"" + std::string(command) + "\"";
        return std::nullopt;
    }
    return step;
}

}

std::variant<std::vector<ScriptStep>, ScriptError> parseScript(std::string_view text)
{
    std::vector<ScriptStep> steps;
    int number = 0;
    while (!text.empty()) {
        size_t const end = text.find('\n');
        std::string_view const line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the numbers start at 1 and match
        // the lines of the script as written.
        ++number;
        // "#" starts a comment only at the front of a line; in "type a/b #1" it belongs to the
        // text.
        if (line.empty() || line.front() == '#')
            continue;
        std::string error;
        std::optional<ScriptStep> step = parseLine(line, error);
        if (!step)
            return ScriptError{number, error};
        // parseLine() does not know where its line stands, so the number is added here for
        // runScript() to report.
        step->line = number;
        steps.push_back(std::move(*step));
    }
    return steps;
}

namespace {

// Alternates between asking the host about the object and running one frame, until there is no
// objection, the time is up or a frame fails. The host's latest reason goes into the message.
std::optional<std::string> awaitTappable(ScriptHost& host, std::string const& path, std::chrono::milliseconds limit)
{
    // The steady clock does not jump when the system's time is set, so the limit is real elapsed
    // time however fast the frames come.
    auto const give_up = std::chrono::steady_clock::now() + limit;
    for (int frames = 0;; ++frames) {
        // Asking comes before the look at the clock, so an object that is already tappable costs
        // no frame, and even a limit of zero gets one look.
        std::optional<std::string> why = host.whyNotTappable(path);
        if (!why)
            return std::nullopt;
        // The division drops fractions: a limit of 2500 ms is reported as 2 s.
        if (std::chrono::steady_clock::now() >= give_up)
            return "still not there after " + std::to_string(limit.count() / 1000) + " s: " + *why;
        if (auto problem = host.runFrames(1))
            return problem;
        // Frames without a window come as fast as the machine can make them: past the frames
        // of a fade, let the loading threads have the processor.
        if (frames > 120)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}

std::optional<ScriptError> runScript(std::vector<ScriptStep> const& steps, ScriptHost& host,
                                     std::chrono::milliseconds await_limit)
{
    for (ScriptStep const& step : steps) {
        // Fresh for each step. A sleep never sets it, so that step cannot fail.
        std::optional<std::string> failure;
        switch (step.kind) {
        case ScriptStep::Kind::Wait: failure = host.runFrames(step.frames); break;
        // Frames of a script come as fast as the machine makes them; real time for the game's own
        // threads (a request, a password's hash) passes here without the game counting it.
        case ScriptStep::Kind::Sleep: std::this_thread::sleep_for(std::chrono::milliseconds(step.milliseconds)); break;
        // The limit counts anew for each await and does not cover the script as a whole.
        case ScriptStep::Kind::Await: failure = awaitTappable(host, step.target, await_limit); break;
        case ScriptStep::Kind::Tap: failure = host.tap(step.target); break;
        case ScriptStep::Kind::Type: failure = host.type(step.target, step.text); break;
        case ScriptStep::Kind::Flick: failure = host.flick(step.direction); break;
        case ScriptStep::Kind::Screenshot: failure = host.screenshot(step.target); break;
        case ScriptStep::Kind::Dump: failure = host.dump(step.target); break;
        case ScriptStep::Kind::Input: failure = host.send(step.input); break;
        }
        // Later steps build on what this one should have brought about, so none of them is tried.
        if (failure)
            return ScriptError{step.line, *failure};
    }
    return std::nullopt;
}

}
