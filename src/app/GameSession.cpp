#include "app/GameSession.h"

#include "app/SavingRefusedNotice.h"

#include "core/BootLoader.h"
#include "core/GameScene.h"
#include "core/Soundtrack.h"
#include "home/U1.h"
#include "room/RoomScreens.h"
#include "shop/ShopScreens.h"
#include "story/StoryScreens.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/base/Log.h"
#include "platform/db/EmbeddedDatabase.h"
#include "platform/db/RestDatabase.h"
#include "platform/db/RuledDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/FilePreferenceStore.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/OpenProtectedStore.h"
#include "platform/services/SystemLanguage.h"
#include "platform/services/SystemServices.h"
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

// The hosted database when its address is set (its rules are deployed there, and the client
// holds no secret); else the embedded one, in its own file or in the data folder, under the same
// rules file.
std::unique_ptr<Database> openDatabase(InstallSettings const& settings, DataFolder const& data, WebClient& web,
    std::filesystem::path const& online)
{
    if (!settings.database_url.empty()) {
        log::info("Online database: the hosted one");
        return std::make_unique<RestDatabase>(web, settings.database_url, std::string());
    }
    std::optional<std::filesystem::path> file;
    if (!settings.database_file.empty())
        file = std::filesystem::absolute(settings.database_file);
    else
        file = data.file("online.db");
    if (!file)
        log::warning("Online database: no place for the embedded one; it is kept in memory for this run");
    return std::make_unique<RuledDatabase>(std::make_unique<EmbeddedDatabase>(file, online / "seed.json"),
        readRulesFile(online / "database.rules.json"));
}

// A first start speaks the system's language: Japanese to a Japanese system, English to any
// other. Without a system to ask (the tests' sessions) it is Japanese, the record's own default.
int32_t firstGengo(SystemServices* system)
{
    if (!system)
        return 0;
    std::string const locale = system->locale();
    return locale.empty() || isJapaneseLocale(locale) ? 0 : 1;
}

}

GameSession::GameSession(DataFolder const& data, InstallSettings const& settings, SystemServices* system, Audio* audio)
    : preferences_(openPreferences(data))
    , secrets_(openProtectedStore(data))
    , web_(main_thread_)
    , environment_{*preferences_, *secrets_, SavePlatform{"Other", [] { return randomUuid(); }, {}, {}, firstGengo(system)},
          {}, {}, {}, {}}
    , data_(data)
    , settings_(settings)
    , novel_saves_(data.file("novel"))
{
    environment_.web = &web_;
    environment_.clock_host = settings.clock_host;
    environment_.system = system;
    environment_.site_root = settings.site_root;
    environment_.data = &data_;
    if (!audio) {
        own_audio_ = std::make_unique<RecordingAudio>();
        audio = own_audio_.get();
    }
    environment_.audio = audio;
    gallery_.emplace(
        [given = settings.gallery_dir] {
            return DesktopGallery::locateAlbum(given, processEnvironment(), DesktopGallery::askXdgPictures);
        },
        settings.opener);
    environment_.gallery = &*gallery_;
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

InstallationFault GameSession::installationFault(std::string const& panel) const
{
    auto const file = scene_file_.parent_path() / "layouts" / (panel + ".json");
    return InstallationFault("the installation is incomplete: the game has no panel \"" + panel + "\" (" +
        file.string() + " is missing or broken); reinstall the game");
}

void GameSession::load(Engine& engine, std::filesystem::path const& scene_file)
{
    engine_ = &engine;
    scene_file_ = scene_file;
    database_ = openDatabase(settings_, data_, web_, scene_file.parent_path() / "online");
    environment_.database = database_.get();
    // What the player did in a frame is on its way to the disk when the frame ends, so that a
    // crash loses at most that frame.
    end_of_frame_ = engine.onEndOfFrame([this] { preferences_->flushInBackground(); });
    soundtrack_ = std::make_unique<Soundtrack>(engine, *environment_.audio);
    registerCoreBehaviours(engine.behaviours(), environment_);
    registerHomeScreen(engine.behaviours(), environment_);
    registerStoryScreens(engine.behaviours());
    registerShopScreens(engine.behaviours());
    registerRoomScreens(engine.behaviours());
    books_ = std::async(std::launch::async, NovelBooks::read, scene_file.parent_path() / "content",
                        engine.resources().root() / "Novel" / "Story");
    // The loader logs what it finds wrong as it goes.
    boot_ = std::make_unique<BootLoader>(engine, environment_, scene_file);
    boot_->showBootView();
    if (!engine.find("Boot")) {
        // The engine goes with the fault; the loader must not outlive it.
        boot_.reset();
        throw installationFault("Boot");
    }
}

void GameSession::everyFrame()
{
    main_thread_.drain();
    // The controller starts in the frame after the hand-over; the player is there by then.
    if (boot_ && boot_->isDone() && !novel_started_) {
        // Checked before the controller starts, in this frame.
        if (auto missing = GameController::missingPanel(engine_->root()))
            throw installationFault(*missing);
        startNovel();
    }
    if (soundtrack_ && GameController::Instance)
        soundtrack_->follow(*GameController::Instance);
    if (!refusal_shown_ && GameController::Instance && preferences_->savingRefused()) {
        refusal_shown_ = true;
        showSavingRefusedNotice(*engine_, GameController::Instance->getGengo() == 1);
    }
}

void GameSession::startNovel()
{
    novel_started_ = true;
    NovelPlayerConfig config;
    config.content_dir = scene_file_.parent_path() / "content";
    config.save_dir = novel_saves_;
    config.audio = environment_.audio;
    try {
        config.books = books_.get();
        novel_ = std::make_unique<GameNovel>(*engine_, environment_, scene_file_.parent_path() / "layouts", std::move(config));
    } catch (std::exception const& e) {
        log::error(std::string("No stories can be read: ") + e.what());
    }
}

namespace {

void stopRoutinesUnder(RoutineScheduler& routines, Object& object)
{
    routines.stopAll(object.weak_from_this());
    for (ObjectPtr const& child : object.children())
        stopRoutinesUnder(routines, *child);
}

}

// The screens' routines wait on the controller and the novel player, which go now: none of them
// may run another frame.
void GameSession::close()
{
    if (engine_) {
        engine_->removeEndOfFrameListener(end_of_frame_);
        stopRoutinesUnder(engine_->routines(), engine_->root());
    }
    novel_.reset();
    boot_.reset();
    soundtrack_.reset();
}

}
