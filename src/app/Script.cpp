#include "app/Script.h"

#include <charconv>

namespace qm {

namespace {

std::string_view trimmed(std::string_view s)
{
    size_t const first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Splits off the first word; `rest` keeps what follows after the blanks.
std::string_view firstWord(std::string_view s, std::string_view& rest)
{
    size_t const end = s.find_first_of(" \t");
    std::string_view const word = s.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : s.substr(end);
    size_t const next = rest.find_first_not_of(" \t");
    rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next);
    return word;
}

std::optional<ScriptStep> parseLine(std::string_view line, std::string& error)
{
    std::string_view rest;
    std::string_view const command = firstWord(line, rest);
    ScriptStep step;
    auto needsOneWord = [&](std::string_view what) -> std::optional<std::string_view> {
        std::string_view after;
        std::string_view const word = firstWord(rest, after);
        if (word.empty() || !after.empty()) {
            error = std::string(command) + " needs " + std::string(what);
            return std::nullopt;
        }
        return word;
    };
    if (command == "wait") {
        auto const word = needsOneWord("a number of frames");
        if (!word)
            return std::nullopt;
        long frames = 0;
        auto const [end, code] = std::from_chars(word->data(), word->data() + word->size(), frames);
        if (code != std::errc{} || end != word->data() + word->size() || frames < 0 || frames > 100'000'000) {
            error = "wait needs a number of frames from 0, not \"" + std::string(*word) + "\"";
            return std::nullopt;
        }
        step.kind = ScriptStep::Kind::Wait;
        step.frames = frames;
    } else if (command == "tap" || command == "screenshot" || command == "dump") {
        auto const word = needsOneWord(command == "tap" ? "an object path" : "a file name");
        if (!word)
            return std::nullopt;
        step.kind = command == "tap"          ? ScriptStep::Kind::Tap
                    : command == "screenshot" ? ScriptStep::Kind::Screenshot
                                              : ScriptStep::Kind::Dump;
        step.target = std::string(*word);
    } else if (command == "type") {
        std::string_view text;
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
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        std::string error;
        std::optional<ScriptStep> step = parseLine(line, error);
        if (!step)
            return ScriptError{number, error};
        step->line = number;
        steps.push_back(std::move(*step));
    }
    return steps;
}

std::optional<ScriptError> runScript(std::vector<ScriptStep> const& steps, ScriptHost& host)
{
    for (ScriptStep const& step : steps) {
        std::optional<std::string> failure;
        switch (step.kind) {
        case ScriptStep::Kind::Wait: failure = host.runFrames(step.frames); break;
        case ScriptStep::Kind::Tap: failure = host.tap(step.target); break;
        case ScriptStep::Kind::Type: failure = host.type(step.target, step.text); break;
        case ScriptStep::Kind::Flick: failure = host.flick(step.direction); break;
        case ScriptStep::Kind::Screenshot: failure = host.screenshot(step.target); break;
        case ScriptStep::Kind::Dump: failure = host.dump(step.target); break;
        }
        if (failure)
            return ScriptError{step.line, *failure};
    }
    return std::nullopt;
}

}
