// The desktop program: flags and settings, the player's data folder, the window (or none), the
// engine with the scene, and the frame loop until the player quits or the run's end is reached.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/AppLoop.h"
#include "app/Flags.h"
#include "app/HeadlessBackend.h"
#include "app/InstallSettings.h"
#include "app/Script.h"
#include "app/TestScene.h"
#include "app/WindowBackend.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/services/DataFolder.h"
#include "platform/services/LogFile.h"
#include "platform/text/TextEngine.h"

namespace qm {
namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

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
    if (!options.database_token_file.empty()) {
        auto token = readFile(options.database_token_file);
        if (!token)
            return "cannot read the database token file " + options.database_token_file;
        settings.database_token = token->substr(0, token->find_first_of("\r\n"));
    }
    if (auto problem = validate(settings))
        return problem->message;
    return settings;
}

// The engine with the scene loaded and drawn once, so that its pictures are decoded and its
// labels rasterised before the first frame. Null when there is no scene to show.
std::unique_ptr<Engine> buildEngine(std::filesystem::path const& resources, std::filesystem::path const& assets,
                                    std::filesystem::path const& scene_file, std::string const& font,
                                    float raster_scale)
{
    if (!std::filesystem::is_regular_file(scene_file)) {
        log::error("No scene file at " + scene_file.string());
        return nullptr;
    }
    auto engine = std::make_unique<Engine>(EngineConfig{resources, raster_scale},
                                           std::make_unique<TextEngine>(FontSettings{font}));
    registerTestSceneBehaviours(engine->behaviours());
    LayoutLoader loader(assets / "layouts", engine->behaviours(), &engine->resources());
    SceneResult scene = loadScene(scene_file, loader);
    for (LayoutProblem const& problem : scene.problems)
        log::error(problem.toString());
    for (ObjectPtr& panel : scene.panels)
        engine->root().addChild(std::move(panel));
    DrawList warm_up;
    engine->draw(warm_up);
    return engine;
}

int run(Options const& options)
{
    auto settings_or_error = installSettings(options);
    if (auto const* problem = std::get_if<std::string>(&settings_or_error))
        return usageError(*problem);
    InstallSettings const settings = std::get<InstallSettings>(settings_or_error);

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
    std::unique_ptr<LogFile> log_file;
    if (auto file = data->file("log.txt"))
        log_file = LogFile::open(*file);

    std::filesystem::path const assets = options.assets_dir.empty() ? QM_DEFAULT_ASSETS_DIR : options.assets_dir;
    std::filesystem::path const resources =
        options.resources_dir.empty() ? QM_DEFAULT_RESOURCES_DIR : options.resources_dir;

    bool const bounded = options.frames || options.exit_after_first_frame || !options.script.empty();
    std::filesystem::path const scene_file =
        assets / (options.scene.empty() ? "layouts/test/showcase.scene" : options.scene);
    auto const build = [&](float raster_scale) {
        return buildEngine(resources, assets, scene_file, settings.font, raster_scale);
    };

    std::unique_ptr<Backend> backend;
    std::unique_ptr<Engine> engine;
    if (options.headless) {
        backend = std::make_unique<HeadlessBackend>();
        engine = build(backend->pixelScale());
    } else {
        WindowOptions const window_options{"Quillmere", options.window_width, options.window_height, !bounded,
                                           settings.renderer == "software" ? RendererKind::Software : RendererKind::Gpu};
        if (!SdlWindow::startVideo())
            return kFailed;
        // Making the window and its renderer is most of the start-up; the scene is built and
        // drawn once meanwhile, at the scale the window will have.
        Vec2 const size = SdlWindow::plannedSize(window_options);
        auto building = std::async(std::launch::async, build,
                                   std::min(size.x / kCanvasWidth, size.y / kCanvasHeight));
        auto window = SdlWindow::open(window_options);
        engine = building.get();
        if (!window)
            return kFailed;
        backend = std::make_unique<WindowBackend>(std::move(window));
    }
    if (!engine)
        return kFailed;

    AppLoop loop(*engine, *backend, bounded ? Pacing::Fixed : Pacing::RealTime);
    int status = 0;
    if (options.exit_after_first_frame) {
        loop.frame();
        // For start-up timing from outside: the system's monotonic clock when the frame was shown.
        std::cout << "first-frame-ns "
                  << std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::steady_clock::now().time_since_epoch()).count()
                  << std::endl;
    } else if (options.frames) {
        loop.runFrames(*options.frames);
    } else if (!options.script.empty()) {
        if (auto failure = runScript(script, loop)) {
            log::error(options.script + ":" + std::to_string(failure->line) + ": " + failure->message);
            status = kFailed;
        }
    } else {
        while (loop.frame()) {
        }
    }
    // Every way out is a pause for the game, so that it keeps what it must.
    if (!loop.quitRequested())
        engine->setPaused(true);

    if (!options.screenshot.empty()) {
        auto problem = loop.frameCount() ? writeScreenshot(backend->capture(loop.lastFrame()), options.screenshot)
                                         : std::optional<std::string>("no frame was drawn");
        if (problem) {
            log::error(*problem);
            status = kFailed;
        }
    }
    if (!options.dump_tree.empty()) {
        if (auto problem = writeTreeDump(*engine, options.dump_tree)) {
            log::error(*problem);
            status = kFailed;
        }
    }
    if (options.frame_stats)
        std::cout << loop.frameStats() << std::endl;
    return status;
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
