// A text-mode chapter page: 1,000 speaker-prefixed lines of about 40 characters, mostly
// Japanese. What the reader does when the page opens: every line measured for its height at the
// line item's width, and the lines of the first screen laid out and rasterised
// (ReaderOpensChapterPageCold, against the budget of 30 ms for a fresh engine); the parts on
// their own besides, and a full layout of every line for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Utf8.h"
#include "platform/gfx/Texture.h"
#include "platform/text/TextEngine.h"

namespace {

constexpr int kLines = 1000;
constexpr float kItemWidth = 640;

// Deterministic lines cut from a pool of sentences, a few of them English.
std::vector<std::string> chapterLines()
{
    static char const* const speakers[] = {"神崎", "柊", "二人", "男性", "司書", ""};
    auto pool = qm::utf8::codePoints(
        "探偵たちは雨の降る夜、古い図書館の奥で一冊の本を見つけた。これは誰が書いたものだろうと彼女は言い、"
        "頁をめくった。そこには、この街の誰も知らない物語が、小さな文字でびっしりと書かれていた。"
        "仕立屋の店先に灯りがともり、紙の神様は静かに笑った。菓子屋の甘い匂いが路地に流れてくる。"
        "事件の鍵は、時計塔の三番目の窓にあるはずだ。明日の朝までに答えを出さなければならない。");
    char const* const english[] = {"The detectives of Quillmere walked through the rain to the old library.",
                                   "\"Who wrote this?\" she asked, turning the page slowly."};
    std::mt19937 random(7);
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::string speaker = speakers[random() % std::size(speakers)];
        std::string line = speaker.empty() ? "" : speaker + "　「";
        if (i % 10 == 9) {
            line += english[random() % std::size(english)];
        } else {
            size_t start = random() % (pool.size() - 40);
            for (size_t k = 0; k < 36 + random() % 8; ++k)
                line += pool[start + k];
        }
        if (!speaker.empty())
            line += "」";
        lines.push_back(line);
    }
    return lines;
}

qm::TextStyle readerStyle()
{
    qm::TextStyle style;
    style.font_size = 28;
    return style;
}

// Heights of every line item of a page, with the measurement caches warm from earlier pages.
void MeasureChapterPage(benchmark::State& state)
{
    qm::TextEngine engine;
    if (!engine.hasFont()) {
        state.SkipWithError("no font");
        return;
    }
    auto lines = chapterLines();
    auto style = readerStyle();
    for (auto _ : state) {
        float total = 0;
        for (auto const& line : lines)
            total += engine.preferredHeight(line, style, kItemWidth);
        benchmark::DoNotOptimize(total);
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(MeasureChapterPage)->Unit(benchmark::kMillisecond);

// Times `pass` on a new engine each iteration; making and dropping the engine is not timed.
template <class Pass>
void onFreshEngines(benchmark::State& state, Pass pass)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<qm::TextEngine>();
        state.ResumeTiming();
        pass(*engine);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

// The first page after start: a fresh engine whose width caches are empty.
void MeasureChapterPageCold(benchmark::State& state)
{
    auto lines = chapterLines();
    auto style = readerStyle();
    onFreshEngines(state, [&](qm::TextEngine& engine) {
        float total = 0;
        for (auto const& line : lines)
            total += engine.preferredHeight(line, style, kItemWidth);
        benchmark::DoNotOptimize(total);
    });
}
BENCHMARK(MeasureChapterPageCold)->Unit(benchmark::kMillisecond);

// Full layouts (runs, positions, exact run widths) of every line, as drawing needs them.
void LayoutChapterPage(benchmark::State& state)
{
    qm::TextEngine engine;
    auto lines = chapterLines();
    auto style = readerStyle();
    for (auto _ : state) {
        size_t count = 0;
        for (auto const& line : lines)
            count += engine.layout(line, style, {kItemWidth, 200}).lines.size();
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(LayoutChapterPage)->Unit(benchmark::kMillisecond);

// The same on a fresh engine: every run is shaped once to find its exact width.
void LayoutChapterPageCold(benchmark::State& state)
{
    auto lines = chapterLines();
    auto style = readerStyle();
    onFreshEngines(state, [&](qm::TextEngine& engine) {
        size_t count = 0;
        for (auto const& line : lines)
            count += engine.layout(line, style, {kItemWidth, 200}).lines.size();
        benchmark::DoNotOptimize(count);
    });
}
BENCHMARK(LayoutChapterPageCold)->Unit(benchmark::kMillisecond);

// Opening the page as the reader does on a fresh engine: every height measured, then the lines
// that fill the first screen (1,334 canvas units) laid out and rasterised, as their items are
// drawn. The "laid_out" counter says how many lines the first screen took.
void ReaderOpensChapterPageCold(benchmark::State& state)
{
    constexpr float kScreenHeight = 1334;
    constexpr float kLinePadding = 60;  // as the page's line items have
    auto lines = chapterLines();
    auto style = readerStyle();
    size_t laid_out = 0;
    onFreshEngines(state, [&](qm::TextEngine& engine) {
        std::vector<float> heights;
        for (auto const& line : lines)
            heights.push_back(engine.preferredHeight(line, style, kItemWidth) + kLinePadding);
        float filled = 0;
        laid_out = 0;
        for (size_t i = 0; i < lines.size() && filled < kScreenHeight; ++i, ++laid_out) {
            auto layout = engine.layout(lines[i], style, {kItemWidth, heights[i]});
            auto picture = engine.picture(layout, 1);
            qm::Texture target(picture.width, picture.height);
            engine.render(layout, 1, target);
            benchmark::DoNotOptimize(target.pixels());
            filled += heights[i];
        }
    });
    state.counters["laid_out"] = static_cast<double>(laid_out);
}
BENCHMARK(ReaderOpensChapterPageCold)->Unit(benchmark::kMillisecond);

// One line item's picture, laid out and rasterised at the desktop's usual scale.
void RenderLineItem(benchmark::State& state)
{
    qm::TextEngine engine;
    auto lines = chapterLines();
    auto style = readerStyle();
    size_t i = 0;
    for (auto _ : state) {
        auto layout = engine.layout(lines[i++ % lines.size()], style, {kItemWidth, 200});
        auto picture = engine.picture(layout, 1);
        qm::Texture target(picture.width, picture.height);
        engine.render(layout, 1, target);
        benchmark::DoNotOptimize(target.pixels());
    }
}
BENCHMARK(RenderLineItem)->Unit(benchmark::kMicrosecond);

}
