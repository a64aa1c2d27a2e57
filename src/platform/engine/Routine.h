#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Coroutine.h"

namespace qm {

class Time;
class RoutineScheduler;
class RoutineHandle;

// Who a routine or tween belongs to. Owners and targets are given as weak pointers; two name
// the same owner when they share the control block and point at the same address, so a token
// made with the aliasing constructor stands for one component of a shared object: it expires with
// the object, and stopping it leaves the object's other components alone.
class OwnerKey {
public:
    OwnerKey() = default;
    explicit OwnerKey(std::weak_ptr<void const> token) : token_(std::move(token)), address_(token_.lock().get()) {}

    bool expired() const { return token_.expired(); }

    friend bool operator<(OwnerKey const& a, OwnerKey const& b)
    {
        if (a.token_.owner_before(b.token_))
            return true;
        if (b.token_.owner_before(a.token_))
            return false;
        return std::less<void const*>()(a.address_, b.address_);
    }
    friend bool operator==(OwnerKey const& a, OwnerKey const& b) { return !(a < b) && !(b < a); }

private:
    std::weak_ptr<void const> token_;
    void const* address_ = nullptr;
};

namespace detail {
struct RoutineTask;
// Everything a routine may co_await derives from this; anything else is refused at compile time,
// because the scheduler only knows how to resume its own waits.
struct RoutineAwaitable {};
}

// A routine: a coroutine that runs across frames on the main thread.
//
//     Routine fadeLater(Object& panel) {
//         co_await seconds(0.5);
//         co_await until([&] { return ready; });   // see until() on lambdas that copy
//         co_await otherRoutine();          // runs in place, like a call
//     }
//     scheduler.start(owner, "U1.fadeLater", fadeLater(panel));
//
// A Routine does nothing until it is started or awaited.
class [[nodiscard]] Routine : public detail::RoutineAwaitable {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(Routine const&) = delete;
    Routine& operator=(Routine const&) = delete;
    ~Routine();

    // Awaiting a routine from another runs it as a subroutine: the caller resumes when it
    // returns, and an exception it throws reaches the caller.
    auto operator co_await() && noexcept;

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {

enum class WaitKind { None, Frames, ScaledUntil, RealUntil, Condition, EndOfFrame };

struct Wait {
    WaitKind kind = WaitKind::None;
    std::uint64_t frames = 0;
    double seconds = 0;
    std::function<bool()> condition;
};

struct RoutineTask;

// Hands a wait to the routine's task; defined in Routine.cpp.
void suspendOn(RoutineTask* task, Routine::Handle frame, Wait wait);

}

struct Routine::promise_type {
    detail::RoutineTask* task = nullptr;
    Handle continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        co::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    template <class A>
    A&& await_transform(A&& awaitable) noexcept
    {
        static_assert(std::is_base_of_v<detail::RoutineAwaitable, std::remove_cvref_t<A>>,
            "a routine can only co_await nextFrame(), frames(), seconds(), realSeconds(), until(), "
            "endOfFrame(), finished(...) or another Routine");
        return std::forward<A>(awaitable);
    }
};

namespace detail {

// One of the scheduler's waits, as an awaitable.
struct WaitAwaiter : RoutineAwaitable {
    Wait wait;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle frame) { suspendOn(frame.promise().task, frame, std::move(wait)); }
    void await_resume() const noexcept {}
};

struct SubroutineAwaiter {
    Routine::Handle child;

    bool await_ready() const noexcept { return !child || child.done(); }
    co::coroutine_handle<> await_suspend(Routine::Handle caller) noexcept;
    void await_resume() const
    {
        if (child && child.promise().exception)
            std::rethrow_exception(child.promise().exception);
    }
};

}

inline auto Routine::operator co_await() && noexcept { return detail::SubroutineAwaiter{handle_}; }

// Resumes in the next frame.
inline detail::WaitAwaiter nextFrame() { return {{}, {detail::WaitKind::Frames, 1, 0, {}}}; }
// Resumes count frames later (0 counts as 1).
inline detail::WaitAwaiter frames(std::uint64_t count)
{
    return {{}, {detail::WaitKind::Frames, count == 0 ? 1 : count, 0, {}}};
}
// Resumes in the first frame at least this much scaled time later; never while the scale is 0.
inline detail::WaitAwaiter seconds(double duration) { return {{}, {detail::WaitKind::ScaledUntil, 0, duration, {}}}; }
// The same in real time, regardless of the time scale.
inline detail::WaitAwaiter realSeconds(double duration) { return {{}, {detail::WaitKind::RealUntil, 0, duration, {}}}; }
// Checks the condition once a frame from the next frame on and resumes in the first frame it
// holds. A condition that throws ends the routine like an exception inside it.
// GCC 12 frees the copies a lambda captures when that lambda is a temporary inside the co_await
// expression: name the wait first (`auto w = until([p] {...}); co_await std::move(w);`).
// Lambdas that capture by reference or nothing are safe inline.
inline detail::WaitAwaiter until(std::function<bool()> condition)
{
    return {{}, {detail::WaitKind::Condition, 0, 0, std::move(condition)}};
}
// Resumes at the end of the current frame, after it has been drawn.
inline detail::WaitAwaiter endOfFrame() { return {{}, {detail::WaitKind::EndOfFrame, 0, 0, {}}}; }

// A started routine. Empty handles and handles of finished routines are not running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool isRunning() const;
    friend bool operator==(RoutineHandle const& a, RoutineHandle const& b)
    {
        return !a.task_.owner_before(b.task_) && !b.task_.owner_before(a.task_);
    }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}
    std::weak_ptr<detail::RoutineTask> task_;
};

// Resumes (at a frame's routine step) once the routine has finished or was stopped.
detail::WaitAwaiter finished(RoutineHandle routine);

// Runs every started routine. The frame calls step() after the behaviours' updates and
// runEndOfFrame() once the frame has been drawn.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Time const& time);
    ~RoutineScheduler();
    RoutineScheduler(RoutineScheduler const&) = delete;
    RoutineScheduler& operator=(RoutineScheduler const&) = delete;

    // Runs the routine at once up to its first wait. It belongs to owner: it is dropped (its
    // frame destroyed, never resumed) as soon as owner has expired, and stopAll(owner) ends it.
    // name appears in the error line when an exception ends the routine. An owner that has
    // already expired starts nothing and gives an empty handle.
    RoutineHandle start(std::weak_ptr<void const> owner, std::string name, Routine routine);

    void stop(RoutineHandle const& routine);
    void stopAll(std::weak_ptr<void const> const& owner);

    // Resumes every routine whose wait is over. Waits begun during this frame are not over
    // before the next frame (end-of-frame waits excepted).
    void step();
    void runEndOfFrame();

    // Routines started and neither finished nor stopped.
    std::size_t runningCount() const;

private:
    friend void detail::suspendOn(detail::RoutineTask*, Routine::Handle, detail::Wait);

    bool waitIsOver(detail::RoutineTask& task);
    void resume(detail::RoutineTask& task);
    void finish(detail::RoutineTask& task);
    void sweep();

    Time const& time_;
    std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
};

}
