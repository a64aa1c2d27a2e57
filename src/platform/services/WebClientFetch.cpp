// The browser form of WebClient: the same queue and hand-over, each request sent through the
// browser's fetch by the worker thread, one after the other.
#include "platform/services/WebClient.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/services/FetchTransfer.h"
#include "platform/services/MainThreadQueue.h"

namespace qm {
namespace {

struct Request {
    WebRequest request;
    WebDelivery delivery = WebDelivery::MainThread;
    WebClient::Completion done;
    WebClient::WorkerStep on_worker;
};

}

struct WebClient::Worker {
    explicit Worker(MainThreadQueue& queue) : main_thread(queue), thread([this] { run(); }) { }

    // Waits for the request being fetched, which still gets its real result; those left in the
    // queue are canceled by run().
    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    void add(Request request)
    {
        // Counted before it is queued, so that the worker's subtraction cannot come first.
        pending.fetch_add(1);
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(request));
        }
        wake.notify_all();
    }

    void run()
    {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex);
                // The condition is tested under the lock before sleeping and after each wakeup, so
                // a notification sent while the worker was busy is not lost and a spurious one
                // does no harm.
                wake.wait(lock, [this] { return stopping || !incoming.empty(); });
                // Tested before the queue: once stopping, waiting requests are no longer fetched
                // but left for the loop at the end.
                if (stopping)
                    break;
                request = std::move(incoming.front());
                incoming.pop_front();
            }
            // Runs without the lock, so add() does not have to wait for a transfer to end.
            WebResponse response = fetchNow(request.request);
            if (response.ok() && request.on_worker) {
                try {
                    request.on_worker(response);
                } catch (std::exception const& e) {
                    // An exception must not leave the thread's function, as that would end the
                    // program; the caller gets it as a status instead.
                    response.status = WebStatus::BadContent;
                    response.message = e.what();
                }
            }
            // Comes after the worker step, so a body the step refused is dropped too; an HTTP
            // error keeps the server's answer.
            if (response.status != WebStatus::Ok && response.status != WebStatus::HttpError)
                response.body.clear();
            post(std::move(request), std::move(response));
        }
        std::deque<Request> left;
        {
            std::lock_guard lock(mutex);
            left.swap(incoming);
        }
        // The lock is already released here, because a completion delivered on the worker may call
        // back into the client.
        for (Request& request : left) {
            WebResponse canceled;
            canceled.status = WebStatus::Canceled;
            canceled.message = "the web client was closed";
            post(std::move(request), std::move(canceled));
        }
    }

    void post(Request request, WebResponse response)
    {
        if (request.delivery == WebDelivery::Worker) {
            pending.fetch_sub(1);
            if (request.done)
                request.done(std::move(response));
            return;
        }
        // The lambda is mutable so that the response can be moved into the completion instead of
        // copied. The count drops only after the hand-over.
        main_thread.post([done = std::move(request.done), response = std::move(response)]() mutable {
            if (done)
                done(std::move(response));
        });
        pending.fetch_sub(1);
    }

    MainThreadQueue& main_thread;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> incoming;
    bool stopping = false;
    std::atomic<size_t> pending{0};
    // Declared last: members are initialised in this order, so the mutex, queue and flags exist
    // before run() starts.
    std::thread thread;
};

WebClient::WebClient(MainThreadQueue& main_thread) : worker_(std::make_unique<Worker>(main_thread)) { }

WebClient::~WebClient() = default;

void WebClient::get(std::string url, std::chrono::milliseconds timeout, size_t max_bytes, Completion done,
    WorkerStep on_worker)
{
    // Method, redirects and delivery keep their defaults: a GET that follows redirects and
    // completes on the main thread.
    Request request;
    request.request.url = std::move(url);
    request.request.timeout = timeout;
    request.request.max_bytes = max_bytes;
    request.done = std::move(done);
    request.on_worker = std::move(on_worker);
    worker_->add(std::move(request));
}

void WebClient::send(WebRequest what, Completion done, WebDelivery delivery)
{
    Request request;
    request.request = std::move(what);
    request.delivery = delivery;
    request.done = std::move(done);
    worker_->add(std::move(request));
}

size_t WebClient::pending() const { return worker_->pending.load(); }

}
