/*
 * Runs the object tree for one frame and turns it into a draw list. frame() lays out, delivers
 * input, runs updates, routines and tweens, and only then detaches destroyed objects, so an object
 * destroyed along the way stays in memory until that last step. draw() lays out again and walks
 * the tree from parent to child, carrying frame, opacity and clip downwards. Code called from here
 * may change the tree or the listeners, which is why updates and most listener calls work from a
 * copied list and check each entry again before use.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Utf8.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Liveness.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Traversal.h"
#include "platform/engine/VerticalLayout.h"
#include "platform/media/Resources.h"
#include "platform/text/TextEngine.h"

namespace qm {

namespace {

ObjectPtr makeRoot()
{
    ObjectPtr root = Object::create("");
    root->rect().anchor_min = {0, 0};
    root->rect().anchor_max = {1, 1};
    root->rect().size = {0, 0};
    return root;
}

}

Engine::Engine(EngineConfig config, std::unique_ptr<TextEngine> text)
    : config_(std::move(config))
    , resources_(std::make_unique<Resources>(config_.resource_root, config_.picture_budget))
    , text_(text ? std::move(text) : std::make_unique<TextEngine>())
    , root_(makeRoot())
    , pointer_(*root_)
{
    // The destructor clears this pointer again, because a shared pointer to the root could outlive
    // the engine.
    root_->engine_ = this;
}

Engine::~Engine()
{
    // No onDisable at teardown: what behaviours would reach from it is going away too.
    pointer_.cancelAll();
    pending_destroy_.clear();
    root_->engine_ = nullptr;
}

void Engine::frame(double real_delta, std::span<InputEvent const> events)
{
    time_.beginFrame(real_delta);
    // The presses covered since the last frame are found at the positions of this one.
    layout();
    pointer_.beginFrame();
    for (auto const& event : events) {
        if (auto const* pointer = std::get_if<PointerEvent>(&event)) {
            pointer_.dispatch(*pointer);
        } else if (auto const* wheel = std::get_if<WheelEvent>(&event)) {
            pointer_.dispatch(*wheel);
        } else if (auto const* text = std::get_if<TextEvent>(&event)) {
            if (auto* field = focusedField()) {
                // Handling the text may run code that destroys the field, so its object is held
                // until the call returns.
                auto keep = field->object().shared_from_this();
                field->handleText(*text);
            }
        } else if (auto const* key = std::get_if<KeyEvent>(&event)) {
            if (auto* field = focusedField()) {
                auto keep = field->object().shared_from_this();
                field->handleKey(*key);
            } else {
                // The copy lets listeners be added or removed during the loop. One removed by an
                // earlier listener fails the count check and is not called; one added now waits
                // for the next key.
                auto listeners = key_listeners_;
                for (auto const& [id, listener] : listeners)
                    if (key_listeners_.count(id))
                        listener(key->key);
            }
        }
    }
    runUpdates();
    routines_.step();
    tweens_.step();
    flushDestroys();
}

void Engine::endFrame()
{
    routines_.runEndOfFrame();
    for (auto const& [id, listener] : end_of_frame_listeners_)
        listener();
    resources_->trim();
}

namespace {

// Lists parents before children and leaves out the whole subtree of an inactive or destroyed
// object. The weak pointer guards the raw component pointer beside it: it may be used only after
// the object has been locked.
void collectUpdates(Object& object, std::vector<std::pair<std::weak_ptr<Object>, Component*>>& out)
{
    if (!object.activeSelf() || object.destroyed())
        return;
    for (auto const& component : object.components())
        out.emplace_back(object.weak_from_this(), component.get());
    for (auto const& child : object.children())
        collectUpdates(*child, out);
}

}

void Engine::runUpdates()
{
    // The list is fixed before the first update, so objects added during this pass get their first
    // update in the next frame.
    std::vector<std::pair<std::weak_ptr<Object>, Component*>> due;
    collectUpdates(*root_, due);
    float dt = static_cast<float>(time_.deltaTime());
    for (auto const& [weak, component] : due) {
        // Earlier updates may have destroyed or deactivated this object. The lock also keeps it in
        // memory while its own update runs.
        auto object = weak.lock();
        if (!object || !object->live())
            continue;
        if (auto* behaviour = component->asBehaviour()) {
            if (!behaviour->enabled())
                continue;
            // A behaviour that is disabled has its start put off until the first pass that finds
            // it enabled. The flag is set before the call, so start runs only once.
            if (!behaviour->started_) {
                behaviour->started_ = true;
                behaviour->start();
                // start() itself may have destroyed, deactivated or disabled the behaviour.
                if (!object->live() || !behaviour->enabled())
                    continue;
            }
        }
        component->update(dt);
    }
}

void Engine::scheduleDestroy(Object& object)
{
    // The shared pointer keeps the object in memory until flushDestroys, so code still running on
    // it can finish.
    pending_destroy_.push_back(object.shared_from_this());
}

void Engine::flushDestroys()
{
    // A destroy requested while flushing (from onDisable) is taken out in the same pass.
    while (!pending_destroy_.empty()) {
        auto pending = std::move(pending_destroy_);
        // A moved-from vector has no guaranteed content, so it is emptied before detach() can
        // cause new entries.
        pending_destroy_.clear();
        for (auto& object : pending)
            if (object->parent())
                object->detach();
    }
}

void Engine::replaceScene(std::vector<ObjectPtr> panels)
{
    // A copy of the child list, so that the loop does not depend on what destroy() does to the
    // original.
    auto old = root_->children();
    for (auto const& object : old)
        destroy(*object);
    for (auto& panel : panels)
        root_->addChild(std::move(panel));
}

void Engine::layout()
{
    std::vector<VerticalLayout*> layouts;
    // Children are visited before their parent is added, so a layout inside another is applied
    // first and the outer one works on the settled result.
    auto collect = [&](auto&& self, Object& object) -> void {
        if (!object.activeSelf() || object.destroyed())
            return;
        for (auto const& child : object.children())
            self(self, *child);
        if (auto* layout = object.get<VerticalLayout>())
            layouts.push_back(layout);
    };
    collect(collect, *root_);
    for (auto* layout : layouts)
        layout->apply();
}

namespace {

struct DrawContext {
    DrawList& list;
    TextEngine& text;
    float raster_scale;
    InputField const* focused;
    double real_time;
};

// Flips from a bottom-left to a top-left origin. On a canvas 1000 high, a rectangle at y 100 with
// height 50 has its top edge at 1000 - 150 = 850.
Rect toCanvas(Rect world)
{
    return {world.x, kCanvasHeight - (world.y + world.h), world.w, world.h};
}

Color withAlpha(Color c, float alpha)
{
    c.a *= alpha;
    return c;
}

void emit(DrawContext& context, TexturePtr texture, Rect world_dst, Rect src, Color color, Clip const& clip)
{
    if (color.a <= 0 || world_dst.w == 0 || world_dst.h == 0)
        return;
    DrawItem item;
    item.texture = std::move(texture);
    item.dst = toCanvas(world_dst);
    item.src = src;
    item.color = color;
    // Without a clip the item keeps its default rectangle, whose zero width means no clipping.
    if (clip.rect)
        item.clip = toCanvas(*clip.rect);
    context.list.items.push_back(std::move(item));
}

void drawCaret(DrawContext& context, InputField const& field, float alpha, Clip const& clip)
{
    // The caret blinks once a second: at 3.2 seconds it is drawn, at 3.7 it is not.
    if (std::fmod(context.real_time, 1.0) >= 0.5)
        return;
    Object const* text = field.object().find(field.text_path);
    Label const* label = text ? text->get<Label>() : nullptr;
    if (!label)
        return;
    std::string shown = field.displayText();
    // The caret stands after the first `caret` code points of what is shown.
    size_t const bytes = utf8::byteOffset(shown, field.caret());
    TextStyle style = label->style();
    style.wrap = TextWrap::NoWrap;
    WorldFrame frame = text->worldFrame();
    Rect box = frame.rect();
    // The text up to the caret gives the offset, and the full text gives the start of an aligned
    // line. In a box at x 100 and 200 wide, centred text 80 wide starts at 160; with 30 before the
    // caret, the caret stands at 190.
    float prefix = context.text.preferredWidth(literalMarkup(shown.substr(0, bytes)), style) * frame.scale.x;
    float full = context.text.preferredWidth(literalMarkup(shown), style) * frame.scale.x;
    float start = box.x;
    if (style.align == TextAlign::Center)
        start = box.x + (box.w - full) / 2;
    else if (style.align == TextAlign::Right)
        start = box.x + box.w - full;
    float height = style.font_size * 1.2f * frame.scale.y;
    float y = box.y + (box.h - height) / 2;
    emit(context, nullptr, {start + prefix, y, 2 * frame.scale.x, height}, {}, withAlpha(style.color, alpha), clip);
}

// Draws the object and then its children, so children lie on top. Alpha multiplies on the way
// down: a group at 0.5 inside another at 0.5 draws at 0.25. Alpha and clip are passed by value, so
// a change reaches this subtree but not the siblings.
void drawObject(DrawContext& context, Object const& object, WorldFrame const& parent, float alpha, Clip clip)
{
    if (!object.activeSelf() || object.destroyed())
        return;
    if (auto* group = object.get<OpacityGroup>())
        alpha *= group->alpha;
    if (alpha <= 0)
        return;
    WorldFrame frame = parent.child(object.rect());
    Rect rect = frame.rect();
    // Only what the clip shows is drawn: a long list would otherwise render every label's
    // picture on its first frame.
    if (!clip.rect || !clip.intersect(rect).empty()) {
        if (auto* image = object.get<Image>()) {
            auto const& texture = image->texture();
            // An image without a sprite name is a solid rectangle; one that names a sprite but has
            // no texture draws nothing.
            if (texture || image->sprite().empty()) {
                Rect dst = image->preserve_aspect && texture ? fitPreservingAspect(rect, image->nativeSize()) : rect;
                emit(context, texture, dst, {}, withAlpha(image->color, alpha), clip);
            }
        }
        if (auto* raw = object.get<RawImage>(); raw && raw->texture) {
            auto const& t = *raw->texture;
            // uv counts from the bottom and src from the top. For a texture 100 high, uv.y 0.25
            // and uv.h 0.5 give a top edge at (1 - 0.25 - 0.5) * 100 = 25.
            Rect src{raw->uv.x * static_cast<float>(t.width()), (1 - raw->uv.y - raw->uv.h) * static_cast<float>(t.height()),
                raw->uv.w * static_cast<float>(t.width()), raw->uv.h * static_cast<float>(t.height())};
            emit(context, raw->texture, rect, src, withAlpha(raw->color, alpha), clip);
        }
        if (auto* label = object.get<Label>(); label && !label->text().empty()) {
            auto const& picture = label->picture(context.text, frame.size, context.raster_scale);
            if (picture.texture) {
                // Picture bounds are measured from the label's top left, y down.
                Rect dst{rect.x + picture.bounds.x * frame.scale.x,
                    rect.y + rect.h - (picture.bounds.y + picture.bounds.h) * frame.scale.y,
                    picture.bounds.w * frame.scale.x, picture.bounds.h * frame.scale.y};
                // The tint is white, so only the opacity changes the colours already in the
                // picture.
                emit(context, picture.texture, dst, {}, Color{1, 1, 1, alpha}, clip);
            }
        }
        if (auto* field = object.get<InputField>(); field && field == context.focused)
            drawCaret(context, *field, alpha, clip);
    }
    // The object's own rectangle limits its children only; its own content was drawn above with
    // the clip it was given.
    if (clipsChildren(object))
        clip = clip.intersect(rect);
    if (clip.empty())
        return;
    // Reached even when the object itself lies outside the clip, since a child may stand outside
    // its parent's rectangle.
    for (auto const& child : object.children())
        drawObject(context, *child, frame, alpha, clip);
}

}

void Engine::draw(DrawList& list)
{
    // Input, updates and tweens may have changed the tree since frame() laid it out.
    layout();
    DrawContext context{list, *text_, config_.text_raster_scale, focusedField(), time_.realTime()};
    drawObject(context, *root_, WorldFrame::canvas(), 1, {});
}

TexturePtr Engine::captureScreen()
{
    if (!capture_)
        return nullptr;
    // Builds a new list from the tree as it is now, so changes since the last drawn frame show in
    // the capture.
    DrawList list;
    draw(list);
    return capture_(list);
}

// The inverse of worldToScreen. World (1, -2) maps to 100 right of half the canvas width and to
// half the height minus 200, and this maps it back.
Vec2 Engine::screenToWorld(Vec2 canvas)
{
    return {(canvas.x - kCanvasWidth / 2) / 100, (canvas.y - kCanvasHeight / 2) / 100};
}

Vec2 Engine::worldToScreen(Vec2 world)
{
    return {world.x * 100 + kCanvasWidth / 2, world.y * 100 + kCanvasHeight / 2};
}

InputField* Engine::focusedField() const
{
    InputField* field = focused_.get();
    // A field that is not live keeps its focus reference but gets no input; if it becomes live
    // again, it is focused again.
    return field && field->object().live() ? field : nullptr;
}

void Engine::setFocusedField(InputField* field)
{
    InputField* old = focused_.get();
    // The focus moves before either field is refreshed, so both see the new state. A field that is
    // given focus again is refreshed once.
    focused_ = field ? ComponentRef<InputField>(*field) : ComponentRef<InputField>();
    if (old && old != field)
        old->refreshLabels();
    if (field)
        field->refreshLabels();
}

Rect Engine::textInputRect() const
{
    InputField* field = focusedField();
    return field ? toCanvas(field->object().worldRect()) : Rect{};
}

uint64_t Engine::onPause(PauseListener listener)
{
    return addListener(pause_listeners_, std::move(listener));
}

void Engine::removePauseListener(uint64_t id)
{
    pause_listeners_.erase(id);
}

uint64_t Engine::onEndOfFrame(FrameListener listener)
{
    return addListener(end_of_frame_listeners_, std::move(listener));
}

void Engine::removeEndOfFrameListener(uint64_t id)
{
    end_of_frame_listeners_.erase(id);
}

uint64_t Engine::onKey(KeyListener listener)
{
    return addListener(key_listeners_, std::move(listener));
}

void Engine::removeKeyListener(uint64_t id)
{
    key_listeners_.erase(id);
}

uint64_t Engine::onTap(TapListener listener)
{
    return addListener(tap_listeners_, std::move(listener));
}

void Engine::removeTapListener(uint64_t id)
{
    tap_listeners_.erase(id);
}

void Engine::tapped(Object& object)
{
    // Works as for key listeners: the copy allows changes during the loop, and the check skips
    // those removed meanwhile.
    auto listeners = tap_listeners_;
    for (auto const& [id, listener] : listeners)
        if (tap_listeners_.count(id))
            listener(object);
}

void Engine::setPaused(bool paused)
{
    if (paused_ == paused)
        return;
    // Set before the listeners run, so a nested call with the same value returns at once and does
    // not notify them twice.
    paused_ = paused;
    auto listeners = pause_listeners_;
    for (auto const& [id, listener] : listeners)
        if (pause_listeners_.count(id))
            listener(paused);
}

}
