// What a player waits for in the main story, in the game as the program starts it (headless, books
// already indexed at start-up): a tap on the read button until the chapter's first line is drawn,
// and the frame that first shows the volume screen. Frames are timed one by one (manual time);
// the "frames" counter says how many frames the wait spans, which at 60 Hz is the latency a player
// sees on top of the time.

#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "core/GameController.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/engine/ScrollView.h"
#include "story/LogStory.h"
#include "story/StoryLaunch.h"
#include "story/TextStoryPage.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace qm {
namespace {

// The game on the main story's volume list.
struct Game : bench::BenchGame {
    Game()
    {
        tapAndSettle("U1/Pages/Viewport/Content/Menu/GoMain");
        tapAndSettle("U2_1/Body/Info/GoVolumes");
    }
    NovelPlayer& player() { return *GameController::Instance->novelPlayer(); }
};

void BM_TapReadToFirstDrawnLine(benchmark::State& state)
{
    Game game;
    game.tapAndSettle("U2_2/Body/List/Viewport/Content/1");
    int frames = 0;
    double first = -1;
    for (auto _ : state) {
        // Once a chapter was left, the volume asks whether to go on from its autosave: from the
        // start, then.
        bool const asked = game.harness.engine().find("PopUpLayer/AutoSaveQuestion") && game.active("PopUpLayer/AutoSaveQuestion");
        std::string const read = asked ? "PopUpLayer/AutoSaveQuestion/Bg/FromStart" : "U2_3/Body/ReadButton";
        auto [seconds, count] = game.timeUntil(read, [&] { return !game.player().currentText().empty(); });
        state.SetIterationTime(seconds);
        frames = count;
        if (first < 0)
            first = seconds;
        StoryLaunch::of(*GameController::Instance).StopReadingAndBack();
        game.settle();
        if (game.active("U2_2"))
            game.tapAndSettle("U2_2/Body/List/Viewport/Content/1");
    }
    state.counters["frames"] = frames;
    state.counters["first_ms"] = first * 1000;
}
BENCHMARK(BM_TapReadToFirstDrawnLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_VolumeScreenFirstFrame(benchmark::State& state)
{
    Game game;
    double first = -1;
    for (auto _ : state) {
        double const seconds
            = game.frameWhere("U2_2/Body/List/Viewport/Content/1", [&] { return game.active("U2_3"); });
        state.SetIterationTime(seconds);
        if (first < 0)
            first = seconds;
        game.settle();
        game.tapAndSettle("U2_3/Body/TopBar/Back");
    }
    state.counters["first_ms"] = first * 1000;
}
BENCHMARK(BM_VolumeScreenFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A chapter of 1,000 text rows for the text-mode page (its command rows besides): the first
// chapter's rows over and over.
BookSheet thousandLines(NovelPlayer const& player)
{
    BookSheet const chapter = player.library().findBook("kashi/kashi_main_001")->sheet(0);
    BookSheet sheet{chapter.name, {chapter.rows.front()}};
    for (size_t shown = 0; shown < 1000;) {
        for (size_t r = 1; r < chapter.rows.size() && shown < 1000; ++r) {
            sheet.rows.push_back(chapter.rows[r]);
            shown = logLines(sheet, false, {}).size();
        }
    }
    return sheet;
}

TextStoryPage& textPage(Game& game) { return game.harness.require("U2_3/LogStory").need<TextStoryPage>(); }

// The page of a chapter of 1,000 lines from its rows to its first drawn frame (the rows read into
// lines, every item made and measured, the frame drawn); first_ms is the cold one.
void BM_TextPageOpenToFirstFrame(benchmark::State& state)
{
    Game game;
    game.tapAndSettle("U2_2/Body/List/Viewport/Content/1");
    BookSheet const sheet = thousandLines(game.player());
    auto names = [&](std::string_view key) { return game.player().content().speakerName(key, NovelLanguage::Japanese); };
    double first = -1;
    size_t items = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        auto const start = Clock::now();
        TextStoryPage& page = textPage(game);
        page.open({"bench", logLines(sheet, false, names), "end", 30});
        game.frame();
        double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (first < 0)
            first = seconds;
        items = page.content().childCount();
        page.close();
        game.frames(2);
    }
    state.counters["first_ms"] = first * 1000;
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_TextPageOpenToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Scrolling that page from its top to its end at a brisk flick's pace (60 canvas units a
// frame); the time is the slowest frame.
void BM_TextPageScrollEndToEnd(benchmark::State& state)
{
    Game game;
    game.tapAndSettle("U2_2/Body/List/Viewport/Content/1");
    BookSheet const sheet = thousandLines(game.player());
    auto names = [&](std::string_view key) { return game.player().content().speakerName(key, NovelLanguage::Japanese); };
    TextStoryPage& page = textPage(game);
    page.open({"bench", logLines(sheet, false, names), "end", 30});
    game.frame();
    int frames = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        float const range = page.scroll().scrollRange().y;
        double slowest = 0;
        frames = 0;
        for (float offset = 0; offset <= range; offset += 60) {
            page.scroll().setVerticalNormalizedPosition(1 - offset / range);
            auto const start = Clock::now();
            game.frame();
            slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
            ++frames;
        }
        state.SetIterationTime(slowest);
        page.scroll().setVerticalNormalizedPosition(1);
        game.frame();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TextPageScrollEndToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}
}

BENCHMARK_MAIN();
