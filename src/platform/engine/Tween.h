#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/engine/Routine.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace qm {

class Time;
class TweenManager;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack };

// Eased progress for linear progress t in [0, 1]; every ease maps 0 to 0 and 1 to 1.
double applyEase(Ease ease, double t);

// Which clock a tween follows. Real-time tweens run on while the time scale is 0.
enum class TimeMode { Scaled, Real };

namespace detail {
struct TweenState;
}

// A tween is a chain of steps run one after the other: property changes, jumps, waits and
// calls. Time left over when a step ends goes on to the next step in the same frame, so a
// chain under a fixed clock ends exactly when the sum of its durations has passed.
//
// A tween is created for a target, a liveness token: the tween is dropped, with no further
// step, call or completion, as soon as the target has expired. It makes its first progress in
// the frame after the one it was created in, so it starts at the time of its creation.
//
//     tweens.create(panel_token)
//         .to([&] { return group.alpha; }, [&](double a) { group.alpha = float(a); }, 1, 0.25)
//         .call([&] { showNext(); })
//         .onComplete([&] { blocker.setActive(false); });
//
// Building on a handle whose tween has ended does nothing.
class TweenHandle {
public:
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;
    using PointGetter = std::function<Vec2()>;
    using PointSetter = std::function<void(Vec2)>;

    TweenHandle() = default;

    // Changes a value from what get() answers when the step begins to end over duration
    // seconds. The last value set is end exactly.
    TweenHandle& to(Getter get, Setter set, double end, double duration, Ease ease = Ease::OutQuad);
    // Moves a point to end over duration, the eased way, while it hops count times, each hop
    // an arc of the given height above the straight path. The last point set is end exactly.
    TweenHandle& jump(PointGetter get, PointSetter set, Vec2 end, double height, int count, double duration,
        Ease ease = Ease::OutQuad);
    TweenHandle& wait(double duration);
    TweenHandle& call(std::function<void()> action);
    // Runs once after the last step; never for a tween that was killed or lost its target.
    TweenHandle& onComplete(std::function<void()> action);

    // Neither finished, killed nor dropped.
    bool isActive() const;
    // Ends the tween where it stands, without its remaining calls or completion.
    void kill();

    friend bool operator==(TweenHandle const& a, TweenHandle const& b)
    {
        return !a.state_.owner_before(b.state_) && !b.state_.owner_before(a.state_);
    }

private:
    friend class TweenManager;
    explicit TweenHandle(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    std::weak_ptr<detail::TweenState> state_;
};

// Resumes a routine (at a frame's routine step) once the tween has finished, was killed or lost
// its target.
detail::WaitAwaiter finished(TweenHandle tween);

// Owns every tween and steps them once a frame, after the routines.
class TweenManager {
public:
    explicit TweenManager(Time const& time);
    ~TweenManager();
    TweenManager(TweenManager const&) = delete;
    TweenManager& operator=(TweenManager const&) = delete;

    // An empty tween for target; add its steps through the handle. A target that has already
    // expired gives an empty handle.
    TweenHandle create(std::weak_ptr<void const> target, TimeMode mode = TimeMode::Scaled);
    // Calls action once delay seconds have passed on the given clock (real time unless told).
    TweenHandle delayedCall(std::weak_ptr<void const> target, double delay, std::function<void()> action,
        TimeMode mode = TimeMode::Real);

    // Kills every tween of target, calling nothing. Targets are told apart as routine owners are
    // (OwnerKey).
    void kill(std::weak_ptr<void const> const& target);
    bool isTweening(std::weak_ptr<void const> const& target) const;
    std::size_t activeCount() const;

    void step();

private:
    void advance(detail::TweenState& tween, double delta);
    void sweep();

    Time const& time_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    std::map<OwnerKey, std::vector<std::weak_ptr<detail::TweenState>>> by_target_;
};

}
