#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qm {

// One thread of its own that runs tasks one after the other, in the order posted. When it stops,
// the task running ends first, then every task still queued runs with `canceled` set, so that
// each can tell whoever waits for it.
class SerialWorker {
public:
    using Task = std::function<void(bool canceled)>;

    SerialWorker();
    ~SerialWorker() { stop(); }
    SerialWorker(SerialWorker const&) = delete;
    SerialWorker& operator=(SerialWorker const&) = delete;

    // Any thread. Tasks posted after stop() run at once, canceled, on the caller's thread.
    void post(Task task);
    // Waits for the thread to end; after it no task runs on it. Call before taking down what the
    // tasks use.
    void stop();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};

}
