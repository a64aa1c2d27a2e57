// Opening a document of the settings in the viewer and drawing its first frame, in the real game
// scene: the terms of use (1,628 characters in English), the licence notices (9,873) and the
// longest licence (26,540). A frame should stay under 16.7 ms. Run build/bench/home/viewer_bench.
#include <benchmark/benchmark.h>

#include "core/GameController.h"
#include "core/GameScene.h"
#include "home/U1.h"
#include "home/U7.h"
#include "home/U7_View.h"
#include "platform/db/EmbeddedDatabase.h"
#include "platform/headless/Harness.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "shop/ShopScreens.h"

#include <stdexcept>

namespace qm {
namespace {

struct Game {
    MemoryPreferenceStore preferences;
    MemoryProtectedStore secrets;
    EmbeddedDatabase database{std::nullopt, QM_SOURCE_DIR "/assets/online/seed.json"};
    GameEnvironment environment{preferences, secrets, SavePlatform{"Other", [] { return std::string("bench"); }, {}}};
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};

    Game()
    {
        environment.database = &database;
        registerCoreBehaviours(harness.behaviours(), environment);
        registerHomeScreen(harness.behaviours(), environment);
        registerShopScreens(harness.behaviours());
        if (!loadGameScene(harness.engine(), QM_SOURCE_DIR "/assets/scene.json", environment).empty())
            throw std::runtime_error("the game scene does not load");
        harness.step();
    }
};

void openAndDraw(benchmark::State& state, int gengo)
{
    Game game;
    GameController& controller = *GameController::Instance;
    controller.save_data->gengo = gengo;
    ObjectPtr const& viewer = controller.GetScene(SCENE_ID::U7).object().need<U7>().view_popup;
    for (auto _ : state) {
        U7_View* view = openDocumentViewer(viewer, *controller.pop_up_layer, static_cast<int>(state.range(0)));
        game.harness.step();
        state.PauseTiming();
        destroy(view->object());
        game.harness.step();
        state.ResumeTiming();
    }
}

void BM_ViewerJapanese(benchmark::State& state) { openAndDraw(state, 0); }
void BM_ViewerEnglish(benchmark::State& state) { openAndDraw(state, 1); }
BENCHMARK(BM_ViewerJapanese)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerEnglish)->Arg(1)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

}
}

BENCHMARK_MAIN();
