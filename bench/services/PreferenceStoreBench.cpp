// The preference store with a record of realistic shape: 46 keys, about 15 KB in all, as the
// player record writes them (numbers, flag lists, shop grids, outfits, favourite outfits).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

#include "platform/services/FilePreferenceStore.h"
#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

// Builds all 46 values. `round` changes only the 21 numeric ones, 1000000 for round 0 and 1000001
// for round 1, so two rounds differ in content but not in length.
PreferenceMap record(int round)
{
    // Each cell is followed by a comma, the last one too: list(3, "0") gives "0,0,0,".
    auto list = [](int n, std::string const& cell) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += cell + ",";
        return s;
    };
    // Each row ends in a semicolon, and empty cells still leave their commas: grid(2, 3, "") gives
    // ",,,;,,,;".
    auto grid = [&](int rows, int cols, std::string const& cell) {
        std::string s;
        for (int r = 0; r < rows; ++r)
            s += list(cols, cell) + ";";
        return s;
    };
    PreferenceMap values;
    for (char const* key : {"mail", "os", "last_time", "gengo", "scenario", "point_free", "point_buy", "select_pair",
             "kisekae_okini_no", "adv_auto", "adv_auto_pair", "adv_auto_kan", "adv_auto_sho", "adv_auto_kbn",
             "adv_auto_sub", "adv_auto_pair_sub", "adv_auto_kan_sub", "adv_auto_sho_sub", "adv_auto_kbn_sub",
             "fukidashi", "pass"})
        values[key] = std::to_string(1000000 + round);
    // The first flag is set and the rest are clear: 20 cells here, 100 in the lists of the next
    // group.
    for (char const* key : {"kashi_main", "tosyo_main", "kami_main", "shitate_main"})
        values[key] = "1," + list(19, "0");
    for (char const* key : {"kashi_sub", "tosho_sub", "kami_sub", "shitate_sub"})
        values[key] = "1," + list(99, "0");
    // Each of these eight values takes 816 bytes: 16 rows of 50 commas and a semicolon.
    for (char const* key : {"shop_yuzuki", "shop_hazuki", "shop_kuzuha", "shop_tokiwa", "shop_mutsuki", "shop_raizo",
             "shop_kyoma", "shop_oswin"})
        values[key] = grid(16, 50, "");
    for (char const* key : {"shop_kabegami", "shop_pet", "shop_friend", "shop_interior"})
        values[key] = list(100, "");
    values["kisekae"] = grid(8, 16, "201.non.non");
    values["kisekae_okini_cnt"] = list(8, "5");
    // One grid per character, each closed by "!". With 30 rows of 17 empty cells, a grid is 541
    // bytes with its mark, so this single value takes 4,328 bytes, the largest of the record.
    std::string okini;
    for (int c = 0; c < 8; ++c)
        okini += grid(30, 17, "") + "!";
    values["kisekae_okini"] = okini;
    values["adv_save"] = grid(5, 5, "-1");
    values["adv_okini"] = grid(10, 3, "-1");
    return values;
}

std::filesystem::path benchFolder()
{
    // mkdtemp writes the unique name over the six X's in place, so it needs a writable buffer, and
    // the returned pointer is copied into the path before `pattern` goes away.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

void setAndFlush46Keys(benchmark::State& state)
{
    auto folder = benchFolder();
    FilePreferenceStore store(folder / "pref.dat");
    // Taking the two records by turns means each pass after the first changes 21 values against
    // the one before, so a flush has something new to write. Both are built here, outside the
    // timing.
    std::vector<PreferenceMap> rounds{record(0), record(1)};
    size_t bytes = encodePreferences(rounds[0]).size();
    int round = 0;
    for (auto _ : state) {
        for (auto const& [key, value] : rounds[static_cast<size_t>(round++ % 2)])
            store.set(key, value);
        if (!store.flush())
            state.SkipWithError("flush failed");
    }
    state.counters["keys"] = static_cast<double>(rounds[0].size());
    state.counters["file_bytes"] = static_cast<double>(bytes);
    std::filesystem::remove_all(folder);
}
BENCHMARK(setAndFlush46Keys)->Unit(benchmark::kMicrosecond);

// A frame that changed one key of a whole record. `wait` 0: what the end of the frame costs the
// main thread (the record encoded and handed to the writer, whose write and sync run meanwhile;
// frames faster than a write coalesce). `wait` 1: the whole flush until the file is synced.
void frameWithOneChange(benchmark::State& state)
{
    bool const wait = state.range(0) != 0;
    auto folder = benchFolder();
    FilePreferenceStore store(folder / "pref.dat");
    for (auto const& [key, value] : record(0))
        store.set(key, value);
    // The whole record is on disk before timing starts, so the loop's changes concern point_free
    // alone.
    store.flush();
    long frame = 0;
    for (auto _ : state) {
        // The counter gives a value different from the last on each frame, so no frame passes
        // without a change.
        store.set("point_free", std::to_string(frame++));
        if (wait)
            store.flush();
        else
            store.flushInBackground();
    }
    // The loop looks at no result, so this is where a failure marks the run. It also waits for
    // writes begun in the background before the folder is removed.
    if (!store.flush())
        state.SkipWithError("flush failed");
    std::filesystem::remove_all(folder);
}
BENCHMARK(frameWithOneChange)->ArgName("wait")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void openStore46Keys(benchmark::State& state)
{
    auto folder = benchFolder();
    {
        // The inner scope destroys the writing store, so the loop opens a finished file that no
        // other store holds.
        FilePreferenceStore store(folder / "pref.dat");
        for (auto const& [key, value] : record(0))
            store.set(key, value);
        store.flush();
    }
    for (auto _ : state) {
        FilePreferenceStore store(folder / "pref.dat");
        // Asking for a key makes the iteration depend on the record's content, whether it is read
        // on opening or on the first lookup. The store's destruction is timed too.
        benchmark::DoNotOptimize(store.has("kisekae"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(openStore46Keys)->Unit(benchmark::kMicrosecond);

void encode46Keys(benchmark::State& state)
{
    auto values = record(0);
    // Encoding alone, with no store and no disk: the share of a flush that is spent on the main
    // thread even when the write runs in the background.
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePreferences(values));
}
BENCHMARK(encode46Keys)->Unit(benchmark::kMicrosecond);

}
}
