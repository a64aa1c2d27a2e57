// Composing one character with every layer group filled and its whole room (wallpaper, the large
// item, all six slots, a main-character visitor) on the room stage, from the sample content:
// warm (pictures cached, as a room screen recomposes) and cold (a fresh engine, every picture
// read and decoded). Run build/bench/room/room_bench.
#include <benchmark/benchmark.h>

#include "content/Str.h"
#include "data/SaveData.h"
#include "platform/engine/Image.h"
#include "platform/headless/Harness.h"
#include "platform/media/Resources.h"
#include "room/MainCharacter.h"
#include "room/RoomBehaviours.h"
#include "room/UtilKisekae.h"

#include <memory>
#include <set>
#include <stdexcept>

namespace qm {
namespace {

// Loads once, on the first call, and hands the same object to every later composition. A non-empty
// result from loadFolder means failure; the throw then leaves the static unset, so another call
// would load again.
Str const& content()
{
    static Str const str = [] {
        Str s;
        if (!s.loadFolder(QM_SOURCE_DIR "/assets/content/Str").empty())
            throw std::runtime_error("the sample content does not load");
        return s;
    }();
    return str;
}

StringGrid const& records()
{
    static StringGrid const grid = [] {
        StringGrid g = defaultKisekae();
        // Only row 0 is replaced; the other rows keep their defaults. A cell can hold several ids
        // joined by dots: the fifth has three, the tenth six, one for each slot of the room.
        g[0] = {"202", "203", "204", "202", "205.201.203", "yuzuki-face-2", "non", "111", "I604",
                "P401.P405.P403.T603.T601.T606", "non", "non", "non", "non", "3", "non"};
        return g;
    }();
    return grid;
}

// The raw pointers lead into objects the harness holds, so they are good only as long as this
// Stage lives.
struct Stage {
    Harness harness{HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}}};
    Object* room = nullptr;
    MainCharacter* host = nullptr;
    MainCharacter* guest = nullptr;

    Stage()
    {
        // The behaviours are registered before the layout loads, because the require calls below
        // expect the loaded objects to carry them.
        registerRoomBehaviours(harness.behaviours());
        room = &harness.load("Room/Stage");
        host = &room->require<MainCharacter>("Chara");
        guest = &room->require<MainCharacter>("Guest");
        host->bind();
        guest->bind();
    }

    void compose()
    {
        Util::kisekaeRoom(content(), records(), 1,
                          {*host, *guest, room->require<SubCharacter>("Friend"), *room, room->require<RawImage>("Bg")});
    }
};

// Distinct pictures the room shows: each is read and decoded once when the cache is cold.
size_t shownPictures(Object const& object, std::set<Texture const*>& seen)
{
    // An inactive object hides its whole subtree, so the walk stops here and returns the count so
    // far.
    if (!object.activeSelf())
        return seen.size();
    if (auto const* image = object.get<Image>(); image && image->hasPicture())
        seen.insert(image->texture().get());
    if (auto const* raw = object.get<RawImage>(); raw && raw->texture)
        seen.insert(raw->texture.get());
    // The children add to the same set, so their return values can be dropped: two images sharing
    // one texture count as one picture.
    for (auto const& child : object.children())
        shownPictures(*child, seen);
    return seen.size();
}

void BM_ComposeRoomWarm(benchmark::State& state)
{
    Stage stage;
    // This untimed composition fills the cache, so the loop times only recomposing the same stage.
    stage.compose();
    for (auto _ : state)
        stage.compose();
    std::set<Texture const*> seen;
    state.counters["pictures"] = static_cast<double>(shownPictures(*stage.room, seen));
}
BENCHMARK(BM_ComposeRoomWarm)->Unit(benchmark::kMicrosecond);

void BM_ComposeRoomCold(benchmark::State& state)
{
    size_t pictures = 0;
    size_t lookups = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<Stage>();
        // Loading the layout may already have cached something; taking this count off later leaves
        // only what compose added.
        size_t const before = stage->harness.engine().resources().cachedCount();
        state.ResumeTiming();
        stage->compose();
        state.PauseTiming();
        std::set<Texture const*> seen;
        pictures = shownPictures(*stage->room, seen);
        lookups = stage->harness.engine().resources().cachedCount() - before;
        // Teardown happens while the clock is paused, and the next iteration starts with a new
        // harness and its own cache.
        stage.reset();
        state.ResumeTiming();
    }
    state.counters["pictures"] = static_cast<double>(pictures);
    state.counters["paths"] = static_cast<double>(lookups);
}
// The count is fixed because the library otherwise picks it from timed work alone, and here each
// iteration also builds a whole stage off the clock.
BENCHMARK(BM_ComposeRoomCold)->Unit(benchmark::kMillisecond)->Iterations(10);

}
}

BENCHMARK_MAIN();
