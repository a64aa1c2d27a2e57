/*
 * Drives coroutines across frames by polling. Starting a routine runs it to its first co_await,
 * where suspendOn records the wait and the innermost frame in its task; step and runEndOfFrame
 * later resume that frame when the wait is over. Awaited subroutines share the caller's task, so a
 * whole chain has one wait at a time. Finished tasks are only marked, and stay in the list until
 * sweep removes them at the end of a pass.
 */
#include "platform/engine/Routine.h"

#include "platform/base/Log.h"
#include "platform/engine/Time.h"

namespace qm {

namespace detail {

struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    OwnerKey owner;
    std::string name;
    // Owned by the task from its start until it finishes.
    Routine::Handle root;
    // The innermost frame: the routine itself or the subroutine it is awaiting.
    Routine::Handle current;
    Wait wait;
    std::uint64_t wait_frame = 0;
    double deadline = 0;
    bool running = false;
    bool stop_requested = false;
    bool finished = false;
};

void suspendOn(RoutineTask* task, Routine::Handle frame, Wait wait)
{
    RoutineScheduler& scheduler = *task->scheduler;
    task->current = frame;
    // waitIsOver compares against this frame number, so no wait ends in the frame it began in.
    task->wait_frame = scheduler.time_.frameCount();
    if (wait.kind == WaitKind::ScaledUntil)
        task->deadline = scheduler.time_.time() + wait.seconds;
    else if (wait.kind == WaitKind::RealUntil)
        task->deadline = scheduler.time_.realTime() + wait.seconds;
    task->wait = std::move(wait);
}

// Returning the child's handle runs it at once in place of the caller. The child gets the task
// pointer first, because its own waits reach the scheduler through it.
co::coroutine_handle<> SubroutineAwaiter::await_suspend(Routine::Handle caller) noexcept
{
    RoutineTask* task = caller.promise().task;
    child.promise().task = task;
    child.promise().continuation = caller;
    task->current = child;
    return child;
}

}

co::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle finished) noexcept
{
    // A subroutine hands control back to its caller, whose await_resume then rethrows a stored
    // exception. The root has no continuation, so the no-op handle returns control to
    // RoutineScheduler::resume.
    Handle caller = finished.promise().continuation;
    if (!caller)
        return co::noop_coroutine();
    caller.promise().task->current = caller;
    return caller;
}

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_)
        handle_.destroy();
}

bool RoutineHandle::isRunning() const
{
    auto task = task_.lock();
    return task && !task->finished;
}

detail::WaitAwaiter finished(RoutineHandle routine)
{
    // The handle is weak, so waiting does not keep the task alive. An empty handle counts as
    // finished at the first check.
    return until([routine = std::move(routine)] { return !routine.isRunning(); });
}

namespace {

std::string describe(std::exception_ptr const& error)
{
    try {
        std::rethrow_exception(error);
    } catch (std::exception const& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

void reportFailure(detail::RoutineTask const& task, std::exception_ptr const& error)
{
    log::error("routine \"" + task.name + "\" ended by an exception: " + describe(error));
}

}

RoutineScheduler::RoutineScheduler(Time const& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler()
{
    // The size is read again each round because destroying a frame may start routines, and those
    // must be finished as well.
    for (std::size_t i = 0; i < tasks_.size(); ++i)
        finish(*tasks_[i]);
}

RoutineHandle RoutineScheduler::start(std::weak_ptr<void const> owner, std::string name, Routine routine)
{
    if (owner.expired() || !routine.handle_)
        return {};
    auto task = std::make_shared<detail::RoutineTask>();
    task->scheduler = this;
    task->owner = OwnerKey(std::move(owner));
    task->name = std::move(name);
    // The task takes over the frame; emptying the handle keeps the Routine's destructor from
    // destroying it a second time.
    task->root = std::exchange(routine.handle_, {});
    task->root.promise().task = task.get();
    task->current = task->root;
    // Listed before it first runs, so a stopAll made by the routine itself already finds it.
    tasks_.push_back(task);
    resume(*task);
    return RoutineHandle(task);
}

void RoutineScheduler::stop(RoutineHandle const& routine)
{
    auto task = routine.task_.lock();
    if (!task || task->finished)
        return;
    // A frame must not be destroyed while it executes. A running routine carries on to its next
    // suspension, and resume finishes it there.
    if (task->running)
        task->stop_requested = true;
    else
        finish(*task);
}

void RoutineScheduler::stopAll(std::weak_ptr<void const> const& owner)
{
    OwnerKey key(owner);
    if (key.expired())
        return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        // Indexing and a copied pointer stay valid if stopping a task starts another and the
        // vector reallocates.
        auto task = tasks_[i];
        if (!task->finished && task->owner == key)
            stop(RoutineHandle(task));
    }
}

bool RoutineScheduler::waitIsOver(detail::RoutineTask& task)
{
    using detail::WaitKind;
    if (time_.frameCount() <= task.wait_frame)
        return false;
    switch (task.wait.kind) {
    case WaitKind::Frames:
        // A three-frame wait begun in frame 10 is over in frame 13.
        return time_.frameCount() - task.wait_frame >= task.wait.frames;
    case WaitKind::ScaledUntil:
        return time_.time() + Time::kEpsilon >= task.deadline;
    case WaitKind::RealUntil:
        return time_.realTime() + Time::kEpsilon >= task.deadline;
    case WaitKind::Condition:
        return task.wait.condition();
    // End-of-frame waits are left to runEndOfFrame.
    case WaitKind::None:
    case WaitKind::EndOfFrame:
        return false;
    }
    return false;
}

void RoutineScheduler::resume(detail::RoutineTask& task)
{
    // Cleared before resuming, since the routine stores its next wait during the call and clearing
    // later would erase it.
    task.wait = {};
    task.running = true;
    task.current.resume();
    task.running = false;
    // An exception is reported once it has left the root; one that a caller catches from a
    // subroutine never gets here.
    if (task.root.done() && task.root.promise().exception)
        reportFailure(task, task.root.promise().exception);
    if (task.root.done() || task.stop_requested)
        finish(task);
}

void RoutineScheduler::finish(detail::RoutineTask& task)
{
    if (task.finished)
        return;
    // Set before the frame is destroyed, so a destructor that stops this same routine returns
    // early.
    task.finished = true;
    task.wait = {};
    // Destroying the frames runs the routine's destructors, which may start or stop others.
    std::exchange(task.root, {}).destroy();
}

void RoutineScheduler::step()
{
    // The count is fixed up front: routines started during this pass have already run to their
    // first wait and are not visited until the next step.
    for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
        auto task = tasks_[i];
        if (task->finished)
            continue;
        if (task->owner.expired()) {
            finish(*task);
            continue;
        }
        bool over = false;
        // The condition runs outside the coroutine, so its exception cannot reach the routine's
        // own handlers and ends the task here.
        try {
            over = waitIsOver(*task);
        } catch (...) {
            reportFailure(*task, std::current_exception());
            finish(*task);
            continue;
        }
        if (over)
            resume(*task);
    }
    sweep();
}

void RoutineScheduler::runEndOfFrame()
{
    // Collected first because resuming can grow tasks_ in mid-iteration. A routine that awaits the
    // end of the frame again is left for the next call.
    std::vector<std::shared_ptr<detail::RoutineTask>> waiting;
    for (auto const& task : tasks_)
        if (!task->finished && task->wait.kind == detail::WaitKind::EndOfFrame)
            waiting.push_back(task);
    for (auto const& task : waiting) {
        // An earlier routine in this list may have stopped this one.
        if (task->finished)
            continue;
        if (task->owner.expired())
            finish(*task);
        else
            resume(*task);
    }
    sweep();
}

std::size_t RoutineScheduler::runningCount() const
{
    std::size_t count = 0;
    for (auto const& task : tasks_)
        count += task->finished ? 0 : 1;
    return count;
}

void RoutineScheduler::sweep()
{
    std::erase_if(tasks_, [](auto const& task) { return task->finished; });
}

}
