#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qm {

class BehaviourRegistry;
class Engine;
class LayoutLoader;
struct GameEnvironment;
struct SceneResult;

// Registers the controller, the loading overlay, the novel title's automatic start and, under
// every screen code, a panel on the Scene defaults; a screen class registered afterwards under
// its code takes that panel's place.
void registerCoreBehaviours(BehaviourRegistry& registry, GameEnvironment& environment);

// The folder of the content asset's lists for a scene file: <assets>/content/Str beside
// <assets>/scene.json.
std::filesystem::path contentFolder(std::filesystem::path const& scene_file);

// What a built game scene gives the game: its settings and the templates they name go into the
// environment, its string table into StringTable::Instance(). `file` names the scene file in
// problems. Returns every problem found.
std::vector<std::string> readGameSceneSettings(SceneResult const& scene, LayoutLoader& loader, std::string const& file,
    GameEnvironment& environment);

// Builds the game scene from `scene_file` (assets/scene.json; layouts in the "layouts" folder
// beside it) at once, with its settings and its content asset, and attaches its panels under the
// engine's root in order. Returns every problem found, empty when there is none.
std::vector<std::string> loadGameScene(Engine& engine, std::filesystem::path const& scene_file,
    GameEnvironment& environment);

}
