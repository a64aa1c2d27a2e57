/*
 * Runs chains of timed steps against the frame clock. A handle appends steps to a state that the
 * manager owns; once a frame the manager gives each live state its delta, and advance begins,
 * applies and finishes steps until that time is used up. Ending is only a flag, set by a kill, a
 * completion or a lost target, and the sweep after the loop does the removing, so callbacks may
 * create or kill tweens while the loop runs. The clock has to begin its frame first, since deltas
 * and the creation check are read from it.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>

namespace qm {

namespace detail {

// One type serves all four kinds, and a step fills just the fields its kind uses. The default
// duration of 0 makes a call step finish as soon as it is reached.
struct TweenStep {
    enum class Kind { Value, Jump, Wait, Call };
    Kind kind = Kind::Wait;
    double duration = 0;
    double elapsed = 0;
    bool begun = false;
    Ease ease = Ease::Linear;

    TweenHandle::Getter get;
    TweenHandle::Setter set;
    double from = 0;
    double end = 0;

    TweenHandle::PointGetter get_point;
    TweenHandle::PointSetter set_point;
    Vec2 from_point;
    Vec2 end_point;
    double height = 0;
    int count = 0;

    std::function<void()> action;
};

struct TweenState {
    OwnerKey target;
    TimeMode mode = TimeMode::Scaled;
    std::uint64_t created_frame = 0;
    // A deque, so that a call step may add steps to its own tween while it runs.
    std::deque<TweenStep> steps;
    std::size_t current = 0;
    std::function<void()> on_complete;
    bool ended = false;
};

}

namespace {

constexpr double kBackOvershoot = 1.70158;

void checkDuration(double duration)
{
    // An infinite duration would never end, and a NaN one would fail the comparison in advance and
    // end at once.
    if (!std::isfinite(duration) || duration < 0)
        throw std::invalid_argument("tween duration must be finite and not negative");
}

// Reads the start value when the step is reached, not when it is built, so a second step sets out
// from where the first one left the value.
void beginStep(detail::TweenStep& step)
{
    step.begun = true;
    if (step.kind == detail::TweenStep::Kind::Value)
        step.from = step.get();
    else if (step.kind == detail::TweenStep::Kind::Jump)
        step.from_point = step.get_point();
}

void applyStep(detail::TweenStep& step, double progress)
{
    using Kind = detail::TweenStep::Kind;
    if (step.kind == Kind::Value) {
        // The ease may leave the range 0 to 1, so the setter can receive values beyond either end:
        // InBack gives about -0.088 at progress 0.5.
        step.set(step.from + (step.end - step.from) * applyEase(step.ease, progress));
    } else if (step.kind == Kind::Jump) {
        double eased = applyEase(step.ease, progress);
        // Hops follow the plain progress while the path follows the eased one. With 2 hops,
        // progress 0.25 gives within 0.5 and a lift of height * 4 * 0.25, the full height;
        // progress 0.5 gives within 0, back on the path.
        double hops = progress * step.count;
        double within = hops - std::floor(hops);
        double lift = step.height * 4 * within * (1 - within);
        step.set_point({static_cast<float>(step.from_point.x + (step.end_point.x - step.from_point.x) * eased),
            static_cast<float>(step.from_point.y + (step.end_point.y - step.from_point.y) * eased + lift)});
    }
}

void finishStep(detail::TweenStep& step)
{
    using Kind = detail::TweenStep::Kind;
    switch (step.kind) {
    case Kind::Value:
        step.set(step.end);
        break;
    case Kind::Jump:
        step.set_point(step.end_point);
        break;
    case Kind::Call:
        step.action();
        break;
    case Kind::Wait:
        break;
    }
}

}

double applyEase(Ease ease, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    double const c1 = kBackOvershoot;
    double const c3 = c1 + 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3);
    case Ease::InOutCubic:
        return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
    case Ease::InBack:
        return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
        return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    }
    return t;
}

TweenHandle& TweenHandle::to(Getter get, Setter set, double end, double duration, Ease ease)
{
    checkDuration(duration);
    if (auto state = state_.lock(); state && !state->ended) {
        detail::TweenStep step;
        step.kind = detail::TweenStep::Kind::Value;
        step.duration = duration;
        step.ease = ease;
        step.get = std::move(get);
        step.set = std::move(set);
        step.end = end;
        state->steps.push_back(std::move(step));
    }
    return *this;
}

TweenHandle& TweenHandle::jump(PointGetter get, PointSetter set, Vec2 end, double height, int count, double duration,
    Ease ease)
{
    checkDuration(duration);
    if (count < 1)
        throw std::invalid_argument("a jump needs at least one hop");
    if (auto state = state_.lock(); state && !state->ended) {
        detail::TweenStep step;
        step.kind = detail::TweenStep::Kind::Jump;
        step.duration = duration;
        step.ease = ease;
        step.get_point = std::move(get);
        step.set_point = std::move(set);
        step.end_point = end;
        step.height = height;
        step.count = count;
        state->steps.push_back(std::move(step));
    }
    return *this;
}

TweenHandle& TweenHandle::wait(double duration)
{
    checkDuration(duration);
    if (auto state = state_.lock(); state && !state->ended) {
        detail::TweenStep step;
        step.kind = detail::TweenStep::Kind::Wait;
        step.duration = duration;
        state->steps.push_back(std::move(step));
    }
    return *this;
}

TweenHandle& TweenHandle::call(std::function<void()> action)
{
    if (auto state = state_.lock(); state && !state->ended) {
        detail::TweenStep step;
        step.kind = detail::TweenStep::Kind::Call;
        step.action = std::move(action);
        state->steps.push_back(std::move(step));
    }
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> action)
{
    if (auto state = state_.lock(); state && !state->ended)
        state->on_complete = std::move(action);
    return *this;
}

bool TweenHandle::isActive() const
{
    // The target is tested too, because the manager notices its loss only when it next steps.
    auto state = state_.lock();
    return state && !state->ended && !state->target.expired();
}

void TweenHandle::kill()
{
    // Just marks the state; the sweep in the manager's next step removes it. Called from one of
    // the tween's own actions, it stops advance after that action.
    if (auto state = state_.lock())
        state->ended = true;
}

detail::WaitAwaiter finished(TweenHandle tween)
{
    // An empty handle is not active, so a wait on one is over at the first check.
    return until([tween = std::move(tween)] { return !tween.isActive(); });
}

TweenManager::TweenManager(Time const& time) : time_(time) {}

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::create(std::weak_ptr<void const> target, TimeMode mode)
{
    if (target.expired())
        return {};
    auto state = std::make_shared<detail::TweenState>();
    state->target = OwnerKey(std::move(target));
    state->mode = mode;
    state->created_frame = time_.frameCount();
    tweens_.push_back(state);
    by_target_[state->target].push_back(state);
    return TweenHandle(state);
}

TweenHandle TweenManager::delayedCall(std::weak_ptr<void const> target, double delay, std::function<void()> action,
    TimeMode mode)
{
    TweenHandle tween = create(std::move(target), mode);
    tween.wait(delay).call(std::move(action));
    return tween;
}

void TweenManager::kill(std::weak_ptr<void const> const& target)
{
    auto found = by_target_.find(OwnerKey(target));
    if (found == by_target_.end())
        return;
    // The entries stay in the index until the sweep, so this can run inside a tween's callback.
    for (auto const& weak : found->second)
        if (auto state = weak.lock())
            state->ended = true;
}

bool TweenManager::isTweening(std::weak_ptr<void const> const& target) const
{
    OwnerKey key(target);
    if (key.expired())
        return false;
    auto found = by_target_.find(key);
    if (found == by_target_.end())
        return false;
    return std::any_of(found->second.begin(), found->second.end(), [](auto const& weak) {
        auto state = weak.lock();
        return state && !state->ended;
    });
}

std::size_t TweenManager::activeCount() const
{
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(),
        [](auto const& state) { return !state->ended && !state->target.expired(); }));
}

void TweenManager::step()
{
    // The count is taken first and tweens are reached by index because callbacks may create more,
    // which can move the vector's storage. The shared_ptr copy keeps the state alive through its
    // callbacks.
    for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
        auto state = tweens_[i];
        // A tween created in frame 5 is passed over until the frame count is 6.
        if (state->ended || state->created_frame >= time_.frameCount())
            continue;
        advance(*state, state->mode == TimeMode::Real ? time_.realDeltaTime() : time_.deltaTime());
    }
    sweep();
}

void TweenManager::advance(detail::TweenState& tween, double delta)
{
    double remaining = delta;
    while (!tween.ended && tween.current < tween.steps.size()) {
        // Tested before each step, as the action of the step before may have destroyed the target.
        if (tween.target.expired()) {
            tween.ended = true;
            return;
        }
        detail::TweenStep& step = tween.steps[tween.current];
        if (!step.begun)
            beginStep(step);
        double left = step.duration - step.elapsed;
        // With steps of 0.02 s and 0.05 s and a delta of 1/60 s, the second frame finds 0.0033 s
        // left in the first step and passes the other 0.0133 s on. A zero-length step never gets
        // in here, so the division is by a positive duration.
        if (remaining + Time::kEpsilon < left) {
            step.elapsed += remaining;
            applyStep(step, step.elapsed / step.duration);
            return;
        }
        remaining = std::max(0.0, remaining - left);
        step.elapsed = step.duration;
        // Moves on before the callback runs, so an action that throws is not repeated next frame.
        // The reference survives an action that appends steps, because push_back on a deque does
        // not move its elements.
        ++tween.current;
        finishStep(step);
    }
    bool completed = !tween.ended && !tween.target.expired();
    // Set before the completion runs, so the handle already reads as inactive there and steps
    // added to it are ignored.
    tween.ended = true;
    if (!completed)
        return;
    auto completion = std::move(tween.on_complete);
    if (completion)
        completion();
}

void TweenManager::sweep()
{
    for (auto const& state : tweens_) {
        if (!state->ended && !state->target.expired())
            continue;
        // Marks tweens whose target is gone as well, so that the erase at the end can go by this
        // flag alone.
        state->ended = true;
        auto found = by_target_.find(state->target);
        if (found == by_target_.end())
            continue;
        std::erase_if(found->second, [&](auto const& weak) { return weak.expired() || weak.lock() == state; });
        if (found->second.empty())
            by_target_.erase(found);
    }
    std::erase_if(tweens_, [](auto const& state) { return state->ended; });
}

}
