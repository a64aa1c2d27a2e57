/*
 * Plays a parsed tour script on a PlayedGame: play() hands the steps to runScript with this object
 * as the host, and an override answers with the reason of a failure, or with no value when the
 * step went well. screenshot() enters the current screen in screens_ as not yet left, and
 * mustLeave() later turns that entry true when the way back works. Both build the key from prefix_
 * and the screen, so the prefix has to stay the same between the two.
 */
#include "TourHost.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/AppLoop.h"
#include "app/Flick.h"

namespace qm::testing {

std::string TourHost::play(std::filesystem::path const& script)
{
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    // The test is on the file stream: an empty file fails only the insertion into `text`, and so
    // goes on as an empty script.
    if (!in)
        return "cannot read " + script.string();
    auto parsed = parseScript(text.str());
    if (auto const* error = std::get_if<ScriptError>(&parsed))
        return script.filename().string() + ":" + std::to_string(error->line) + ": " + error->message;
    auto steps = std::get<std::vector<ScriptStep>>(parsed);
    // QM_TOUR_TRACE=1 says where each step is taken, for whoever extends the tour.
    if (char const* trace = std::getenv("QM_TOUR_TRACE"); trace && *trace == '1') {
        // Steps run one by one here, so that the screen can be printed after each.
        for (ScriptStep const& step : steps) {
            if (auto failure = runScript({step}, *this))
                return script.filename().string() + ":" + std::to_string(step.line) + ": " + failure->message;
            std::cerr << script.filename().string() << ":" << step.line << " -> " << game_.screen() << "\n";
        }
        return "";
    }
    if (auto failure = runScript(steps, *this))
        return script.filename().string() + ":" + std::to_string(failure->line) + ": " + failure->message
            + " (on " + game_.screen() + ")";
    return "";
}

std::optional<std::string> TourHost::runFrames(long frames)
{
    game_.frame(static_cast<int>(frames));
    return std::nullopt;
}

std::optional<std::string> TourHost::mustLeave(std::string const& before, std::string const& how)
{
    // The screen is compared before each frame, so a change already made by the tap's or key's own
    // frame counts at once.
    for (int frame = 0; frame < 90; ++frame) {
        if (game_.screen() != before) {
            // find() rather than operator[], so that a screen never pictured gets no entry by
            // being left.
            if (auto seen = screens_.find(prefix_ + " " + before); seen != screens_.end())
                seen->second = true;
            return std::nullopt;
        }
        game_.frame();
    }
    return how + " does not leave " + before;
}

std::optional<std::string> TourHost::whyNotTappable(std::string const& path)
{
    Object* const object = game_.engine().find(path);
    std::string why = object ? testing::whyNotTappable(game_.engine(), *object) : "no object at " + path;
    if (why.empty())
        return std::nullopt;
    return why;
}

std::optional<std::string> TourHost::tap(std::string const& path)
{
    if (std::string why = game_.untilTappable(path); !why.empty())
        return why;
    // Taken after the wait, since the screen may still change while untilTappable runs frames.
    std::string const before = game_.screen();
    try {
        game_.harness().tap(path);
    } catch (HarnessError const& e) {
        return e.what();
    }
    // A pop-up's close button closes it; a panel's own (a slide-in list's) is no way back.
    std::string const name = path.substr(path.rfind('/') + 1);
    if (name == "Back" || (name == "Close" && before.find('+') != std::string::npos))
        return mustLeave(before, "the tap on " + path);
    return std::nullopt;
}

std::optional<std::string> TourHost::type(std::string const& path, std::string const& text)
{
    if (std::string why = game_.untilTappable(path); !why.empty())
        return why;
    try {
        game_.harness().type(path, text);
    } catch (std::exception const& e) {
        return e.what();
    }
    return std::nullopt;
}

std::optional<std::string> TourHost::flick(FlickDirection direction)
{
    // One frame per event, so the game sees the finger move over several frames instead of all at
    // once.
    for (PointerEvent const& event : flickGesture(direction, 0)) {
        game_.harness().send(event);
        game_.frame();
    }
    return std::nullopt;
}

std::optional<std::string> TourHost::send(InputEvent const& event)
{
    std::string const before = game_.screen();
    game_.harness().send(event);
    game_.frame();
    if (auto const* key = std::get_if<KeyEvent>(&event); key && key->key == Key::Escape)
        return mustLeave(before, "the back key");
    return std::nullopt;
}

std::optional<std::string> TourHost::screenshot(std::string const& file)
{
    std::string const screen = game_.screen();
    std::string const picture = prefix_ + "-" + file;
    // Faults are collected and do not fail the step, so the script plays on past them.
    for (std::string const& fault : visibleFaults(game_.engine()))
        problems_.push_back(picture + " (" + screen + "): " + fault);
    // emplace leaves an existing entry alone: a screen already left by its way back stays true
    // when it is pictured again.
    screens_.emplace(prefix_ + " " + screen, false);
    if (!keep_pictures_)
        return std::nullopt;
    return writeScreenshot(game_.engine().captureScreen(), (shots_ / picture).string());
}

std::optional<std::string> TourHost::dump(std::string const& file)
{
    return writeTreeDump(game_.engine(), (shots_ / file).string());
}

}
