#pragma once

#include "platform/engine/Behaviour.h"

#include <memory>
#include <string>
#include <string_view>

namespace qm {

class OpacityGroup;

// A screen panel. Panels exist from the start and are only shown and hidden; the controller
// calls these operations on them. Every default does nothing unless said otherwise.
//
// A panel whose own screen class is not there uses Scene itself, registered under the screen's
// code; screen classes derive from SceneOf<T>.
class Scene : public Behaviour {
public:
    explicit Scene(std::string type_name = "Scene") : type_name_(std::move(type_name)) {}

    std::string_view typeName() const override { return type_name_; }
    std::unique_ptr<Component> clone() const override { return std::make_unique<Scene>(*this); }

    // Entered forward (from a parent screen, a menu or a fade mode).
    virtual void startScene() {}
    // Returned to from a child screen.
    virtual void backScene() {}
    // Brought back after story reading or an abandoned load. Default: shown at full opacity.
    virtual void Restore();
    // The set-up the three entries above share.
    virtual void commonScene() {}
    // The header's back button was pressed while this screen is current.
    virtual void backButton() {}
    virtual void closeScene() {}
    virtual void startScene2() {}

    // The panel's opacity group, or null.
    OpacityGroup* GetOpacityGroup() const;
    // Throws LookupError when the panel has no opacity group.
    void SetOpacity(float value);
    void SetVisible(bool visible);

private:
    std::string type_name_;
};

template <class Derived>
class SceneOf : public Scene {
public:
    SceneOf() : Scene(std::string(Derived::kTypeName)) {}
    std::string_view typeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<Derived const&>(*this));
    }
};

}
