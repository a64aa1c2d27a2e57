/*
 * Drives the game one frame at a time: window input goes to the engine, the engine fills a draw
 * list, and the window shows that list when something changed. The script calls share this path:
 * they queue events in the list that the window's polling also fills, then run whole frames to
 * deliver them. They answer nullopt on success and a message otherwise. The last draw list is kept
 * after its frame, and a screenshot is made from it. A quit is remembered, so every later frame is
 * refused.
 */
#include "app/AppLoop.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/Flick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputField.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/TreeDump.h"
#include "platform/media/ImageCodec.h"
#include "platform/sdl/SdlWindow.h"

namespace qm {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int64_t kScriptPointer = 1000;

}

AppLoop::AppLoop(Engine& engine, SdlWindow& window, Pacing pacing)
    : engine_(engine), window_(window), pacing_(pacing), previous_(std::chrono::steady_clock::now())
{
}

void AppLoop::lifecycle(Lifecycle meaning)
{
    switch (meaning) {
    case Lifecycle::None: break;
    case Lifecycle::Pause:
        engine_.setPaused(true);
        if (after_pause_)
            after_pause_();
        break;
    case Lifecycle::Resume: engine_.setPaused(false); break;
    case Lifecycle::Quit:
        // The game keeps what it must when it pauses; a quit is the last pause, which the run's
        // end delivers.
        quit_ = true;
        break;
    }
}

bool AppLoop::frame()
{
    // Once set, quit stays set, so a later call neither polls nor draws; the second check catches
    // a quit that arrives in this very poll.
    if (quit_)
        return false;
    lifecycle(window_.pollEvents(events_));
    if (quit_)
        return false;
    if (every_frame_)
        every_frame_();

    auto const begin = std::chrono::steady_clock::now();
    // The first frame has no earlier one to measure from, so it takes the fixed step in every
    // pacing. Later gaps are cut to 0.1 s: after a 3 s stall the game advances 0.1 s, not 3.
    double delta = kFrameSeconds;
    if (pacing_ != Pacing::Fixed && frames_ > 0)
        delta = std::clamp(std::chrono::duration<double>(begin - previous_).count(), 0.0, 0.1);
    previous_ = begin;

    engine_.frame(delta, events_);
    events_.clear();
    auto const updated = std::chrono::steady_clock::now();
    last_.items.clear();
    engine_.draw(last_);
    // A still screen is neither drawn nor presented: the window keeps showing it.
    // Both are asked every frame: each keeps its own state.
    bool const redraw = window_.takeRedraw();
    bool const changed = change_.changed(last_);
    bool const show = redraw || changed;
    if (show)
        window_.draw(last_);
    // Stamped even when nothing is drawn, so a skipped frame still gets its own times; the draw
    // part includes building and comparing the list.
    auto const drawn = std::chrono::steady_clock::now();
    if (show) {
        window_.present();
        presented_ += frames_ > 0;
    }
    // The first frame is start-up's (timed from outside); the stats are of every frame after it.
    if (keep_frame_times_ && frames_ > 0) {
        auto const presented = std::chrono::steady_clock::now();
        auto const ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
        times_.push_back({ms(begin, updated), ms(updated, drawn), ms(drawn, presented)});
    }
    engine_.endFrame();
    ++frames_;

    followFocusedField();

    // Without vertical sync nothing else holds a person's game to the display's pace.
    if (pacing_ == Pacing::RealTime) {
        // Counted from the frame's beginning, so its work is part of the 16.7 ms: after 5 ms of
        // work about 11.7 ms are slept. A late frame is not made up for.
        auto const next = begin + std::chrono::duration<double>(kFrameSeconds);
        if (std::chrono::steady_clock::now() < next)
            std::this_thread::sleep_until(next);
    }
    return true;
}

void AppLoop::followFocusedField()
{
    std::optional<Rect> field;
    if (engine_.focusedField())
        field = engine_.textInputRect();
    // A field that moved or changed size differs too, and starts text input again with the new
    // rectangle; an unchanged one leaves the window alone.
    if (field == text_field_)
        return;
    text_field_ = field;
    if (!field) {
        window_.stopTextInput();
        return;
    }
    // The engine gives the field with the origin at the top left; the window takes world units.
    window_.startTextInput({field->x, kCanvasHeight - field->y - field->h, field->w, field->h});
}

std::string AppLoop::frameStats() const
{
    std::string stats = "frames " + std::to_string(times_.size()) + ", presented " + std::to_string(presented_) + "\n";
    // Without samples the size minus one below would wrap around, and there would be no last
    // element to read.
    if (times_.empty())
        return stats;
    auto const line = [&](char const* name, auto part) {
        std::vector<double> sorted;
        for (FrameTimes const& t : times_)
            sorted.push_back(part(t));
        std::sort(sorted.begin(), sorted.end());
        // With 200 samples p95 reads index 200 * 95 / 100 = 190 of the sorted times; a single
        // sample answers every percentile.
        auto const at = [&](size_t percent) { return sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)]; };
        char text[160];
        std::snprintf(text, sizeof text, "%-8s p50 %.3f ms, p95 %.3f ms, p99 %.3f ms, worst %.3f ms\n", name, at(50),
                      at(95), at(99), sorted.back());
        stats += text;
    };
    line("update", [](FrameTimes const& t) { return t.update; });
    line("draw", [](FrameTimes const& t) { return t.draw; });
    line("present", [](FrameTimes const& t) { return t.present; });
    // The totals are sorted on their own, so this line's p95 need not be the sum of the three
    // above it.
    line("frame", [](FrameTimes const& t) { return t.update + t.draw + t.present; });
    return stats;
}

std::optional<std::string> AppLoop::runFrames(long frames)
{
    for (long i = 0; i < frames; ++i)
        if (!frame())
            return "the window was closed";
    return std::nullopt;
}

std::variant<Vec2, std::string> AppLoop::tapPosition(std::string const& path)
{
    Object* const object = engine_.find(path);
    if (!object)
        return "no object at " + path;
    engine_.layout();
    if (std::string why = engine_.pointer().whyNotTappable(*object); !why.empty())
        return why;
    return engine_.pointer().tapPoint(*object);
}

std::optional<std::string> AppLoop::whyNotTappable(std::string const& path)
{
    auto const where = tapPosition(path);
    if (auto const* problem = std::get_if<std::string>(&where))
        return *problem;
    // The lookup cannot be null here: tapPosition found the object and no frame ran since. This
    // asks more than tap does, which does not require the object to be fully shown.
    if (std::string why = whyNotFullyShown(*engine_.find(path)); !why.empty())
        return why;
    return std::nullopt;
}

std::optional<std::string> AppLoop::tap(std::string const& path)
{
    auto const where = tapPosition(path);
    if (auto const* problem = std::get_if<std::string>(&where))
        return *problem;
    Vec2 const at = std::get<Vec2>(where);
    // Press and release go in separate frames, both at the point found before the press, even if
    // the object moves in between.
    events_.push_back(PointerEvent{PointerEvent::Kind::Down, kScriptPointer, at});
    if (auto problem = runFrames(1))
        return problem;
    events_.push_back(PointerEvent{PointerEvent::Kind::Up, kScriptPointer, at});
    return runFrames(1);
}

std::optional<std::string> AppLoop::type(std::string const& path, std::string const& text)
{
    Object* const object = engine_.find(path);
    if (!object)
        return "no object at " + path;
    auto* const field = object->get<InputField>();
    if (!field)
        return path + " is not an input field";
    if (auto problem = tap(path))
        return problem;
    if (engine_.focusedField() != field)
        return path + " did not take the focus when tapped";
    events_.push_back(TextEvent{TextEvent::Kind::Commit, text});
    return runFrames(1);
}

std::optional<std::string> AppLoop::flick(FlickDirection direction)
{
    for (PointerEvent const& event : flickGesture(direction, kScriptPointer)) {
        events_.push_back(event);
        if (auto problem = runFrames(1))
            return problem;
    }
    return std::nullopt;
}

std::optional<std::string> AppLoop::send(InputEvent const& event)
{
    events_.push_back(event);
    return runFrames(1);
}

std::optional<std::string> AppLoop::screenshot(std::string const& file)
{
    if (frames_ == 0)
        return "no frame has been drawn yet";
    // Made again from the kept draw list, so it also works when the last frame was not presented.
    return writeScreenshot(window_.renderer().capture(last_), file);
}

std::optional<std::string> AppLoop::dump(std::string const& file)
{
    return writeTreeDump(engine_, file);
}

std::optional<std::string> writeTreeDump(Engine& engine, std::string const& file)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << dumpTree(engine.root());
    // Closing flushes, so a failed write shows in the stream's state checked next, as a failed
    // open does.
    out.close();
    if (!out)
        return "cannot write the tree dump " + file;
    return std::nullopt;
}

std::optional<std::string> writeScreenshot(TexturePtr const& picture, std::string const& file)
{
    if (!picture)
        return "the frame could not be captured";
    std::string error;
    if (!writePngFile(*picture, file, &error))
        return "cannot write the screenshot " + file + ": " + error;
    return std::nullopt;
}

}
