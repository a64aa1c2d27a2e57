#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"

namespace qm {

// The component kinds layouts can name, with their properties. A property setter returns an
// error text when the value is not acceptable.
struct ComponentKind {
    using Setter = std::function<std::optional<std::string>(Component&, nlohmann::json const&)>;
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, Setter, std::less<>> properties;
};

ComponentKind const* findComponentKind(std::string_view type);

// The handler bindings a component carries, by property name.
std::vector<std::pair<std::string, HandlerBinding const*>> bindingsOf(Component const& component);
// Problems with paths a component refers to below its object (a scroll view's content).
std::vector<std::string> checkReferences(Component const& component);

}
