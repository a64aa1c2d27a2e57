#include "app/NovelDemo.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/headless/Harness.h"
#include "platform/media/ImageCodec.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/text/TextEngine.h"

namespace qm {

namespace {

constexpr int kFailed = 1;
// Headless, a chapter ends in a few hundred frames; this many means it does not end.
constexpr int kHeadlessFrameLimit = 200000;

NovelPlayerConfig configFor(NovelDemoPlan const& plan, bool keep_saves)
{
    NovelPlayerConfig config;
    config.content_dir = plan.assets / "content";
    if (keep_saves && plan.data_dir)
        config.save_dir = *plan.data_dir / "novel";
    config.show_title = false;
    return config;
}

bool english(std::string const& label)
{
    return label.size() > 3 && label.ends_with("_en");
}

int runHeadless(NovelDemoPlan const& plan)
{
    Harness harness({plan.resources, plan.assets / "layouts", std::make_unique<TextEngine>(FontSettings{plan.font}), {}});
    std::vector<std::string> problems;
    NovelPlayer player(harness.engine(), harness.layouts(), harness.engine().root(), configFor(plan, false));
    player.on_problem = [&](NovelProblem const& p) { problems.push_back(p.toString()); };
    player.setRunToEnd(true);
    player.setLanguage(english(plan.label) ? "English" : "Japanese");
    player.jumpToLabel(plan.label);
    int frames = 0;
    while (!player.isScenarioEnded() && frames++ < kHeadlessFrameLimit)
        harness.step();
    if (!player.isScenarioEnded())
        problems.push_back(plan.label + ": does not end after " + std::to_string(kHeadlessFrameLimit) + " frames");
    for (auto const& problem : problems)
        std::cerr << problem << "\n";
    std::cout << plan.label << ": " << player.backlog().size() << " lines, " << problems.size() << " problems\n";
    return problems.empty() ? 0 : kFailed;
}

int runWindow(NovelDemoPlan const& plan)
{
    if (!SdlWindow::startVideo())
        return kFailed;
    WindowOptions options{"Quillmere — " + plan.label, plan.window_width, plan.window_height, true,
        plan.software_renderer ? RendererKind::Software : RendererKind::Gpu};
    Vec2 const size = SdlWindow::plannedSize(options);
    float const scale = std::min(size.x / kCanvasWidth, size.y / kCanvasHeight);
    std::unique_ptr<SdlWindow> window = SdlWindow::open(options);
    if (!window)
        return kFailed;
    Engine engine(EngineConfig{plan.resources, scale}, std::make_unique<TextEngine>(FontSettings{plan.font}));
    engine.setCapture([&window](DrawList const& list) { return window->renderer().capture(list); });
    LayoutLoader layouts(plan.assets / "layouts", engine.behaviours(), &engine.resources());
    NovelPlayer player(engine, layouts, engine.root(), configFor(plan, true));
    engine.onPause([&player](bool paused) {
        if (paused)
            player.saveAutoMain();
    });
    player.setLanguage(english(plan.label) ? "English" : "Japanese");
    player.jumpToLabel(plan.label);
    // An unknown label ends at once (the player logged why): there is nothing to show.
    if (player.isScenarioEnded())
        return kFailed;

    std::vector<InputEvent> events;
    auto previous = std::chrono::steady_clock::now();
    bool first = true;
    long frame = 0;
    while (!player.isScenarioEnded()) {
        events.clear();
        Lifecycle const meaning = window->pollEvents(events);
        if (meaning == Lifecycle::Quit)
            break;
        if (meaning == Lifecycle::Pause || meaning == Lifecycle::Resume)
            engine.setPaused(meaning == Lifecycle::Pause);
        // The engine gives keys only to a focused text field; the reader takes them itself.
        for (auto const& event : events)
            if (auto const* key = std::get_if<KeyEvent>(&event))
                player.handleKey(key->key);
        auto const now = std::chrono::steady_clock::now();
        double const delta = first || plan.frames ? 1.0 / 60
                                                  : std::clamp(std::chrono::duration<double>(now - previous).count(), 0.0, 0.1);
        first = false;
        previous = now;
        engine.frame(delta, events);
        DrawList list;
        engine.draw(list);
        window->draw(list);
        window->present();
        engine.endFrame();
        if (plan.frames && ++frame >= *plan.frames) {
            engine.setPaused(true);
            if (plan.screenshot.empty())
                return 0;
            std::string error;
            TexturePtr picture = window->renderer().capture(list);
            if (picture && writePngFile(*picture, plan.screenshot, &error))
                return 0;
            log::error("cannot write the screenshot " + plan.screenshot.string() + (error.empty() ? "" : ": " + error));
            return kFailed;
        }
    }
    engine.setPaused(true);
    return 0;
}

}

int runNovelDemo(NovelDemoPlan const& plan)
{
    try {
        return plan.headless ? runHeadless(plan) : runWindow(plan);
    } catch (std::exception const& e) {
        // A shipped file missing or broken (the player's layouts): the installation is at fault.
        log::error(std::string("cannot play ") + plan.label + ": " + e.what());
        return kFailed;
    }
}

}
