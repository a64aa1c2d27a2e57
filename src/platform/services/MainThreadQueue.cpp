/*
 * Swaps the whole list out under the lock, so a running task can post without deadlock and posting
 * threads wait only briefly.
 */
#include "platform/services/MainThreadQueue.h"

#include <utility>

namespace qm {

void MainThreadQueue::post(std::function<void()> task)
{
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::drain()
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(tasks_);
    }
    for (auto& task : ready)
        task();
    return ready.size();
}

}
