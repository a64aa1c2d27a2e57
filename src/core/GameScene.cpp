/*
 * Makes the game's behaviours known to the engine by type name, then builds the game scene from
 * its file and connects the novel player to it. Registration has to come before loading, because
 * the layout loader is given the engine's behaviour registry. Loading fills the shared
 * GameEnvironment with settings, templates, texts and rewards, and what goes wrong is collected as
 * lines of text for the caller. GameNovel comes last, as it requires the "NovelLayer" object, and
 * it publishes its player in the same environment.
 */
#include "core/GameScene.h"

#include "content/LocalizationBehaviours.h"
#include "content/StringTable.h"
#include "core/AutoStartGame.h"
#include "core/Bounce.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "core/SceneId.h"
#include "core/TopMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/novel/NovelBehaviours.h"
#include "platform/novel/NovelScreens.h"
#include "room/RoomBehaviours.h"

#include <nlohmann/json.hpp>

namespace qm {

void registerCoreBehaviours(BehaviourRegistry& registry, GameEnvironment& environment)
{
    // The factory keeps a reference to the environment, so the environment must outlive each use
    // of the registry.
    registry.add(std::string(GameController::kTypeName),
        [&environment] { return std::make_unique<GameController>(environment); });
    registry.add<LoadingScreen>(std::string(LoadingScreen::kTypeName));
    registry.add<AutoStartGame>(std::string(AutoStartGame::kTypeName));
    registry.add<Bounce>(std::string(Bounce::kTypeName));
    registerLocalizationBehaviours(registry);
    registerNovelBehaviours(registry);
    registerMenuBehaviours(registry);
    registerRoomBehaviours(registry);
    std::vector<SCENE_ID> panels(kRegisteredScenes.begin(), kRegisteredScenes.end());
    panels.push_back(SCENE_ID::U20);
    for (SCENE_ID id : panels) {
        std::string code = sceneIdName(id);
        // The name is captured by value, since the loop's string is gone before the factory runs.
        registry.add(code, [code] { return std::make_unique<Scene>(code); });
    }
}

// For "game/scene.json" this gives "game/content/Str".
std::filesystem::path contentFolder(std::filesystem::path const& scene_file)
{
    return scene_file.parent_path() / "content" / "Str";
}

std::filesystem::path rewardTableFile(std::filesystem::path const& scene_file)
{
    return scene_file.parent_path() / "content" / "Rewards.csv";
}

// Fills the environment as far as it can: a problem is noted and reading goes on. Problems from
// the settings and the string table get the file name in front, while template problems are added
// as the loader words them.
std::vector<std::string> readGameSceneSettings(SceneResult const& scene, LayoutLoader& loader, std::string const& file,
    GameEnvironment& environment)
{
    std::vector<std::string> problems;
    std::vector<std::string> setting_problems;
    environment.settings = readSceneSettings(*scene.settings, setting_problems);
    for (auto const& problem : setting_problems)
        problems.push_back(file + ": " + problem);
    // The string table is optional; a scene without one is no problem.
    if (auto table = scene.settings->find("stringTable"); table != scene.settings->end())
        for (auto const& problem : StringTable::Instance().load(*table))
            problems.push_back(file + ": " + problem);

    // An empty name leaves `out` as it was. A template that fails to load can add several lines:
    // the loader's own problems and then the missing template.
    auto readTemplate = [&](std::string const& key, std::string const& name, ObjectPtr& out) {
        if (name.empty()) {
            problems.push_back(file + ": settings." + key + ": no template named");
            return;
        }
        std::vector<LayoutProblem> template_problems;
        out = loader.templateOf(name, template_problems);
        for (auto const& problem : template_problems)
            problems.push_back(problem.toString());
        if (!out)
            problems.push_back(file + ": settings." + key + ": missing template \"" + name + "\"");
    };
    readTemplate("fade_obj", environment.settings.fade_obj, environment.fade_obj);
    readTemplate("commonToast", environment.settings.commonToast, environment.commonToast);
    // Unlike the two templates above, this one may go unnamed without a problem being reported.
    if (!environment.settings.popup_adv_save.empty())
        readTemplate("popup_adv_save", environment.settings.popup_adv_save, environment.popup_adv_save);
    return problems;
}

std::vector<std::string> loadGameScene(Engine& engine, std::filesystem::path const& scene_file,
    GameEnvironment& environment)
{
    std::vector<std::string> problems;
    LayoutLoader loader(scene_file.parent_path() / "layouts", engine.behaviours(), &engine.resources());
    SceneResult scene = loadScene(scene_file, loader);
    for (auto const& problem : scene.problems)
        problems.push_back(problem.toString());
    for (auto const& problem : readGameSceneSettings(scene, loader, scene_file.filename().string(), environment))
        problems.push_back(problem);
    for (auto const& problem : environment.str_list.loadFolder(contentFolder(scene_file)))
        problems.push_back(problem);
    environment.rewards = readRewardTable(rewardTableFile(scene_file), problems);

    // The panels join the root after the environment is filled, and they join even when problems
    // were found; the caller decides whether the scene is usable.
    for (ObjectPtr& panel : scene.panels)
        engine.root().addChild(std::move(panel));
    return problems;
}

GameNovel::GameNovel(Engine& engine, GameEnvironment& environment, std::filesystem::path const& layouts_folder,
    NovelPlayerConfig config)
    : engine_(engine)
    , environment_(environment)
    , layouts_(layouts_folder, engine.behaviours(), &engine.resources())
{
    Object& layer = engine.require("NovelLayer");
    player_ = std::make_unique<NovelPlayer>(engine, layouts_, layer, std::move(config));
    NovelPlayer& player = *player_;
    player.on_scenario_start = [] { LoadingScreen::Instance().Hide(); };
    // The reference stays good because the player lives on the heap behind player_, whatever
    // happens to the local name.
    player.root().require("Title").add<AutoStartGame>().title = [&player] { player.title().pressStart(); };
    environment_.novel = player_.get();
}

GameNovel::~GameNovel()
{
    // Clears the pointer only while it is still this player's: if another GameNovel has published
    // its own since, that one stays.
    if (environment_.novel == player_.get())
        environment_.novel = nullptr;
}

}
