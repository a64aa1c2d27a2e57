#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/PointerDispatcher.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/media/Resources.h"
#include "platform/text/TextEngine.h"

namespace qm {

class InputField;

struct EngineConfig {
    std::filesystem::path resource_root;  // pictures, books, layouts below it
    // Pixels per canvas unit that labels are rasterised at (the window's scale).
    float text_raster_scale = 1;
    // Bytes of decoded pictures the resource cache keeps; past it, those nobody uses go.
    size_t picture_budget = Resources::kDefaultPictureBudget;
};

// The runtime the game's screens live in: the object tree, the frame, input dispatch, drawing.
//
// One frame, callable from any main loop:
//     engine.frame(real_delta, events);   // input, updates, routines, tweens, destroys
//     engine.draw(list);                  // then the backend renders `list`
//     engine.endFrame();                  // end-of-frame waits, after drawing
class Engine {
public:
    explicit Engine(EngineConfig config, std::unique_ptr<TextEngine> text = nullptr);
    ~Engine();
    Engine(Engine const&) = delete;
    Engine& operator=(Engine const&) = delete;

    // The top of the tree: a canvas-sized object named "" that is not part of paths.
    Object& root() { return *root_; }
    Object& require(std::string_view path) { return root_->require(path); }
    Object* find(std::string_view path) { return root_->find(path); }

    Time& time() { return time_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    Resources& resources() { return *resources_; }
    TextEngine& text() { return *text_; }
    BehaviourRegistry& behaviours() { return behaviours_; }
    PointerDispatcher& pointer() { return pointer_; }
    EngineConfig const& config() const { return config_; }

    // Input, behaviour updates, routines, tweens, deferred destroys.
    void frame(double real_delta, std::span<InputEvent const> events = {});
    // Lays out and appends this frame's picture to `list`.
    void draw(DrawList& list);
    void endFrame();

    // A picture of the tree as it stands, made by the backend's renderer (screen capture for
    // photos); null when the backend installed no capture or it failed.
    using CaptureFunction = std::function<TexturePtr(DrawList const&)>;
    void setCapture(CaptureFunction capture) { capture_ = std::move(capture); }
    TexturePtr captureScreen();

    // Destroys everything under the root and attaches `panels` in their place (a scene
    // replacing the boot scene).
    void replaceScene(std::vector<ObjectPtr> panels);

    // Lays out every live vertical layout (the frame does this before input and before drawing).
    void layout();

    // Pointer position in world units of the room scenes (canvas units / 100), the camera at
    // the canvas centre.
    static Vec2 screenToWorld(Vec2 canvas);
    static Vec2 worldToScreen(Vec2 world);

    // The input field that receives text, or null. The backend starts its text input (IME)
    // while one is focused, at textInputRect().
    InputField* focusedField() const;
    void setFocusedField(InputField* field);
    Rect textInputRect() const;  // canvas units, origin top left

    // The application was paused or resumed (minimised, sent to the background).
    using PauseListener = std::function<void(bool paused)>;
    uint64_t onPause(PauseListener listener);
    void removePauseListener(uint64_t id);
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Runs at the end of every frame, after the end-of-frame routines (the stores are written
    // there).
    using FrameListener = std::function<void()>;
    uint64_t onEndOfFrame(FrameListener listener);
    void removeEndOfFrameListener(uint64_t id);

    // Keys that no focused text field takes (a reader advancing with Enter, a back key).
    using KeyListener = std::function<void(Key key)>;
    uint64_t onKey(KeyListener listener);
    void removeKeyListener(uint64_t id);

    // A button or toggle took a tap (the game's tap sound).
    using TapListener = std::function<void(Object& tapped)>;
    uint64_t onTap(TapListener listener);
    void removeTapListener(uint64_t id);
    void tapped(Object& object);

    // Objects destroyed this frame, taken out at its end.
    void scheduleDestroy(Object& object);

private:
    void runUpdates();
    template <class Listener>
    uint64_t addListener(std::map<uint64_t, Listener>& listeners, Listener listener)
    {
        uint64_t id = next_listener_id_++;
        listeners[id] = std::move(listener);
        return id;
    }
    void flushDestroys();

    EngineConfig config_;
    Time time_;
    RoutineScheduler routines_{time_};
    TweenManager tweens_{time_};
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<TextEngine> text_;
    BehaviourRegistry behaviours_;
    ObjectPtr root_;
    PointerDispatcher pointer_;
    std::vector<ObjectPtr> pending_destroy_;
    ComponentRef<InputField> focused_;
    std::map<uint64_t, PauseListener> pause_listeners_;
    std::map<uint64_t, KeyListener> key_listeners_;
    std::map<uint64_t, TapListener> tap_listeners_;
    std::map<uint64_t, FrameListener> end_of_frame_listeners_;
    uint64_t next_listener_id_ = 1;
    bool paused_ = false;
    CaptureFunction capture_;
};

}
