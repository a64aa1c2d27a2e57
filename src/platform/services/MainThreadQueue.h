#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace qm {

// Hands work from other threads to the main thread. Any thread posts; the main thread drains
// once per frame and runs what was posted, in order, outside the lock.
class MainThreadQueue {
public:
    void post(std::function<void()> task);
    // Runs the tasks posted before this call; tasks they post wait for the next drain.
    // Returns how many ran.
    size_t drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}
