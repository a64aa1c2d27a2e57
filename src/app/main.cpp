// The desktop program: flags and settings, the player's data folder, the window (or none), the
// engine with the scene, and the frame loop until the player quits or the run's end is reached.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/AppLoop.h"
#include "app/ComposePreview.h"
#include "app/Flags.h"
#include "app/GameSession.h"
#include "app/HarnessHost.h"
#include "app/InstallSettings.h"
#include "app/NovelDemo.h"
#include "app/Script.h"
#include "app/TestScene.h"
#ifdef __EMSCRIPTEN__
#include "app/WebPage.h"
#endif
#include "platform/audio/DeviceAudio.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/headless/Harness.h"
#include "platform/sdl/SdlSystemServices.h"
#include "platform/services/SystemLanguage.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/DataFolder.h"
#include "platform/services/LogFile.h"
#include "platform/text/TextEngine.h"

namespace qm {
namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

#ifdef __EMSCRIPTEN__
// In a page the files are read on its main thread, and a person's frames come from the browser.
constexpr std::launch kBuildWhileWindowOpens = std::launch::deferred;
constexpr Pacing kPersonPacing = Pacing::Display;
#else
constexpr std::launch kBuildWhileWindowOpens = std::launch::async;
constexpr Pacing kPersonPacing = Pacing::RealTime;
#endif

int usageError(std::string const& message)
{
    std::cerr << "quillmere: " << message << "\n";
    return kBadUsage;
}

std::optional<std::string> readFile(std::filesystem::path const& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Settings file, then environment, then flags.
std::variant<InstallSettings, std::string> installSettings(Options const& options)
{
    Environment const env = processEnvironment();
    InstallSettings settings;
    SettingsError error;
    if (!options.settings_file.empty()) {
        auto file = readSettingsFile(options.settings_file, error);
        if (!file)
            return error.message;
        settings.apply(*file);
    } else if (auto usual = defaultSettingsFile(env); usual && std::filesystem::exists(*usual)) {
        auto file = readSettingsFile(*usual, error);
        if (!file)
            return error.message;
        settings.apply(*file);
    }
    settings.apply(settingsFromEnvironment(env));
    settings.apply(options.settings);
    if (auto problem = validate(settings))
        return problem->message;
    return settings;
}

// Loads the scene's panels under the root; every problem is logged and the run goes on with
// what could be built. False when there is no scene file at all.
bool attachScene(Engine& engine, LayoutLoader& loader, std::filesystem::path const& scene_file)
{
    if (!std::filesystem::is_regular_file(scene_file)) {
        log::error("No scene file at " + scene_file.string());
        return false;
    }
    registerTestSceneBehaviours(engine.behaviours());
    SceneResult scene = loadScene(scene_file, loader);
    for (LayoutProblem const& problem : scene.problems)
        log::error(problem.toString());
    for (ObjectPtr& panel : scene.panels)
        engine.root().addChild(std::move(panel));
    return true;
}

using SceneLoader = std::function<bool(Engine&, LayoutLoader&)>;

void printFirstFrameTime()
{
    // For start-up timing from outside: the system's monotonic clock when the frame was shown.
    std::cout << "first-frame-ns "
              << std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                     .count()
              << std::endl;
}

volatile std::sig_atomic_t g_stop_requested = 0;

void requestStop(int)
{
    g_stop_requested = 1;
}

struct RunPlan {
    Options const& options;
    std::vector<ScriptStep> const& script;
    std::filesystem::path resources;
    std::filesystem::path assets;
    InstallSettings const& settings;
    SceneLoader load;
    std::function<void()> every_frame;
    std::function<void()> after_pause;
    // What the game keeps in the engine's tree and listeners is let go of before the engine.
    std::function<void()> release;
    // A run that is not bounded by frames or a script also ends once this says so.
    std::function<bool()> finished;
};

bool runIsOver(RunPlan const& plan)
{
    return plan.finished && plan.finished();
}

// Calls the plan's release when a run leaves, however it leaves; made right after the engine, so
// that it goes first.
class ReleaseGame {
public:
    explicit ReleaseGame(RunPlan const& plan) : plan_(plan) {}
    ~ReleaseGame()
    {
        if (armed_ && plan_.release)
            plan_.release();
    }
    ReleaseGame(ReleaseGame const&) = delete;
    ReleaseGame& operator=(ReleaseGame const&) = delete;
    // The engine outlives this scope: whoever holds it next releases the game.
    void handOver() { armed_ = false; }

private:
    RunPlan const& plan_;
    bool armed_ = true;
};

// The engine with the scene loaded and drawn once, so that its pictures are decoded and its
// labels rasterised before the first frame. Null when there is no scene to show. A load that fails
// or throws is released here, while its engine is still there.
std::unique_ptr<Engine> buildEngine(RunPlan const& plan, float raster_scale)
{
    auto engine = std::make_unique<Engine>(EngineConfig{plan.resources, raster_scale},
                                           std::make_unique<TextEngine>(FontSettings{plan.settings.font}));
    LayoutLoader loader(plan.assets / "layouts", engine->behaviours(), &engine->resources());
    ReleaseGame release(plan);
    if (!plan.load(*engine, loader))
        return nullptr;
    release.handOver();
    DrawList warm_up;
    engine->draw(warm_up);
    return engine;
}

// What is left to do at the end of every run: the last pause, the screenshot and the tree dump.
int finish(int status, RunPlan const& plan, Engine& engine, TexturePtr const& picture)
{
    Options const& options = plan.options;
    // Every way out is a pause for the game, so that it keeps what it must.
    engine.setPaused(true);
    if (plan.after_pause)
        plan.after_pause();
    if (!options.screenshot.empty()) {
        if (auto problem = writeScreenshot(picture, options.screenshot)) {
            log::error(*problem);
            status = kFailed;
        }
    }
    if (!options.dump_tree.empty()) {
        if (auto problem = writeTreeDump(engine, options.dump_tree)) {
            log::error(*problem);
            status = kFailed;
        }
    }
    return status;
}

int runHeadless(RunPlan const& plan)
{
    Options const& options = plan.options;
    HarnessOptions harness_options;
    harness_options.resource_root = plan.resources;
    harness_options.layout_root = plan.assets / "layouts";
    harness_options.text = std::make_unique<TextEngine>(FontSettings{plan.settings.font});
    Harness harness(std::move(harness_options));
    ReleaseGame const release(plan);
    if (!plan.load(harness.engine(), harness.layouts()))
        return kFailed;

    int status = 0;
    HarnessHost host(harness, plan.every_frame);
    if (options.exit_after_first_frame) {
        host.runFrames(1);
        printFirstFrameTime();
    } else if (options.frames) {
        host.runFrames(*options.frames);
    } else if (!options.script.empty()) {
        if (auto failure = runScript(plan.script, host)) {
            log::error(options.script + ":" + std::to_string(failure->line) + ": " + failure->message);
            status = kFailed;
        }
    } else {
        // Without a window, Ctrl-C and a termination request are the way to quit.
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        while (!g_stop_requested && !runIsOver(plan)) {
            auto const next = std::chrono::steady_clock::now() + std::chrono::microseconds(16'667);
            host.runFrames(1);
            std::this_thread::sleep_until(next);
        }
    }
    TexturePtr picture = options.screenshot.empty() ? nullptr : harness.engine().captureScreen();
    return finish(status, plan, harness.engine(), picture);
}

int runWindow(RunPlan const& plan)
{
    Options const& options = plan.options;
    bool const bounded = options.frames || options.exit_after_first_frame || !options.script.empty();
    WindowOptions const window_options{"Quillmere", options.window_width, options.window_height, options.vsync.value_or(!bounded),
                                       plan.settings.renderer == "software" ? RendererKind::Software
                                                                           : RendererKind::Gpu};
    if (!SdlWindow::startVideo())
        return kFailed;
    // Making the window and its renderer is most of the start-up; the scene is built and drawn
    // once meanwhile, at the scale the window will have.
    Vec2 const size = SdlWindow::plannedSize(window_options);
    float const scale = std::min(size.x / kCanvasWidth, size.y / kCanvasHeight);
    auto building = std::async(kBuildWhileWindowOpens, [&plan, scale] { return buildEngine(plan, scale); });
    std::unique_ptr<SdlWindow> window = SdlWindow::open(window_options);
    std::unique_ptr<Engine> engine = building.get();
    if (!engine)
        return kFailed;
    ReleaseGame const release(plan);
    if (!window)
        return kFailed;
    engine->setCapture([&window](DrawList const& list) { return window->renderer().capture(list); });

    AppLoop loop(*engine, *window, bounded ? Pacing::Fixed : kPersonPacing);
    loop.everyFrame(plan.every_frame);
    loop.afterPause(plan.after_pause);
    if (options.frame_stats)
        loop.keepFrameTimes();
#ifdef __EMSCRIPTEN__
    if (!bounded)
        runInPage(loop, *engine);
#endif
    int status = 0;
    if (options.exit_after_first_frame) {
        loop.frame();
        printFirstFrameTime();
    } else if (options.frames) {
        loop.runFrames(*options.frames);
    } else if (!options.script.empty()) {
        if (auto failure = runScript(plan.script, loop)) {
            log::error(options.script + ":" + std::to_string(failure->line) + ": " + failure->message);
            status = kFailed;
        }
    } else {
        while (loop.frame() && !runIsOver(plan)) {
        }
    }
    if (options.frame_stats)
        std::cout << loop.frameStats() << std::endl;
    TexturePtr picture;
    if (!options.screenshot.empty() && loop.frameCount())
        picture = window->renderer().capture(loop.lastFrame());
    return finish(status, plan, *engine, picture);
}

int run(Options const& options)
{
    auto settings_or_error = installSettings(options);
    if (auto const* problem = std::get_if<std::string>(&settings_or_error))
        return usageError(*problem);
    InstallSettings settings = std::get<InstallSettings>(settings_or_error);

    std::vector<ScriptStep> script;
    if (!options.script.empty()) {
        auto text = readFile(options.script);
        if (!text)
            return usageError("cannot read the script " + options.script);
        auto parsed = parseScript(*text);
        if (auto const* error = std::get_if<ScriptError>(&parsed))
            return usageError(options.script + ":" + std::to_string(error->line) + ": " + error->message);
        script = std::get<std::vector<ScriptStep>>(std::move(parsed));
    }

    std::optional<std::filesystem::path> given_data;
    if (!settings.data_dir.empty())
        given_data = std::filesystem::absolute(settings.data_dir);
    auto data = DataFolder::locate(given_data);
    if (!data || !data->ensure())
        return kFailed;
    // The embedded online database stands in for the hosted one, which every device shares: every
    // profile of this user finds it in the user's data folder.
    if (settings.database_file.empty())
        if (auto user = DataFolder::locate(); user && user->ensure())
            if (auto file = user->file("online.db"))
                settings.database_file = file->string();
    std::unique_ptr<LogFile> log_file;
    if (auto file = data->file("log.txt"))
        log_file = LogFile::open(*file);

    std::filesystem::path const assets = options.assets_dir.empty() ? QM_DEFAULT_ASSETS_DIR : options.assets_dir;
    std::filesystem::path const resources =
        options.resources_dir.empty() ? QM_DEFAULT_RESOURCES_DIR : options.resources_dir;

    if (!options.play.empty() && options.headless && options.script.empty() && !options.frames)
        return checkScene({options.play, resources, assets, settings.font});
    // The window plays sound, opened once the window is there; a headless run notes what would
    // play.
    std::unique_ptr<Audio> audio;
    // The game itself, or a scene of its own given by --scene (the test scenes).
    std::unique_ptr<GameSession> game;
    // Without a window nothing is opened or copied: what is asked is only noted.
    std::unique_ptr<SystemServices> system;
    if (options.headless) {
        auto recording = std::make_unique<RecordingSystemServices>();
        recording->locale_name = systemLocale();
        system = std::move(recording);
    } else
        system = std::make_unique<SdlSystemServices>();
    SceneLoader load;
    std::function<void()> every_frame;
    std::function<void()> after_pause;
    std::function<void()> release;
    std::function<bool()> finished;
    std::unique_ptr<ComposePreview> preview;
    std::unique_ptr<PlayScene> play;
    if (!options.play.empty()) {
        play = std::make_unique<PlayScene>(options.play, data->root(), assets);
        load = [&play](Engine& engine, LayoutLoader&) { return play->load(engine); };
        release = [&play] { play->release(); };
        finished = [&play] { return play->finished(); };
    } else if (options.compose) {
        std::optional<StringList> outfit;
        if (!options.outfit.empty())
            outfit = ComposePreview::parseOutfit(options.outfit);
        if (!options.outfit_file.empty()) {
            auto text = readFile(options.outfit_file);
            if (!text)
                return usageError("cannot read the outfit file " + options.outfit_file);
            outfit = ComposePreview::parseOutfit(*text);
        }
        preview = std::make_unique<ComposePreview>(options.compose, std::move(outfit));
        load = [&preview, assets](Engine& engine, LayoutLoader& loader) { return preview->load(engine, loader, assets); };
    } else if (options.scene.empty()) {
        std::filesystem::path const scene_file = assets / "scene.json";
        // Opening the stores may wait for the desktop's Secret Service: it is done with the rest
        // of the scene, while the window opens.
        load = [&game, &data, &settings, &system, &audio, &options, resources, scene_file](Engine& engine, LayoutLoader&) {
            if (!std::filesystem::is_regular_file(scene_file)) {
                log::error("No game scene at " + scene_file.string());
                return false;
            }
            if (!options.headless)
                audio = openDeviceAudio(resources);
            game = std::make_unique<GameSession>(*data, settings, system.get(), audio.get());
            game->load(engine, scene_file);
            return true;
        };
        every_frame = [&game] {
            if (game)
                game->everyFrame();
        };
        after_pause = [&game] {
            if (game)
                game->flush();
        };
        // The sound goes with the game, before the window takes SDL down.
        release = [&game, &audio] {
            if (game)
                game->close();
            audio.reset();
        };
    } else {
        load = [scene_file = assets / options.scene](Engine& engine, LayoutLoader& loader) {
            return attachScene(engine, loader, scene_file);
        };
    }
    RunPlan const plan{options, script, resources, assets, settings, load, every_frame, after_pause, release, finished};
    try {
        return options.headless ? runHeadless(plan) : runWindow(plan);
    } catch (InstallationFault const& fault) {
        log::error(fault.what());
        return kFailed;
    }
}

}
}

int main(int argc, char** argv)
{
    auto parsed = qm::parseFlags({argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)});
    if (auto const* error = std::get_if<qm::FlagError>(&parsed))
        return qm::usageError(error->message);
    qm::Options const& options = std::get<qm::Options>(parsed);
    if (options.help) {
        std::cout << qm::helpText();
        return 0;
    }
    return qm::run(options);
}
