#pragma once

#include "platform/engine/Layout.h"
#include "platform/novel/NovelPlayer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class BehaviourRegistry;
class Engine;
struct GameEnvironment;
struct SceneResult;

// Registers the controller, the loading overlay, the novel title's automatic start, the novel
// player's layout behaviours and, under every screen code, a panel on the Scene defaults; a
// screen class registered afterwards under its code takes that panel's place.
void registerCoreBehaviours(BehaviourRegistry& registry, GameEnvironment& environment);

// The folder of the content asset's lists for a scene file: <assets>/content/Str beside
// <assets>/scene.json.
std::filesystem::path contentFolder(std::filesystem::path const& scene_file);
// The table of reading rewards beside it.
std::filesystem::path rewardTableFile(std::filesystem::path const& scene_file);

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

// The game's novel player, built under the game scene's novel layer ("NovelLayer") once the
// scene is there and made known to the controller as `environment.novel`. Its title view is
// pressed by an automatic start and every scenario start hides the loading overlay; the
// controller hands it the keys while the novel layer is active (GameController::goBack).
//
// The owner drops it while the engine still runs: the player takes its layout out of the tree
// and its listeners off the engine. Throws LookupError when the scene has no novel layer and
// std::runtime_error when the player's layout cannot be built.
class GameNovel {
public:
    GameNovel(Engine& engine, GameEnvironment& environment, std::filesystem::path const& layouts_folder,
        NovelPlayerConfig config);
    ~GameNovel();
    GameNovel(GameNovel const&) = delete;
    GameNovel& operator=(GameNovel const&) = delete;

    NovelPlayer& player() { return *player_; }

private:
    Engine& engine_;
    GameEnvironment& environment_;
    LayoutLoader layouts_;
    std::unique_ptr<NovelPlayer> player_;
};

}
