// The item list of the largest kind of the sample content (the wallpapers, shared by every
// character) in the real game scene: building its cards and drawing the first frame, with the
// pictures decoded afresh (cold) and cached (warm), and one frame of scrolling it. The first
// frame should stay under 100 ms warm and a scrolling frame under 16.7 ms.
// Run build/bench/shop/shop_bench.
#include <benchmark/benchmark.h>

#include "content/Const.h"
#include "core/GameController.h"
#include "core/GameScene.h"
#include "home/U1.h"
#include "platform/db/EmbeddedDatabase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScrollView.h"
#include "platform/headless/Harness.h"
#include "platform/media/Resources.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "shop/ShopScreens.h"
#include "story/StoryScreens.h"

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
        registerStoryScreens(harness.behaviours());
        registerShopScreens(harness.behaviours());
        if (!loadGameScene(harness.engine(), QM_SOURCE_DIR "/assets/scene.json", environment).empty())
            throw std::runtime_error("the game scene does not load");
        harness.step();
        GameController& game = *GameController::Instance;
        game.select_char_no = 1;
        game.select_item_kbn = Const::SHOP_KBN_KABEGAMI;
        Scene& list = game.GetScene(SCENE_ID::U4_3);
        list.object().setActive(true);
        list.SetOpacity(1);
    }

    Scene& list() { return GameController::Instance->GetScene(SCENE_ID::U4_3); }
};

void openList(benchmark::State& state, bool cold)
{
    Game game;
    Resources& resources = game.harness.engine().resources();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (ObjectPtr const& card : game.harness.require("U4_3/List/Viewport/Content").children())
                destroy(*card);
            game.harness.step();
            resources.unloadUnused();
            state.ResumeTiming();
        }
        game.list().commonScene();
        game.harness.step();
    }
}

void BM_OpenItemListCold(benchmark::State& state) { openList(state, true); }
void BM_OpenItemListWarm(benchmark::State& state) { openList(state, false); }

void BM_ScrollItemListFrame(benchmark::State& state)
{
    Game game;
    game.list().commonScene();
    game.harness.step();
    auto& scroll = game.harness.require("U4_3/List").need<ScrollView>();
    float position = 1;
    float step = -0.02f;
    for (auto _ : state) {
        position += step;
        if (position <= 0 || position >= 1)
            step = -step;
        scroll.setVerticalNormalizedPosition(position);
        game.harness.step();
    }
}

BENCHMARK(BM_OpenItemListCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenItemListWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollItemListFrame)->Unit(benchmark::kMillisecond);

}
}

BENCHMARK_MAIN();
