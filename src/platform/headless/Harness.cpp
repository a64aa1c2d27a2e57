/*
 * Drives an engine from code, one fixed frame at a time. Input is queued or sent first and a step
 * follows it, so a gesture is a series of events with a frame after each. A step feeds the queue
 * to the engine, draws into a fresh list and ends the frame. Layouts with problems, unreachable
 * objects and fields that do not take the focus are reported by throwing HarnessError.
 */
#include "platform/headless/Harness.h"

#include <cmath>

#include "platform/engine/Button.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/media/Resources.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/text/TextEngine.h"

namespace qm {

Harness::Harness(HarnessOptions options)
{
    EngineConfig config;
    config.resource_root = options.resource_root;
    engine_ = std::make_unique<Engine>(config, std::move(options.text));
    auto layout_root = options.layout_root.empty() ? options.resource_root / "layouts" : options.layout_root;
    layouts_ = std::make_unique<LayoutLoader>(layout_root, engine_->behaviours(), &engine_->resources());
    if (options.capture) {
        engine_->setCapture(std::move(options.capture));
    } else {
        // The canvas is made at the first capture, so runs without one do not pay for it. The
        // callback holds this, so the harness must stay in place while the engine can call it.
        engine_->setCapture([this](DrawList const& list) -> TexturePtr {
            if (!canvas_)
                canvas_ = SoftwareCanvas::create(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
            return canvas_ ? canvas_->renderer().capture(list) : nullptr;
        });
    }
}

Harness::~Harness() = default;

Object& Harness::load(std::string_view layout, std::string_view parent)
{
    LayoutResult result = layouts_->load(layout);
    // Thrown before anything is attached, so a bad layout leaves the tree as it was.
    if (!result.ok())
        throw HarnessError("layout \"" + std::string(layout) + "\" has problems:\n" + result.report());
    Object& under = parent.empty() ? engine_->root() : require(parent);
    return under.addChild(std::move(result.root));
}

SceneResult Harness::loadScene(std::filesystem::path const& scene_file)
{
    // Qualified, because the plain name would find this member function.
    SceneResult scene = qm::loadScene(scene_file, *layouts_);
    if (!scene.ok())
        throw HarnessError("scene \"" + scene_file.string() + "\" has problems:\n" + scene.report());
    for (auto const& panel : scene.panels)
        engine_->root().addChild(panel);
    return scene;
}

void Harness::step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        // Taken out of the queue before the frame runs: the events go to the first frame only, and
        // what is queued during it waits for the next.
        auto events = std::move(queued_);
        queued_.clear();
        engine_->frame(kFrame, events);
        last_draw_ = {};
        engine_->draw(last_draw_);
        engine_->endFrame();
    }
}

void Harness::advance(double seconds)
{
    if (seconds <= 0)
        return;
    // Rounds up to whole frames, less a small margin: a quotient that comes out as 15.0000000001
    // through rounding error gives 15 frames, not 16.
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
}

std::string Harness::whyNotTappable(std::string_view path)
{
    Object* object = engine_->find(path);
    if (!object)
        return "no object \"" + std::string(path) + "\"";
    // The answer depends on positions, which changes made since the last frame may have left out
    // of date.
    engine_->layout();
    return engine_->pointer().whyNotTappable(*object);
}

void Harness::tap(std::string_view path)
{
    if (auto why = whyNotTappable(path); !why.empty())
        throw HarnessError("cannot tap: " + why);
    // Found once, so press and release fall on the same spot even if the object moves in the frame
    // between them.
    Vec2 at = engine_->pointer().tapPoint(require(path));
    pointer(PointerEvent::Kind::Down, at);
    step();
    pointer(PointerEvent::Kind::Up, at);
    step();
}

void Harness::drag(std::string_view path, Vec2 delta, int frames)
{
    Object& object = require(path);
    engine_->layout();
    Rect reach = engine_->pointer().reachableRect(object);
    if (reach.w <= 0 || reach.h <= 0)
        throw HarnessError("cannot drag \"" + std::string(path) + "\": nothing of it can be reached");
    Vec2 start = engine_->pointer().tapPoint(object);
    frames = std::max(frames, 1);
    pointer(PointerEvent::Kind::Down, start);
    step();
    for (int i = 1; i <= frames; ++i) {
        // With 4 frames and a delta of 80 in x, the moves land 20, 40, 60 and 80 from the start,
        // so the release adds no further distance.
        float t = static_cast<float>(i) / static_cast<float>(frames);
        pointer(PointerEvent::Kind::Move, start + delta * t);
        step();
    }
    pointer(PointerEvent::Kind::Up, start + delta);
    step();
}

void Harness::pointer(PointerEvent::Kind kind, Vec2 position, int64_t id)
{
    queued_.push_back(PointerEvent{kind, id, position});
}

void Harness::type(std::string_view path, std::string_view text)
{
    Object& object = require(path);
    if (!object.get<InputField>())
        throw HarnessError("cannot type into \"" + std::string(path) + "\": it has no input field");
    tap(path);
    // The text is sent without naming a field, so it goes ahead only when the tap has focused this
    // one.
    if (engine_->focusedField() != object.get<InputField>())
        throw HarnessError("cannot type into \"" + std::string(path) + "\": the tap did not focus it");
    send(TextEvent{TextEvent::Kind::Commit, std::string(text)});
    step();
}

void Harness::submit()
{
    send(TextEvent{TextEvent::Kind::Submit, {}});
    step();
}

void Harness::key(Key k)
{
    send(KeyEvent{k});
    step();
}

std::string Harness::labelMarkup(std::string_view path)
{
    return require(path).need<Label>().text();
}

std::string Harness::labelText(std::string_view path)
{
    return plainText(labelMarkup(path));
}

bool Harness::isOn(std::string_view path)
{
    return require(path).need<Toggle>().isOn();
}

bool Harness::isActive(std::string_view path)
{
    return require(path).activeInHierarchy();
}

std::string Harness::dump(DumpOptions options)
{
    // Lays out first, so the rects printed take in changes made since the last frame.
    engine_->layout();
    return dumpTree(engine_->root(), options);
}

}
