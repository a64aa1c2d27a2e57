/*
 * Passes tasks through a mutex-guarded queue to one thread, which releases the lock before running
 * each, so a task may itself post. Setting the stop flag ends normal running, and the thread then
 * cancels what is left.
 */
#include "platform/services/SerialWorker.h"

namespace qm {

SerialWorker::SerialWorker() : thread_([this] { run(); }) { }

void SerialWorker::post(Task task)
{
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            tasks_.push_back(std::move(task));
            wake_.notify_one();
            return;
        }
    }
    task(true);
}

void SerialWorker::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void SerialWorker::run()
{
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (stopping_)
                break;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task(false);
    }
    std::deque<Task> left;
    {
        std::lock_guard lock(mutex_);
        // stopping_ is already set, so post() can add nothing after this swap.
        left.swap(tasks_);
    }
    for (Task& task : left)
        task(true);
}

}
