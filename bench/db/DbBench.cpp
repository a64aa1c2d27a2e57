// The online save's costs off the main thread: deriving the record's path once a run, and one
// upload and one download of a record with every grid filled (about 100 KB) in the embedded
// database, in memory and in a file.
#include "data/OnlineRecord.h"
#include "platform/base/Log.h"
#include "platform/db/EmbeddedDatabase.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <future>
#include <stdlib.h>

namespace qm {
namespace {

// Fills a save held in memory stores, then lets uploadContent turn it into key and text pairs, so
// the record's layout is not repeated here.
nlohmann::json fullRecord()
{
    MemoryPreferenceStore store;
    MemoryProtectedStore secrets;
    SaveData save(store, secrets, {"Other", [] { return std::string("0f1e2d3c-4b5a-4968-8776-655443322110"); }, {}});
    log::setStderrEnabled(false);
    save.init();
    // Ids restart at 200 in every row: slot 0 gets "sss_200", slot 3 "sss_203".
    for (int chara = 1; chara <= 8; ++chara)
        for (auto& row : *save.shopGrid(chara))
            for (size_t slot = 0; slot < row.size(); ++slot)
                row[slot] = "sss_" + std::to_string(200 + slot);
    for (auto& slots : save.kisekae_okini)
        for (auto& slot : slots)
            for (auto& cell : slot)
                cell = "201.non.non";
    nlohmann::json record = nlohmann::json::object();
    for (auto const& [key, text] : online_record::uploadContent(save))
        record[std::string(key)] = text;
    return record;
}

// Blocks on a future after each call, so the time covers the callbacks too. They must therefore
// run without help from this thread, and the promises they capture by reference outlive them.
void roundTrip(Database& db, nlohmann::json const& record)
{
    std::promise<void> written;
    db.updateChildren("Save", {{"0f1e2d3c-4b5a-4968", record}}, [&](DbResult) { written.set_value(); });
    written.get_future().wait();
    std::promise<size_t> read;
    db.getOrderedByKey("Save/0f1e2d3c-4b5a-4968", [&](DbResult, DbSnapshot s) { read.set_value(s.children().size()); });
    // The child count is the check on the round trip: it must follow the number of pairs
    // uploadContent yields, or every run aborts here.
    if (read.get_future().get() != 44)
        std::abort();
}

void BM_RecordKey(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(online_record::recordKey("0f1e2d3c-4b5a-4968", "reader@quillmere.example", "Quill42"));
}
BENCHMARK(BM_RecordKey)->Unit(benchmark::kMillisecond);

void BM_EmbeddedRoundTripInMemory(benchmark::State& state)
{
    // Built before the loop, so filling the save is not timed; each pass writes the same key
    // again.
    nlohmann::json const record = fullRecord();
    EmbeddedDatabase db(std::nullopt, std::nullopt);
    for (auto _ : state)
        roundTrip(db, record);
    state.counters["record_bytes"] = static_cast<double>(record.dump().size());
}
BENCHMARK(BM_EmbeddedRoundTripInMemory)->Unit(benchmark::kMillisecond);

void BM_EmbeddedRoundTripInAFile(benchmark::State& state)
{
    nlohmann::json const record = fullRecord();
    // mkdtemp replaces the six X's in place, so the string must be writable and afterwards names
    // the new folder.
    std::string folder = (std::filesystem::temp_directory_path() / "qm-db-bench-XXXXXX").string();
    ::mkdtemp(folder.data());
    {
        // The inner block destroys the database before remove_all deletes the folder that holds
        // its file.
        EmbeddedDatabase db(std::filesystem::path(folder) / "online.db", std::nullopt);
        for (auto _ : state)
            roundTrip(db, record);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_EmbeddedRoundTripInAFile)->Unit(benchmark::kMillisecond);

}
}

BENCHMARK_MAIN();
