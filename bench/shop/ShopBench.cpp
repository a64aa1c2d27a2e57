// The item list of the largest kind of the sample content (the wallpapers, shared by every
// character) in the real game scene: building its cards and drawing the first frame, with the
// pictures decoded afresh (cold) and cached (warm), and one frame of scrolling it. The first
// frame should stay under 100 ms warm and a scrolling frame under 16.7 ms.
// Run build/bench/shop/shop_bench.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "content/Const.h"
#include "core/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScrollView.h"
#include "platform/media/Resources.h"

namespace qm {
namespace {

// The game on the item list of the wallpapers of the first character.
struct Game : bench::BenchGame {
    Game()
    {
        GameController& game = *GameController::Instance;
        game.select_char_no = 1;
        game.select_item_kbn = Const::SHOP_KBN_KABEGAMI;
        list().object().setActive(true);
        list().SetOpacity(1);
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
            game.frame();
            resources.unloadUnused();
            state.ResumeTiming();
        }
        game.list().commonScene();
        game.frame();
    }
}

void BM_OpenItemListCold(benchmark::State& state) { openList(state, true); }
void BM_OpenItemListWarm(benchmark::State& state) { openList(state, false); }

void BM_ScrollItemListFrame(benchmark::State& state)
{
    Game game;
    game.list().commonScene();
    game.frame();
    auto& scroll = game.harness.require("U4_3/List").need<ScrollView>();
    float position = 1;
    float step = -0.02f;
    for (auto _ : state) {
        position += step;
        if (position <= 0 || position >= 1)
            step = -step;
        scroll.setVerticalNormalizedPosition(position);
        game.frame();
    }
}

BENCHMARK(BM_OpenItemListCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenItemListWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollItemListFrame)->Unit(benchmark::kMillisecond);

}
}

BENCHMARK_MAIN();
