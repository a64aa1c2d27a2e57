#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <string_view>

namespace qm {

// Loading a scene in the background, as the boot view asks for it: started once by name, then
// read once a frame.
class BootLoading {
public:
    virtual ~BootLoading() = default;
    virtual void beginLoading(std::string_view scene_name) = 0;
    // 0 when loading begins, 1 when everything is loaded.
    virtual float progress() const = 0;
    // The loaded scene has taken the boot scene's place.
    virtual bool isDone() const = 0;
};

// The boot view: when its object starts it has the game scene ("Main") loaded in the background
// and, once the progress reaches 0.9, fades its loading picture away; the loaded scene then
// replaces the boot scene. `harinezumi` is the loading animation, which the code leaves alone.
class LoadScene : public BehaviourOf<LoadScene> {
public:
    static constexpr std::string_view kTypeName = "LoadScene";
    static constexpr std::string_view kGameScene = "Main";
    static constexpr float kFadeProgress = 0.9f;
    static constexpr double kFadeTime = 0.5;

    explicit LoadScene(BootLoading& loading) : loading_(&loading) {}
    LoadScene(LoadScene const& other);

    ObjectRef harinezumi;
    ObjectRef loadingScreenCG;

    void declare() override;
    void start() override;

private:
    Routine load();

    BootLoading* loading_;
};

}
