// Engine figures: copying a large template, and whole frames (update, routines, tweens,
// destroys, layout and draw) of a busy tree. Run build/bench/engine/engine_bench.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/VerticalLayout.h"

namespace qm {
namespace {

// Gives every card a small piece of work per frame, so that a frame's cost includes calling one
// update for each card.
class Ticker : public BehaviourOf<Ticker> {
public:
    static constexpr std::string_view kTypeName = "Ticker";
    int ticks = 0;
    // The name is the one the Buy button's on_click carries in addCard; the two strings must stay
    // alike.
    void declare() override { handle("tap", [this] { ++ticks; }); }
    void update(float) override { ++ticks; }
};

// A card: background, icon, button with a mark, a spacer and a behaviour; 5 objects.
void addCard(Object& parent, int index)
{
    Object& card = parent.addChild(Object::create("Card" + std::to_string(index)));
    card.rect().size = {700, 120};
    card.add<OpacityGroup>();
    card.add<Image>().color = {0.9f, 0.9f, 0.9f, 1};
    card.add<Ticker>();
    Object& icon = card.addChild(Object::create("Icon"));
    icon.rect().size = {100, 100};
    icon.add<Image>();
    Object& buy = card.addChild(Object::create("Buy"));
    buy.rect().size = {160, 60};
    buy.add<Image>();
    buy.add<Button>().on_click = {"tap", ""};
    Object& mark = buy.addChild(Object::create("New"));
    mark.add<Image>();
    card.addChild(Object::create("Spacer"));
}

// Rounds down to whole cards of five objects and adds the top object: 200 gives 40 cards and 201
// objects, while 7 gives one card and 6 objects.
ObjectPtr makeTemplate(int nodes)
{
    ObjectPtr top = Object::create("List");
    int cards = nodes / 5;
    for (int i = 0; i < cards; ++i)
        addCard(*top, i);
    return top;
}

void instantiate200NodeTemplate(benchmark::State& state)
{
    Engine engine({});
    ObjectPtr tmpl = makeTemplate(200);
    for (auto _ : state) {
        Object& copy = instantiate(*tmpl, engine.root());
        benchmark::DoNotOptimize(&copy);
        // The copy is taken out with the clock stopped: the root does not grow from pass to pass,
        // and the removal is not part of the figure.
        state.PauseTiming();
        copy.detach();
        state.ResumeTiming();
    }
}
BENCHMARK(instantiate200NodeTemplate);

// The coroutine keeps references, not copies, so both owner and counter must outlive every
// resumption.
Routine poll(Object& owner, int& counter)
{
    for (;;) {
        ++counter;
        co_await until([&counter] { return counter % 2 == 0; });
        co_await nextFrame();
        benchmark::DoNotOptimize(owner.activeSelf());
    }
}

// A shop-like list of 60 cards in a scroll view, 1,000 live tweens on 250 of its objects and
// 200 live routines owned by them; one frame and its draw.
void frameWithTweensAndRoutines(benchmark::State& state)
{
    Engine engine({});
    Object& scroll = engine.root().addChild(Object::create("Scroll"));
    scroll.rect().size = {750, 1000};
    scroll.add<ScrollView>();
    Object& viewport = scroll.addChild(Object::create("Viewport"));
    viewport.rect().anchor_min = {0, 0};
    viewport.rect().anchor_max = {1, 1};
    viewport.rect().size = {0, 0};
    Object& content = viewport.addChild(Object::create("Content"));
    content.rect().anchor_min = content.rect().anchor_max = {0.5f, 1};
    content.rect().pivot = {0.5f, 1};
    content.add<VerticalLayout>().spacing = 10;
    for (int i = 0; i < 60; ++i)
        addCard(content, i);

    std::vector<Object*> targets;
    // A lambda can't call itself by name, so it is handed itself as an argument. The walk lists a
    // parent before its children: Card0, Icon, Buy, New, Spacer, then Card1.
    auto collect = [&](auto&& self, Object& object) -> void {
        for (auto const& child : object.children()) {
            targets.push_back(child.get());
            self(self, *child);
        }
    };
    collect(collect, content);
    // 60 cards of five give 300 objects, cut here to those of the first 50 cards. With fewer than
    // 50 cards the resize would add null pointers, which the loops below dereference.
    targets.resize(250);
    // Each target gets four tweens. Only card roots have an OpacityGroup, at indices 0, 5, 10 and
    // so on, and the test for even i leaves 25 of them, so 100 tweens fade and 900 move. The huge
    // duration keeps them from ending during the measurement.
    for (int i = 0; i < 1000; ++i) {
        Object& target = *targets[static_cast<size_t>(i) % targets.size()];
        if (target.get<OpacityGroup>() && i % 2 == 0)
            fadeOpacity(engine.tweens(), target, 0.5f, 1e6).wait(1);
        else
            moveLocalX(engine.tweens(), target, 10, 1e6).wait(1);
    }
    // Sized once before the routines start, because each holds a reference to its own element and
    // a reallocation would leave it dangling.
    std::vector<int> counters(200);
    for (int i = 0; i < 200; ++i)
        engine.routines().start(targets[static_cast<size_t>(i)]->weak_from_this(), "poll", poll(*targets[static_cast<size_t>(i)], counters[static_cast<size_t>(i)]));

    DrawList list;
    for (auto _ : state) {
        // The same fixed step is used on each pass, whatever the real time taken, so the simulated
        // time per frame does not depend on the machine's speed.
        engine.frame(Time::kFixedStep);
        // The list is shared by all passes; without the clear it would grow, and "drawn" would be
        // a running total instead of the last frame's items.
        list.items.clear();
        engine.draw(list);
        engine.endFrame();
    }
    // Read after the last frame, so these show how many are still live, not how many were started.
    state.counters["tweens"] = static_cast<double>(engine.tweens().activeCount());
    state.counters["routines"] = static_cast<double>(engine.routines().runningCount());
    state.counters["drawn"] = static_cast<double>(list.items.size());
}
BENCHMARK(frameWithTweensAndRoutines)->Unit(benchmark::kMicrosecond);

}
}

BENCHMARK_MAIN();
