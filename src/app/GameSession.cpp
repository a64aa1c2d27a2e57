#include "app/GameSession.h"

#include "core/GameScene.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/FilePreferenceStore.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/OpenProtectedStore.h"
#include "platform/services/Uuid.h"

namespace qm {

namespace {

std::unique_ptr<PreferenceStore> openPreferences(DataFolder const& data)
{
    if (auto file = data.file("preferences.dat"))
        return std::make_unique<FilePreferenceStore>(*file);
    log::error("No place for the preference store in " + data.root().string() + "; nothing will be kept");
    return std::make_unique<MemoryPreferenceStore>();
}

}

GameSession::GameSession(DataFolder const& data, InstallSettings const& settings)
    : preferences_(openPreferences(data))
    , secrets_(openProtectedStore(data))
    , web_(main_thread_)
    , environment_{*preferences_, *secrets_, SavePlatform{"Other", [] { return randomUuid(); }, {}}, {}, {}, {}, {}}
{
    environment_.web = &web_;
    environment_.clock_host = settings.clock_host;
    if (auto file = data.file("analytics.jsonl"))
        environment_.analytics.file = *file;
    environment_.analytics.measurement.endpoint = settings.analytics_endpoint;
}

GameSession::~GameSession() = default;

void GameSession::load(Engine& engine, std::filesystem::path const& scene_file)
{
    registerCoreBehaviours(engine.behaviours(), environment_);
    for (std::string const& problem : loadGameScene(engine, scene_file, environment_))
        log::error(problem);
}

}
