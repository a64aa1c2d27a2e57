#include "TourHost.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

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
    // Leaving may wait for a loading thread (the screen gone back to, a story closed): the
    // bound is real time, however slowly frames come on a loaded machine.
    auto const give_up = std::chrono::steady_clock::now() + kStepLimit;
    for (int frames = 0;; ++frames) {
        if (game_.screen() != before) {
            if (auto seen = screens_.find(prefix_ + " " + before); seen != screens_.end())
                seen->second = true;
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() > give_up)
            return how + " does not leave " + before + " within " + std::to_string(kStepLimit.count()) + " s";
        game_.frame();
        if (frames > 120)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::optional<std::string> TourHost::whyNotTappable(std::string const& path)
{
    if (std::string why = game_.whyNotReady(path); !why.empty())
        return why;
    return std::nullopt;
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

namespace {

// What the engine would draw now, each texture with the version it has.
struct Frame {
    DrawList list;
    std::vector<uint32_t> versions;

    explicit Frame(Engine& engine)
    {
        engine.draw(list);
        for (DrawItem const& item : list.items)
            versions.push_back(item.texture ? item.texture->version() : 0);
    }

    bool operator==(Frame const& other) const
    {
        auto const same = [](DrawItem const& a, DrawItem const& b) {
            return a.texture == b.texture && a.dst == b.dst && a.src == b.src && a.color == b.color && a.clip == b.clip;
        };
        return list.clear == other.list.clear && versions == other.versions
            && std::equal(list.items.begin(), list.items.end(), other.list.items.begin(), other.list.items.end(), same);
    }
};

}

std::optional<std::string> TourHost::screenshot(std::string const& file)
{
    // The picture is of a settled screen: past what the script awaited, frames run until the
    // screen has stood still for kStillFrames (a pop-up faded in, a panel slid open, a text typed
    // out, a notice shown), at most kSettleFrames, after which a screen that moves by itself is
    // pictured as it is. Frames are a fixed step of game time: this does not depend on the machine.
    Frame shown(game_.engine());
    for (int frame = 0, unchanged = 0; frame < kSettleFrames && unchanged < kStillFrames; ++frame) {
        game_.frame();
        Frame next(game_.engine());
        unchanged = next == shown ? unchanged + 1 : 0;
        shown = std::move(next);
    }
    std::string const screen = game_.screen();
    std::string const name = prefix_ + "-" + file;
    for (std::string const& fault : visibleFaults(game_.engine()))
        problems_.push_back(name + " (" + screen + "): " + fault);
    screens_.emplace(prefix_ + " " + screen, false);
    if (!keep_pictures_)
        return std::nullopt;
    return writeScreenshot(game_.engine().captureScreen(), (shots_ / name).string());
}

std::optional<std::string> TourHost::dump(std::string const& file)
{
    return writeTreeDump(game_.engine(), (shots_ / file).string());
}

}
