#pragma once

#include "content/MainStoryReleaseInfo.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace qm {

// The values the game scene gives the controller: the "settings" of assets/scene.json.
struct SceneSettings {
    bool isDebug = false;
    bool isDistributed = false;
    std::vector<std::string> endingStoryList;
    std::vector<MainStoryReleaseInfo> mainStoryReleaseInfos;
    // Layout files of the templates.
    std::string fade_obj;
    std::string commonToast;
    std::string popup_adv_save;
};

// Reads what it can; each value that is there but unusable adds a line to `problems` and keeps
// its default. Keys it does not know are left for others.
SceneSettings readSceneSettings(nlohmann::json const& settings, std::vector<std::string>& problems);

}
