#pragma once

#include "content/Str.h"
#include "core/LoadScene.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Routine.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

class Engine;
struct GameEnvironment;

struct BootOptions {
    // Layouts of the game scene are built on the main thread, one after another, until this
    // much of a frame has gone (at least one a frame); zero builds one a frame.
    std::chrono::microseconds frame_budget{8000};
};

// The start of the game. It shows the boot view (layout "Boot": the boot picture and the loading
// animation) and, when the view asks, loads the game scene: the scene's layouts a few a frame on
// the main thread (they decode pictures through the engine's resources), the content asset on a
// worker thread. When both are done it reads the scene's settings and templates into the
// environment and replaces the boot view with the game scene, whose controller starts in the
// next frame.
//
// The app, once its engine is made and the game's behaviours registered
// (registerCoreBehaviours and the screens'):
//     BootLoader boot(engine, environment, assets / "scene.json");
//     boot.showBootView();
//     ...then runs its frame loop as usual; isDone() tells when the game scene has taken over.
// The loader must outlive the loading (until isDone()).
class BootLoader final : public BootLoading {
public:
    // `scene_file`: assets/scene.json, with the layouts folder and content folder beside it.
    BootLoader(Engine& engine, GameEnvironment& environment, std::filesystem::path scene_file,
        BootOptions options = {});
    ~BootLoader() override;
    BootLoader(BootLoader const&) = delete;
    BootLoader& operator=(BootLoader const&) = delete;

    // Registers the boot view's behaviour and builds the view under the engine's root. Returns
    // the view's problems (they are logged too).
    std::vector<std::string> showBootView();

    // Only the game scene, "Main", can be loaded; another name throws std::invalid_argument.
    // Loading starts once; a second call does nothing.
    void beginLoading(std::string_view scene_name) override;
    // Four fifths for the scene's layouts, one fifth for the content asset.
    float progress() const override;
    bool isDone() const override { return done_; }

    // Everything wrong with the game scene, its settings and its content; complete once done.
    std::vector<std::string> const& problems() const { return problems_; }

    static constexpr float kSceneShare = 0.8f;

private:
    using Content = std::pair<Str, std::vector<std::string>>;

    Routine load();
    void takeContent();
    void handOver();

    Engine& engine_;
    GameEnvironment& environment_;
    std::filesystem::path scene_file_;
    BootOptions options_;
    LayoutLoader layouts_;
    std::optional<SceneLoading> scene_;
    std::future<Content> content_;
    bool content_ready_ = false;
    bool done_ = false;
    std::vector<std::string> problems_;
    // Owns the loading routine, so that it runs on after the boot view is gone.
    std::shared_ptr<int> owner_ = std::make_shared<int>(0);
};

}
