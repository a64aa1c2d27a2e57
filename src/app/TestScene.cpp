/*
 * Provides two small behaviours for a test scene, a timed fade and a tap counter, and registers
 * them under their type names. Each declares the fields and handlers it exposes, and keeps its
 * running state in private members.
 */
#include "app/TestScene.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Label.h"
#include "platform/engine/OpacityGroup.h"

#include <string>

namespace qm {

namespace {

// Fades the object's opacity group from `from` to `to` over `seconds`, once.
class TestFade : public BehaviourOf<TestFade> {
public:
    static constexpr std::string_view kTypeName = "TestFade";

    void declare() override
    {
        field("from", from_);
        field("to", to_);
        field("seconds", seconds_);
    }

    void start() override
    {
        // Starting again replays the fade from `from`.
        elapsed_ = 0;
        apply();
    }

    void update(float delta) override
    {
        elapsed_ += delta;
        apply();
    }

private:
    void apply()
    {
        auto* group = object().get<OpacityGroup>();
        if (!group)
            return;
        // Clamped, so updates after the end keep writing `to`. With 0 to 1 over 0.5 s, 0.25 s
        // gives an alpha of 0.5. A duration of 0 or less goes straight to `to` and avoids the
        // division.
        float const t = seconds_ > 0 ? std::clamp(elapsed_ / seconds_, 0.0f, 1.0f) : 1.0f;
        group->setAlpha(from_ + (to_ - from_) * t);
    }

    float from_ = 0;
    float to_ = 1;
    float seconds_ = 0.5f;
    float elapsed_ = 0;
};

// Counts taps bound to its "count" handler into the label at `label` ("Taps: N").
class TestCounter : public BehaviourOf<TestCounter> {
public:
    static constexpr std::string_view kTypeName = "TestCounter";

    void declare() override
    {
        field("label", label_);
        handle("count", [this] {
            // Counted before the label is looked up, so taps made while it is missing show up in
            // the next text written.
            ++count_;
            if (Object* target = label_.get())
                target->need<Label>().setText("Taps: " + std::to_string(count_));
        });
    }

private:
    ObjectRef label_;
    int count_ = 0;
};

}

void registerTestSceneBehaviours(BehaviourRegistry& registry)
{
    registry.add<TestFade>(std::string(TestFade::kTypeName));
    registry.add<TestCounter>(std::string(TestCounter::kTypeName));
}

}
