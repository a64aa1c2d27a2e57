#include "app/GameSession.h"

#include "core/GameScene.h"
#include "home/U1.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/AtomicFile.h"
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

// A random id made once and kept in the data folder: what the measurement service counts this
// installation by. Empty, with a log line, when it can be neither read nor kept.
std::string installationId(DataFolder const& data)
{
    auto const file = data.file("installation-id.txt");
    if (!file)
        return {};
    FileRead const read = readWholeFile(*file);
    if (read.status == FileRead::Status::Ok) {
        std::string id = read.bytes.substr(0, read.bytes.find('\n'));
        if (!id.empty())
            return id;
    }
    std::string const id = randomUuid();
    std::string error;
    if (!writeFileAtomically(*file, id + "\n", error)) {
        log::warning("Cannot keep the installation id in " + file->string() + ": " + error);
        return {};
    }
    return id;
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
    MeasurementSettings& measurement = environment_.analytics.measurement;
    measurement.endpoint = settings.analytics_endpoint;
    measurement.measurement_id = settings.analytics_measurement_id;
    measurement.api_secret = settings.analytics_secret;
    if (measurement.configured())
        measurement.client_id = installationId(data);
}

GameSession::~GameSession() = default;

void GameSession::load(Engine& engine, std::filesystem::path const& scene_file)
{
    registerCoreBehaviours(engine.behaviours(), environment_);
    registerHomeScreen(engine.behaviours(), environment_);
    for (std::string const& problem : loadGameScene(engine, scene_file, environment_))
        log::error(problem);
}

}
