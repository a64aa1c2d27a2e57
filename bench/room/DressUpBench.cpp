// The dress-up editor in the game as the program starts it, reached as a player reaches it (home,
// the room of the first character, its menu, the dress-up button): putting one garment on (the tap
// and the frame that shows it, its pictures cached or read afresh), opening the list of the largest kind of the sample content (the
// accessories: the nothing tile and five items), and, on a list of 60 accessories (the sample's
// rows repeated under new ids, as a full catalogue would be), opening it and one frame of
// scrolling it. Each should stay within a frame at 60 frames a second (16.7 ms).
// Run build/bench/room/dress_up_bench.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "content/Const.h"
#include "content/Str.h"
#include "core/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ScrollView.h"
#include "platform/media/Resources.h"
#include "room/U5_3.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace qm {
namespace {

constexpr char const* kTiles = "U5_3/Item/Bg/List/Viewport/Content/";

struct Editor : bench::BenchGame {
    Editor()
    {
        tapAndSettle("U1/Pages/Viewport/Content/Menu/GoRoom");
        tapAndSettle("U5_1/Charas/Chara1");
        tapAndSettle("U5_2/Menu/Handle");
        tapAndSettle("U5_2/Menu/Kigae");
    }
    void showKind(int kind) { tapAndSettle("U5_3/Menu/Kind" + std::to_string(kind)); }
    // The first character's accessories repeated under new ids until there are `count`.
    void lengthenAccessories(size_t count)
    {
        // The game reads its content through a const view; the content itself is the session's.
        StrList& items = const_cast<Str*>(GameController::Instance->str_list)->ItemYuzuki;
        std::vector<StrItem> accessories;
        for (StrItem const& row : items)
            if (row.PARA1 == "アクセサリー")
                accessories.push_back(row);
        for (size_t i = accessories.size(); i < count; ++i) {
            StrItem copy = accessories[i % accessories.size()];
            copy.ID = std::to_string(900 + i);
            items.push_back(copy);
        }
    }
};

// The outer garment on and off by turns: each tap changes the outfit, its record and the
// character drawn. Cold: the garment's pictures are read and decoded afresh for each put-on.
void putOnGarment(benchmark::State& state, bool cold)
{
    Editor editor;
    editor.showKind(Const::SHOP_KBN_OUTER);
    editor.tap(std::string(kTiles) + "non");
    editor.frame();
    if (U5_3::current().getHuku(Const::SHOP_KBN_OUTER) != "non")
        throw std::runtime_error("the tap on the nothing tile took nothing off");
    Resources& resources = editor.harness.engine().resources();
    for (auto _ : state) {
        editor.tap(std::string(kTiles) + "201");
        editor.frame();
        state.PauseTiming();
        editor.tap(std::string(kTiles) + "non");
        editor.frame();
        if (cold)
            resources.unloadUnused();
        state.ResumeTiming();
    }
}

void BM_PutOnGarmentWarm(benchmark::State& state) { putOnGarment(state, false); }
void BM_PutOnGarmentCold(benchmark::State& state) { putOnGarment(state, true); }

// The kind button's tap and the first frame of the list: the tiles built, the free items
// recorded, the worn accessories marked.
void openKind(benchmark::State& state, size_t tiles)
{
    Editor editor;
    if (tiles > 0)
        editor.lengthenAccessories(tiles);
    for (auto _ : state) {
        editor.tap("U5_3/Menu/Kind" + std::to_string(Const::SHOP_KBN_ACCESSORIES));
        editor.frame();
        state.PauseTiming();
        editor.tapAndSettle("U5_3/Item/Bg/Close");
        state.ResumeTiming();
    }
}

void BM_OpenLargestKind(benchmark::State& state) { openKind(state, 0); }
void BM_OpenListOf60(benchmark::State& state) { openKind(state, 60); }

void BM_ScrollListOf60Frame(benchmark::State& state)
{
    Editor editor;
    editor.lengthenAccessories(60);
    editor.showKind(Const::SHOP_KBN_ACCESSORIES);
    auto& scroll = editor.harness.require("U5_3/Item/Bg/List").need<ScrollView>();
    Object& content = editor.harness.require(std::string(kTiles).substr(0, std::string(kTiles).size() - 1));
    float const top = content.localPosition().y;
    scroll.setVerticalNormalizedPosition(0);
    editor.frame();
    if (content.localPosition().y == top)
        throw std::runtime_error("the list of 60 tiles does not scroll");
    float position = 0;
    float step = 0.05f;
    for (auto _ : state) {
        position += step;
        if (position <= 0 || position >= 1)
            step = -step;
        scroll.setVerticalNormalizedPosition(position);
        editor.frame();
    }
}

BENCHMARK(BM_PutOnGarmentWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutOnGarmentCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargestKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenListOf60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollListOf60Frame)->Unit(benchmark::kMillisecond);

}
}

BENCHMARK_MAIN();
