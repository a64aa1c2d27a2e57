#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Texture.h"

namespace qm {

class MainThreadQueue;

// Percent-encoding of everything but letters, digits and "-_.~".
std::string percentEncode(std::string_view text);

// Only a 2xx answer is a success: a redirect left unfollowed (or a 1xx) delivered nothing.
inline bool isSuccessCode(long http_code) { return http_code >= 200 && http_code < 300; }
// What an answer that is not a success is called in a message; a redirect is named as one.
std::string httpErrorMessage(long http_code);

// Local files are never read through the client: a pipe or device in a file's place would hold
// its worker, and every request behind it, for as long as nobody writes.
enum class WebStatus {
    Ok,
    BadUrl,        // not an http or https address
    NetworkError,  // no connection, name not resolved, TLS failure
    Timeout,
    HttpError,     // the server answered with a status other than 2xx; body holds its answer
    TooLarge,      // the answer is longer than the request allowed
    BadContent,    // a worker step refused the body (a picture that does not decode)
    Canceled,      // the client was destroyed before the answer came
};

struct WebResponse {
    WebStatus status = WebStatus::NetworkError;
    long http_code = 0;
    std::string message;  // what went wrong, for the log; empty on success
    std::string body;
    TexturePtr texture;   // set by a worker step that decodes pictures

    bool ok() const { return status == WebStatus::Ok; }
};

// One request: a method other than GET sends `body`; `headers` are "Name: value" lines.
struct WebRequest {
    std::string method = "GET";
    std::string url;
    std::string body;
    std::vector<std::string> headers;
    std::chrono::milliseconds timeout{10'000};
    size_t max_bytes = 1u << 20;
    bool follow_redirects = true;
};

// Where a completion runs: posted to the main thread's queue, or on the worker thread itself
// (it must then only hand its result on).
enum class WebDelivery { MainThread, Worker };

// Asynchronous requests through one worker thread. Each request is limited in time and in
// size; errors come back as a status and a message, never as an exception. The completion is
// handed to the main thread through the queue and runs there when the queue is drained.
class WebClient {
public:
    using Completion = std::function<void(WebResponse)>;
    // Runs on the worker thread after a successful transfer, before the hand-over: turns the
    // body into something else (a decoded picture) or sets a failing status.
    using WorkerStep = std::function<void(WebResponse&)>;

    explicit WebClient(MainThreadQueue& main_thread);
    // Ends every request still running; their completions are posted with Canceled.
    ~WebClient();
    WebClient(WebClient const&) = delete;
    WebClient& operator=(WebClient const&) = delete;

    void get(std::string url, std::chrono::milliseconds timeout, size_t max_bytes, Completion done,
        WorkerStep on_worker = {});
    void send(WebRequest request, Completion done, WebDelivery delivery = WebDelivery::MainThread);

    // Requests whose completion has not been posted yet.
    size_t pending() const;

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
};

}
