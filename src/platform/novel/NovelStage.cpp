/*
 * Draws the scene as objects under a root, one parent per layer with a black overlay for fades,
 * and keeps beside them a plain record of what is shown. Steps that show a picture go through one
 * routine that finds the layer, replaces or adds the object and starts its fade; removed pictures
 * leave through another that fades and destroys them. The record changes at once while the objects
 * are still fading, so it describes where the scene is heading. Restoring clears the stage and
 * replays such a record without fades.
 */
#include "platform/novel/NovelStage.h"

#include <algorithm>

#include "platform/engine/Image.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Tween.h"

namespace qm {

namespace {

void stretch(Object& object)
{
    object.rect().anchor_min = {0, 0};
    object.rect().anchor_max = {1, 1};
    object.rect().size = {0, 0};
}

}

NovelStage::NovelStage(Object& root, NovelContent const& content, TweenManager& tweens)
    : root_(root), content_(content), tweens_(tweens)
{
    // A child of the root that already bears a layer's name is used as it is, with its own
    // placement.
    for (auto const& layer : content_.layers()) {
        if (root_.child(layer.name))
            continue;
        auto object = Object::create(layer.name);
        stretch(*object);
        root_.addChild(std::move(object));
    }
    // Added after the layers so that it covers them. It starts inactive and transparent, and takes
    // no raycasts, so it does not block taps on what lies below.
    auto fade = Object::create("Fade");
    stretch(*fade);
    fade->add<Image>().color = {0, 0, 0, 1};
    fade->get<Image>()->raycast = false;
    fade->add<OpacityGroup>().alpha = 0;
    fade->setActive(false);
    fade_ = root_.addChild(std::move(fade));
}

Object* NovelStage::layerObject(std::string const& layer) const
{
    return root_.child(layer);
}

// Null means that the layer is missing. A picture that cannot be loaded is reported but its object
// stays, so the callers still record it and a save keeps its label.
Object* NovelStage::show(NovelGraphic const& graphic, std::string const& path, GraphicKind kind, float fade,
    Report const& report)
{
    Object* layer = layerObject(graphic.layer);
    if (!layer) {
        report("no layer " + graphic.layer + " to draw " + graphic.name + " on");
        return nullptr;
    }
    Object* existing = layer->child(graphic.name);
    // A sprite that changes its picture keeps its place at once (an expression change must not
    // flicker); a new background fades in over the old one.
    if (existing && kind == GraphicKind::Sprite) {
        auto& image = existing->need<Image>();
        if (!image.setSprite(path))
            report("picture " + path + " not found");
        existing->setSize(image.nativeSize());
        existing->rect().position = graphic.position;
        return existing;
    }
    // The old object gives up its name here, before the new one is added under it. With a fade of
    // 0.2 the old picture goes out and the new one comes in during the same 0.2 seconds.
    if (existing)
        drop(*existing, fade);
    auto object = Object::create(graphic.name);
    auto& image = object->add<Image>();
    image.raycast = false;
    auto& group = object->add<OpacityGroup>();
    // Transparent only when a fade follows; with a fade of 0 nothing would raise the opacity
    // later.
    group.alpha = fade > 0 ? 0 : 1;
    group.blocks_raycasts = false;
    if (kind == GraphicKind::Background) {
        stretch(*object);
    } else {
        object->rect().anchor_min = object->rect().anchor_max = {0.5f, 0};
        object->rect().pivot = {0.5f, 0};
    }
    Object& added = layer->addChild(std::move(object));
    if (!image.setSprite(path))
        report("picture " + path + " not found");
    if (kind == GraphicKind::Sprite)
        added.setSize(image.nativeSize());
    // Offsets count from where the layer puts a picture: backgrounds centred, sprites standing
    // on the bottom edge at the centre.
    added.rect().position = graphic.position;
    if (fade > 0)
        fadeOpacity(tweens_, added, 1, fade, Ease::Linear);
    return &added;
}

void NovelStage::drop(Object& object, float fade)
{
    // Renamed at once, so that a picture shown in its place in the same frame is not mistaken
    // for the one going away.
    object.setName(object.name() + "~old");
    // A fade-in still running would pull the opacity back up against the fade-out.
    killTweens(tweens_, object);
    if (fade <= 0) {
        destroy(object);
        return;
    }
    // The object can be destroyed before its fade ends, by clear for example, so the callback
    // holds a reference it can test.
    ObjectRef ref(object);
    fadeOpacity(tweens_, object, 0, fade, Ease::Linear).onComplete([ref] {
        if (auto* o = ref.get())
            destroy(*o);
    });
}

void NovelStage::background(novel::Background const& step, float fade, Report const& report)
{
    if (step.path.empty() || step.layer.empty())
        return;
    // The layer's name is also the object's name, so a layer has one current background and show
    // finds the one to replace.
    NovelGraphic graphic{step.layer, step.layer, step.label, step.position};
    if (!show(graphic, step.path, GraphicKind::Background, fade, report))
        return;
    auto& list = state_.backgrounds;
    // The layer's old entry gives way to the new one, then the list is sorted by layer order. With
    // layers of order 0 and 10, a background drawn last on the first still comes first in the
    // list; a layer the settings do not hold counts as 0.
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto const& g) { return g.layer == step.layer; }), list.end());
    list.push_back(graphic);
    std::stable_sort(list.begin(), list.end(), [&](auto const& a, auto const& b) {
        auto const* la = content_.layer(a.layer);
        auto const* lb = content_.layer(b.layer);
        return (la ? la->order : 0) < (lb ? lb->order : 0);
    });
}

void NovelStage::sprite(novel::Sprite const& step, float fade, Report const& report)
{
    if (step.path.empty() || step.layer.empty())
        return;
    // A sprite of the same name on another layer moves to the new one.
    auto& list = state_.sprites;
    auto same = std::find_if(list.begin(), list.end(), [&](auto const& g) { return g.name == step.name; });
    if (same != list.end() && same->layer != step.layer) {
        if (Object* old_layer = layerObject(same->layer))
            if (Object* old = old_layer->child(step.name))
                drop(*old, fade);
    }
    NovelGraphic graphic{step.layer, step.name, step.label, step.position};
    if (!show(graphic, step.path, GraphicKind::Sprite, fade, report))
        return;
    // show does not touch the list, so the iterator is still valid. Overwriting the entry keeps
    // the sprite's place in the order in which restore adds sprites.
    if (same != list.end())
        *same = graphic;
    else
        list.push_back(graphic);
}

void NovelStage::removeSprite(std::string const& name, float fade, Report const& report)
{
    auto& list = state_.sprites;
    auto same = std::find_if(list.begin(), list.end(), [&](auto const& g) { return g.name == name; });
    if (same == list.end()) {
        report("no sprite " + name + " to remove");
        return;
    }
    if (Object* layer = layerObject(same->layer))
        if (Object* object = layer->child(name))
            drop(*object, fade);
    // The entry goes at once, even when no object was found, so a save made during the fade no
    // longer holds the sprite.
    list.erase(same);
}

void NovelStage::fade(bool out, float seconds)
{
    Object* overlay = fade_.get();
    if (!overlay)
        return;
    // Set to the target before the fade runs, so a save made halfway through a fade to black
    // restores to full black.
    state_.faded_out = out;
    // An earlier fade must stop first: left running, it would work against this one and could
    // switch the overlay off when it finished.
    killTweens(tweens_, *overlay);
    overlay->setActive(true);
    auto& group = overlay->need<OpacityGroup>();
    float const target = out ? 1.f : 0.f;
    if (seconds <= 0) {
        group.setAlpha(target);
        overlay->setActive(out);
        return;
    }
    ObjectRef ref(*overlay);
    // After a fade to black the overlay stays active to keep the scene covered; after a fade back
    // it is switched off.
    fadeOpacity(tweens_, *overlay, target, seconds, Ease::Linear).onComplete([ref, out] {
        if (auto* o = ref.get())
            o->setActive(out);
    });
}

void NovelStage::clear()
{
    for (auto const& layer : content_.layers())
        if (Object* object = layerObject(layer.name)) {
            // Going through the objects instead of the record also catches pictures still fading
            // out, which the record has already dropped.
            auto const children = object->children();
            for (auto const& child : children)
                drop(*child, 0);
        }
    state_ = {};
    fade(false, 0);
}

// The state passed in must not be the stage's own, because clear empties that before the loops
// read it. Paths are looked up again by label, so an old save follows changed texture settings. An
// entry whose texture or layer is gone, or whose layer is now of the other kind, is reported and
// left out while the rest are restored.
void NovelStage::restore(NovelVisualState const& state, Report const& report)
{
    clear();
    for (auto const& graphic : state.backgrounds) {
        novel::Background step;
        step.label = graphic.label;
        step.layer = graphic.layer;
        step.position = graphic.position;
        auto const* texture = content_.texture(graphic.label);
        auto const* layer = content_.layer(graphic.layer);
        if (!texture || !layer || layer->kind != GraphicKind::Background) {
            report("the saved background " + graphic.label + " on " + graphic.layer + " is no longer in the settings");
            continue;
        }
        step.path = texture->path;
        background(step, 0, report);
    }
    for (auto const& graphic : state.sprites) {
        novel::Sprite step;
        step.name = graphic.name;
        step.label = graphic.label;
        step.layer = graphic.layer;
        step.position = graphic.position;
        auto const* texture = content_.texture(graphic.label);
        auto const* layer = content_.layer(graphic.layer);
        if (!texture || !layer || layer->kind != GraphicKind::Sprite) {
            report("the saved sprite " + graphic.name + " (" + graphic.label + ") is no longer in the settings");
            continue;
        }
        step.path = texture->path;
        sprite(step, 0, report);
    }
    // Comes after clear, which lifts the overlay; the call also puts the flag into the new record.
    fade(state.faded_out, 0);
}

}
