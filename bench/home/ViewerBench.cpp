// Opening a document of the settings in the viewer and drawing its first frame, in the real game
// scene: the terms of use (1,628 characters in English), the licence notices (9,873) and the
// longest licence (26,540). A frame should stay under 16.7 ms. Run build/bench/home/viewer_bench.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "core/GameController.h"
#include "home/U7.h"
#include "home/U7_View.h"

namespace qm {
namespace {

void openAndDraw(benchmark::State& state, int gengo)
{
    bench::BenchGame game;
    GameController& controller = *GameController::Instance;
    controller.save_data->gengo = gengo;
    ObjectPtr const& viewer = controller.GetScene(SCENE_ID::U7).object().need<U7>().view_popup;
    for (auto _ : state) {
        U7_View* view = openDocumentViewer(viewer, *controller.pop_up_layer, static_cast<int>(state.range(0)));
        game.frame();
        state.PauseTiming();
        destroy(view->object());
        game.frame();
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
