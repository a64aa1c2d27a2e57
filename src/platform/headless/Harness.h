#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/DrawList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/engine/TreeDump.h"
#include "platform/text/TextEngine.h"

namespace qm {

class SoftwareCanvas;

// A failed harness step: what was asked and why it could not be done.
class HarnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HarnessOptions {
    std::filesystem::path resource_root;  // pictures and books
    std::filesystem::path layout_root;    // layout files; resource_root / "layouts" when empty
    std::unique_ptr<TextEngine> text;     // a default TextEngine when null
    // Screen captures; SDL's software renderer over the draw list when empty.
    Engine::CaptureFunction capture;
};

// The headless backend: no window, exactly 1/60 s of real time per frame, input sent through
// the same dispatch and hit-testing the window uses. Every frame is also drawn into a draw list
// that nobody renders, so drawing code runs in tests too.
//
// Steps that cannot be done (tapping something covered, inactive or not interactable; a path
// that is not there; a layout with problems) throw HarnessError with the reason.
class Harness {
public:
    static constexpr double kFrame = Time::kFixedStep;

    explicit Harness(HarnessOptions options);
    ~Harness();

    Engine& engine() { return *engine_; }
    BehaviourRegistry& behaviours() { return engine_->behaviours(); }
    LayoutLoader& layouts() { return *layouts_; }

    // Builds a layout file and attaches it under `parent` (a path; the root when empty).
    Object& load(std::string_view layout, std::string_view parent = "");
    // Loads a scene file (its layouts attached under the root in order); returns its settings.
    SceneResult loadScene(std::filesystem::path const& scene_file);

    void step(int frames = 1);
    // Steps the frames that `seconds` of real time take (at least one for a positive time).
    void advance(double seconds);

    // Presses and releases at the centre of the reachable part of the object, one frame each.
    void tap(std::string_view path);
    // Why a tap on the object would not reach it; empty when it would.
    std::string whyNotTappable(std::string_view path);
    // Presses at the object's centre, moves by `delta` over `frames` frames, releases.
    void drag(std::string_view path, Vec2 delta, int frames = 10);
    // A fast drag: the same distance in three frames.
    void flick(std::string_view path, Vec2 delta) { drag(path, delta, 3); }
    // Raw pointer input at world positions, sent with the next step.
    void pointer(PointerEvent::Kind kind, Vec2 position, int64_t id = 0);

    // Taps the field to focus it, then commits `text` in one frame.
    void type(std::string_view path, std::string_view text);
    void submit();
    void key(Key key);
    void send(InputEvent event) { queued_.push_back(std::move(event)); }

    Object& require(std::string_view path) { return engine_->require(path); }
    // The label's text on the object at `path`, markup removed.
    std::string labelText(std::string_view path);
    std::string labelMarkup(std::string_view path);
    bool isOn(std::string_view path);
    bool isActive(std::string_view path);

    std::string dump(DumpOptions options = {});
    DrawList const& lastDraw() const { return last_draw_; }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<LayoutLoader> layouts_;
    std::vector<InputEvent> queued_;
    DrawList last_draw_;
    std::unique_ptr<SoftwareCanvas> canvas_;
};

}
