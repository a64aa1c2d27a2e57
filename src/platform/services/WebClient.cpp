/*
 * Carries HTTP transfers on one worker thread that drives a curl multi handle, so several run at
 * once without blocking the callers. A request is queued under the mutex, started by the worker,
 * kept in `active` while curl uses its buffers, and finished by turning curl's result and the HTTP
 * code into a status. Refused, finished and canceled requests alike end in post(), which hands the
 * completion to the main thread's queue or calls it in place. Destroying the client cancels what
 * is left through that same path, so the queue must outlive the client.
 */
#include "platform/services/WebClient.h"

#include <algorithm>
#include <atomic>
#include <curl/curl.h>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "platform/services/MainThreadQueue.h"
#include "platform/services/SystemServices.h"

namespace qm {
namespace {

// One transfer with everything curl points into: the body, header list and error buffer are not
// copied by curl. It is held by unique_ptr and cannot be copied, so these addresses stay fixed
// until the easy handle is gone.
struct Request {
    WebRequest request;
    WebDelivery delivery = WebDelivery::MainThread;
    curl_slist* headers = nullptr;
    WebClient::Completion done;
    WebClient::WorkerStep on_worker;
    WebResponse response;
    bool too_large = false;
    char error_buffer[CURL_ERROR_SIZE] = "";

    Request() = default;
    Request(Request const&) = delete;
    Request& operator=(Request const&) = delete;
    ~Request() { curl_slist_free_all(headers); }
};

size_t receive(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<Request*>(user);
    size_t n = size * count;
    // An answer of exactly max_bytes still passes. With a limit of 10 and 8 bytes held, a chunk of
    // 4 makes 12 and is dropped whole. Returning less than was offered makes curl end the transfer
    // with a write error, so the flag tells finish() the real cause.
    if (request->response.body.size() + n > request->request.max_bytes) {
        request->too_large = true;
        return 0;
    }
    request->response.body.append(data, n);
    return n;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}

struct WebClient::Worker {
    explicit Worker(MainThreadQueue& queue) : main_thread(queue)
    {
        globalInit();
        multi = curl_multi_init();
        // Started last, since run() uses the multi handle at once.
        thread = std::thread([this] { run(); });
    }

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // Cuts a poll short so the worker sees `stopping` now. The multi handle may be freed only
        // after the join, as run() still removes transfers from it.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void add(std::unique_ptr<Request> request)
    {
        // Counted before the request is visible to the worker; otherwise a quick failure could
        // subtract first and wrap the unsigned count below zero.
        pending.fetch_add(1);
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(request));
        }
        curl_multi_wakeup(multi);
    }

    void run()
    {
        for (;;) {
            std::deque<std::unique_ptr<Request>> starting;
            {
                std::lock_guard lock(mutex);
                if (stopping)
                    break;
                // Takes the whole queue in one swap, so callers of add() never wait on the lock
                // while transfers are set up.
                starting.swap(incoming);
            }
            for (auto& request : starting)
                start(std::move(request));
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE)
                    finish(message->easy_handle, message->data.result);
            }
            // Sleeps until a socket is ready, a wakeup comes or a second passes. A wakeup sent
            // before the poll begins is remembered, so a request added since the swap is not left
            // waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& [easy, request] : active) {
            // The easy handle goes first because it points into the request, which cancel() gives
            // away.
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            cancel(std::move(request));
        }
        active.clear();
        std::deque<std::unique_ptr<Request>> left;
        {
            // Requests added after the last swap were never started; they are canceled too, so
            // their completions still run.
            std::lock_guard lock(mutex);
            left.swap(incoming);
        }
        for (auto& request : left)
            cancel(std::move(request));
    }

    void start(std::unique_ptr<Request> request)
    {
        WebRequest const& what = request->request;
        if (!hasUrlScheme(what.url, "http://") && !hasUrlScheme(what.url, "https://")) {
            request->response.status = WebStatus::BadUrl;
            request->response.message = "not an http or https address";
            post(std::move(request));
            return;
        }
        CURL* easy = curl_easy_init();
        if (!easy) {
            // The status stays NetworkError, the default of WebResponse.
            request->response.message = "cannot start a transfer";
            post(std::move(request));
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, what.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, what.follow_redirects ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Zero would mean no time limit to curl, so a timeout of zero or less becomes 1 ms.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, static_cast<long>(what.timeout.count())));
        // Lets curl refuse early when the server announces a length over the limit; receive()
        // catches answers that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(what.max_bytes));
        if (what.method != "GET") {
            // POSTFIELDS alone would send a POST; this puts the request's own method name in its
            // place. A GET ignores `body`.
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, what.method.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, what.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(what.body.size()));
        }
        for (std::string const& header : what.headers)
            request->headers = curl_slist_append(request->headers, header.c_str());
        if (request->headers)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quillmere");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->error_buffer);
        curl_multi_add_handle(multi, easy);
        active.emplace(easy, std::move(request));
    }

    void finish(CURL* easy, CURLcode result)
    {
        auto it = active.find(easy);
        auto request = std::move(it->second);
        active.erase(it);
        auto& response = request->response;
        // Must be read before the cleanup below frees the handle.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.http_code);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);

        // The message says what failed, never which address: addresses can carry tokens.
        if (request->too_large || result == CURLE_FILESIZE_EXCEEDED) {
            response.status = WebStatus::TooLarge;
            response.message = "the answer is longer than " + std::to_string(request->request.max_bytes) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            response.status = WebStatus::Timeout;
            response.message = "no answer within " + std::to_string(request->request.timeout.count()) + " ms";
        } else if (result == CURLE_UNSUPPORTED_PROTOCOL || result == CURLE_URL_MALFORMAT) {
            response.status = WebStatus::BadUrl;
            response.message = curl_easy_strerror(result);
        } else if (result != CURLE_OK) {
            response.status = WebStatus::NetworkError;
            response.message = request->error_buffer[0] ? request->error_buffer : curl_easy_strerror(result);
        } else if (!isSuccessCode(response.http_code)) {
            response.status = WebStatus::HttpError;
            response.message = httpErrorMessage(response.http_code);
        } else {
            response.status = WebStatus::Ok;
            if (request->on_worker)
                runStep(*request);
        }
        // A partial or refused body is not handed on, including one whose worker step set a
        // failing status. An HttpError such as 404 keeps its body, which may explain the failure.
        if (response.status != WebStatus::Ok && response.status != WebStatus::HttpError)
            response.body.clear();
        post(std::move(request));
    }

    static void runStep(Request& request)
    {
        try {
            // Runs on the worker thread, so a slow step holds up the other transfers. An exception
            // leaving the thread would end the process; a std::exception becomes BadContent
            // instead.
            request.on_worker(request.response);
        } catch (std::exception const& e) {
            request.response.status = WebStatus::BadContent;
            request.response.message = e.what();
        }
    }

    void cancel(std::unique_ptr<Request> request)
    {
        // Starts from a fresh response, so nothing received so far reaches the completion.
        request->response = WebResponse{};
        request->response.status = WebStatus::Canceled;
        request->response.message = "the web client was closed";
        post(std::move(request));
    }

    void post(std::unique_ptr<Request> request)
    {
        if (request->delivery == WebDelivery::Worker) {
            // Lowered before the call, so a completion that reads pending() does not count itself.
            pending.fetch_sub(1);
            if (request->done)
                request->done(std::move(request->response));
            return;
        }
        main_thread.post([done = std::move(request->done), response = std::move(request->response)]() mutable {
            if (done)
                done(std::move(response));
        });
        // Lowered only after the hand-over: once the count no longer includes this request, its
        // completion is already in the queue.
        pending.fetch_sub(1);
    }

    MainThreadQueue& main_thread;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<std::unique_ptr<Request>> incoming;
    bool stopping = false;
    // Touched by the worker thread alone, so it needs no lock; `mutex` guards `incoming` and
    // `stopping`.
    std::map<CURL*, std::unique_ptr<Request>> active;
    std::atomic<size_t> pending{0};
    std::thread thread;
};

WebClient::WebClient(MainThreadQueue& main_thread) : worker_(std::make_unique<Worker>(main_thread)) { }

// Defined here because deleting the Worker needs its full type. It blocks until the worker has
// canceled the rest and ended.
WebClient::~WebClient() = default;

void WebClient::get(std::string url, std::chrono::milliseconds timeout, size_t max_bytes, Completion done,
    WorkerStep on_worker)
{
    auto request = std::make_unique<Request>();
    request->request.url = std::move(url);
    request->request.timeout = timeout;
    request->request.max_bytes = max_bytes;
    request->done = std::move(done);
    request->on_worker = std::move(on_worker);
    worker_->add(std::move(request));
}

// Sets no worker step, so a 2xx body arrives as received.
void WebClient::send(WebRequest what, Completion done, WebDelivery delivery)
{
    auto request = std::make_unique<Request>();
    request->request = std::move(what);
    request->delivery = delivery;
    request->done = std::move(done);
    worker_->add(std::move(request));
}

size_t WebClient::pending() const { return worker_->pending.load(); }

}
