#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm {

class BehaviourRegistry;
class Engine;
struct GameEnvironment;

// Registers the controller and, under every screen code, a panel on the Scene defaults; a
// screen class registered afterwards under its code takes that panel's place.
void registerCoreBehaviours(BehaviourRegistry& registry, GameEnvironment& environment);

// Builds the game scene from `scene_file` (assets/scene.json; layouts in the "layouts" folder
// beside it): reads its settings and templates into the environment and attaches its panels
// under the engine's root in order. Returns every problem found, empty when there is none.
std::vector<std::string> loadGameScene(Engine& engine, std::filesystem::path const& scene_file,
    GameEnvironment& environment);

}
