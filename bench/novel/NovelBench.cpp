// The novel player's costs: indexing every bundled book at start, a frame while a line types
// out (beside re-setting a label's text every frame, the obvious way), what a new line costs,
// and saving a bookmark with its thumbnail.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"
#include "platform/engine/Label.h"
#include "platform/headless/Harness.h"
#include "platform/novel/NovelLibrary.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/novel/NovelSaveManager.h"
#include "platform/novel/NovelTypewriter.h"

namespace qm {
namespace {

constexpr char kLine[] = "作家の街と呼ばれるこの街で、白峰柚月は小さな菓子店を営んでいる。朝の光がガラスケースに差し込み、"
                         "焼き菓子の甘い匂いが通りまで流れていく。";

struct Reader {
    explicit Reader(std::optional<std::filesystem::path> saves = std::nullopt)
    {
        log::setStderrEnabled(false);
        harness = std::make_unique<Harness>(HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
        NovelPlayerConfig config;
        config.content_dir = QM_SOURCE_DIR "/assets/content";
        config.save_dir = std::move(saves);
        config.show_title = false;
        player = std::make_unique<NovelPlayer>(harness->engine(), harness->layouts(), harness->engine().root(), config);
        player->jumpToLabel("kashi_main_001");
        harness->step(60);
    }
    std::unique_ptr<Harness> harness;
    std::unique_ptr<NovelPlayer> player;
};

void BM_IndexEveryBook(benchmark::State& state)
{
    for (auto _ : state) {
        auto library = NovelLibrary::load(QM_BUILD_DIR "/resources/Novel/Story");
        benchmark::DoNotOptimize(library.labelCount());
    }
}
BENCHMARK(BM_IndexEveryBook)->Unit(benchmark::kMillisecond);

// One whole headless frame (updates, routines, tweens, the draw list) while a line types out.
void BM_FrameWhileALineTypes(benchmark::State& state)
{
    Reader reader;
    reader.player->setSettings({30, 1, 0, 30});
    for (auto _ : state) {
        if (reader.player->lineComplete() || reader.player->isScenarioEnded()) {
            state.PauseTiming();
            reader.player->advance();
            if (reader.player->isScenarioEnded())
                reader.player->jumpToLabel("kashi_main_001");
            state.ResumeTiming();
        }
        reader.harness->step();
    }
}
BENCHMARK(BM_FrameWhileALineTypes)->Unit(benchmark::kMicrosecond);

// The same frame when a label's whole text is set anew every frame with one character more.
void BM_FrameRelabellingEachCharacter(benchmark::State& state)
{
    log::setStderrEnabled(false);
    Harness harness(HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
    auto box = Object::create("Box");
    box->rect().size = {660, 230};
    auto& label = box->add<Label>();
    label.setFontSize(30);
    harness.engine().root().addChild(box);
    std::string const line = kLine;
    std::vector<size_t> cuts;
    for (std::string_view point : utf8::codePoints(line))
        cuts.push_back(static_cast<size_t>(point.data() + point.size() - line.data()));
    size_t at = 0;
    for (auto _ : state) {
        label.setText(line.substr(0, cuts[at]));
        at = (at + 1) % cuts.size();
        harness.step();
    }
}
BENCHMARK(BM_FrameRelabellingEachCharacter)->Unit(benchmark::kMicrosecond);

// What a new line costs once: layout, one rasterised picture, the characters' edges.
void BM_LineStart(benchmark::State& state)
{
    log::setStderrEnabled(false);
    Harness harness(HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
    auto box = Object::create("Box");
    box->rect().size = {660, 230};
    Object& added = harness.engine().root().addChild(box);
    NovelTypewriter typewriter(added);
    TextStyle style;
    style.font_size = 30;
    std::string const lines[2] = {kLine, std::string(kLine) + "。"};  // the text engine caches a repeated text
    size_t at = 0;
    for (auto _ : state) {
        typewriter.setText(harness.engine(), lines[at], style);
        at ^= 1;
        benchmark::DoNotOptimize(typewriter.length());
    }
}
BENCHMARK(BM_LineStart)->Unit(benchmark::kMicrosecond);

void BM_SaveBookmarkWithThumbnail(benchmark::State& state)
{
    auto const folder = std::filesystem::temp_directory_path() / ("novel-bench-" + std::to_string(::getpid()));
    {
        Reader reader(folder);
        for (auto _ : state)
            benchmark::DoNotOptimize(reader.player->writeCurrentState(NovelSaveManager::kFirstBookmarkSlot));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveBookmarkWithThumbnail)->Unit(benchmark::kMillisecond);

}
}

BENCHMARK_MAIN();
