#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/engine/Object.h"
#include "platform/novel/NovelContent.h"
#include "platform/novel/NovelScript.h"

namespace qm {

class TweenManager;

// One picture on the stage: a background (named by its layer) or a sprite, by texture label.
struct NovelGraphic {
    std::string layer;
    std::string name;
    std::string label;
    Vec2 position;

    friend bool operator==(NovelGraphic const&, NovelGraphic const&) = default;
};

// What the stage shows, as saves keep it.
struct NovelVisualState {
    std::vector<NovelGraphic> backgrounds;  // one per background layer, layer order
    std::vector<NovelGraphic> sprites;      // in the order they were first shown
    bool faded_out = false;

    friend bool operator==(NovelVisualState const&, NovelVisualState const&) = default;
};

// The backgrounds and sprites of a scenario, drawn on the layers of the layer settings under
// `root` (one full-canvas object per layer, named by the layer, lowest order first), and the
// full-scene fade to black above them.
class NovelStage {
public:
    using Report = std::function<void(std::string const&)>;

    NovelStage(Object& root, NovelContent const& content, TweenManager& tweens);

    // Fades of 0 are instant (skipping, restoring).
    void background(novel::Background const& step, float fade, Report const& report);
    void sprite(novel::Sprite const& step, float fade, Report const& report);
    void removeSprite(std::string const& name, float fade, Report const& report);
    void fade(bool out, float seconds);

    // Everything off, no fade.
    void clear();
    NovelVisualState const& state() const { return state_; }
    // Shows exactly `state` at once; graphics whose label or layer no longer exist are left out
    // with a report.
    void restore(NovelVisualState const& state, Report const& report);

    Object* layerObject(std::string const& layer) const;

private:
    Object* show(NovelGraphic const& graphic, std::string const& path, GraphicKind kind, float fade, Report const& report);
    void drop(Object& object, float fade);

    Object& root_;
    NovelContent const& content_;
    TweenManager& tweens_;
    ObjectRef fade_;
    NovelVisualState state_;
};

}
