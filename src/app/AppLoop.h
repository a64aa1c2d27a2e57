#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "app/Script.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/FrameChange.h"
#include "platform/gfx/Texture.h"
#include "platform/sdl/InputMapper.h"

namespace qm {

class Engine;
class SdlWindow;

// Frame clock of a run: a bounded run (frames, script, start-up timing) steps exactly 1/60 s
// per frame so that it plays the same in the window and headless; a person playing gets real
// time, held to 60 frames a second by the loop itself (RealTime) or by whoever calls frame() at
// the display's pace (Display: a browser's animation frames).
enum class Pacing { Fixed, RealTime, Display };

// The window's main loop: window input -> engine frame -> draw list -> renderer -> present. Also
// what play scripts drive in the window.
class AppLoop final : public ScriptHost {
public:
    AppLoop(Engine& engine, SdlWindow& window, Pacing pacing);

    // Runs at the start of every frame, before input (network completions reach the game there).
    void everyFrame(std::function<void()> task) { every_frame_ = std::move(task); }
    // Runs after the game was told it pauses (the player's stores are written there).
    void afterPause(std::function<void()> task) { after_pause_ = std::move(task); }
    // One frame. False once the application was asked to quit (the game was told it pauses).
    bool frame();
    uint64_t frameCount() const { return frames_; }
    DrawList const& lastFrame() const { return last_; }

    // From now on, keeps the update, draw and present time of every frame, in milliseconds
    // (with vertical sync on, present waits for the display).
    void keepFrameTimes() { keep_frame_times_ = true; }
    // Of the frames after the first: how many, how many were presented, then p50, p95, p99 and
    // the worst of update, draw, present and the three together, one line each.
    std::string frameStats() const;

    std::optional<std::string> runFrames(long frames) override;
    std::optional<std::string> tap(std::string const& path) override;
    std::optional<std::string> whyNotTappable(std::string const& path) override;
    std::optional<std::string> type(std::string const& path, std::string const& text) override;
    std::optional<std::string> flick(FlickDirection direction) override;
    std::optional<std::string> screenshot(std::string const& file) override;
    std::optional<std::string> dump(std::string const& file) override;
    std::optional<std::string> send(InputEvent const& event) override;

    // Where a tap on the object at `path` lands (canvas units), or why it cannot be tapped.
    std::variant<Vec2, std::string> tapPosition(std::string const& path);

private:
    void lifecycle(Lifecycle meaning);
    void followFocusedField();

    Engine& engine_;
    SdlWindow& window_;
    Pacing pacing_;
    std::vector<InputEvent> events_;
    DrawList last_;
    FrameChange change_;
    struct FrameTimes {
        double update, draw, present;
    };
    std::vector<FrameTimes> times_;
    std::chrono::steady_clock::time_point previous_;
    std::optional<Rect> text_field_;
    std::function<void()> every_frame_;
    std::function<void()> after_pause_;
    uint64_t frames_ = 0;
    uint64_t presented_ = 0;  // after the first frame
    bool keep_frame_times_ = false;
    bool quit_ = false;
};

// The object tree as text (see dumpTree) into a file; an error message when it cannot be written.
std::optional<std::string> writeTreeDump(Engine& engine, std::string const& file);
std::optional<std::string> writeScreenshot(TexturePtr const& picture, std::string const& file);

}
