// saveAll (serialise and hand every key to the store) and init (parse a full record) over an
// in-memory store, with every grid of the record filled.
#include "data/SaveData.h"
#include "platform/base/Log.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <benchmark/benchmark.h>

namespace qm {
namespace {

// The identifier is a constant, so each run works on the same input.
SavePlatform platform()
{
    return {"Other", [] { return std::string("0f1e2d3c-4b5a-4968-8776-655443322110"); }, {}};
}

// Overwrites cells in place and leaves the grids at the size they have. The pointers from shopGrid
// and roomList are dereferenced directly, so the numbers looped over here must be ones SaveData
// knows, and each room list needs at least 100 slots.
void fillEveryGrid(SaveData& save)
{
    save.mail = "reader@example.com";
    save.pass = "hunter22";
    for (int chara = 1; chara <= 8; ++chara)
        for (auto& row : *save.shopGrid(chara))
            for (size_t slot = 0; slot < row.size(); ++slot)
                row[slot] = "sss_" + std::to_string(200 + slot);
    for (int kind : {7, 8, 9, 14})
        for (size_t slot = 0; slot < 100; ++slot)
            (*save.roomList(kind))[slot] = "item-cake-" + std::to_string(slot);
    for (auto* list : {&save.kashi_sub, &save.tosyo_sub, &save.kami_sub, &save.shitate_sub})
        list->assign(list->size(), "1");
    for (auto& slots : save.kisekae_okini)
        for (auto& slot : slots)
            for (auto& cell : slot)
                cell = "201.non.non";
    for (auto& row : save.adv_okini)
        row = {4, 2, 17};
}

// save is built on store and secrets, so both stand before it: members are constructed in this
// order and destroyed in reverse.
struct Record {
    MemoryPreferenceStore store;
    MemoryProtectedStore secrets;
    SaveData save{store, secrets, platform()};

    Record()
    {
        log::setStderrEnabled(false);
        save.init();
        fillEveryGrid(save);
        // Puts the filled record into the store, so that Init has a full one to parse.
        save.saveAll();
    }
};

void SaveAll(benchmark::State& state)
{
    Record record;
    for (auto _ : state)
        record.save.saveAll();
    // Summed after the timed loop and over store alone; what secrets holds is not counted.
    size_t bytes = 0;
    for (auto const& [key, value] : record.store.values())
        bytes += key.size() + value.size();
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(SaveAll)->Unit(benchmark::kMicrosecond);

void Init(benchmark::State& state)
{
    Record record;
    for (auto _ : state)
        record.save.init();
}
BENCHMARK(Init)->Unit(benchmark::kMicrosecond);

}
}

BENCHMARK_MAIN();
