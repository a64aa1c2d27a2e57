#include "core/GameScene.h"

#include "content/LocalizationBehaviours.h"
#include "core/GameController.h"
#include "core/SceneId.h"
#include "core/TopMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"

#include <nlohmann/json.hpp>

namespace qm {

void registerCoreBehaviours(BehaviourRegistry& registry, GameEnvironment& environment)
{
    registry.add(std::string(GameController::kTypeName),
        [&environment] { return std::make_unique<GameController>(environment); });
    registerLocalizationBehaviours(registry);
    registerMenuBehaviours(registry);
    std::vector<SCENE_ID> panels(kRegisteredScenes.begin(), kRegisteredScenes.end());
    panels.push_back(SCENE_ID::U20);
    for (SCENE_ID id : panels) {
        std::string code = sceneIdName(id);
        registry.add(code, [code] { return std::make_unique<Scene>(code); });
    }
}

std::vector<std::string> loadGameScene(Engine& engine, std::filesystem::path const& scene_file,
    GameEnvironment& environment)
{
    std::vector<std::string> problems;
    LayoutLoader loader(scene_file.parent_path() / "layouts", engine.behaviours(), &engine.resources());
    SceneResult scene = loadScene(scene_file, loader);
    for (auto const& problem : scene.problems)
        problems.push_back(problem.toString());

    std::string const file = scene_file.filename().string();
    std::vector<std::string> setting_problems;
    environment.settings = readSceneSettings(*scene.settings, setting_problems);
    for (auto const& problem : setting_problems)
        problems.push_back(file + ": " + problem);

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
    if (!environment.settings.popup_adv_save.empty())
        readTemplate("popup_adv_save", environment.settings.popup_adv_save, environment.popup_adv_save);

    for (ObjectPtr& panel : scene.panels)
        engine.root().addChild(std::move(panel));
    return problems;
}

}
