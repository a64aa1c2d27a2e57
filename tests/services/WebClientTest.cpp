/*
 * Runs WebClient against a real HTTP server on the loopback address. A request is worked on away
 * from the test's thread, an optional worker step may change the response there, and the
 * completion is posted to the MainThreadQueue, where it waits until the test drains it. The
 * fixture's handlers supply the answers to be told apart: plain, oversized, slow, redirected and
 * empty ones. The tests cover the resulting status and message, the thread each callback runs on,
 * and what becomes of requests when their client is closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "LoopbackServer.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/WebClient.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// The client holds on to the queue, so the queue is declared before it and destroyed after it.
class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.server.Get("/util/localtime.php", [](auto const&, auto& res) { res.set_content("1734950000", "text/plain"); });
        server.server.Get("/missing", [](auto const&, auto& res) {
            res.status = 404;
            res.set_content("{\"error\": \"not here\"}", "application/json");
        });
        server.server.Get("/big", [](auto const&, auto& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
        // Sent in chunks, without a length in the header, so the client can notice the excess only
        // while the body arrives. The five parts of 1000 make the same 5000 bytes as /big.
        server.server.Get("/big-unsized", [](auto const&, auto& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string part(1000, 'y');
                for (int i = 0; i < 5; ++i)
                    sink.write(part.data(), part.size());
                sink.done();
                return true;
            });
        });
        server.server.Get("/slow", [this](auto const&, auto& res) {
            // Answers after at most 200 waits of 10 ms, about two seconds, or soon after stop_slow
            // is set.
            for (int i = 0; i < 200 && !stop_slow; ++i)
                std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server.server.Get("/to-text", [](auto const&, auto& res) { res.set_redirect("/util/localtime.php"); });
        server.server.Get("/to-file", [](auto const&, auto& res) { res.set_redirect("file:///etc/hostname"); });
        // A 302 without a Location header, so there is nothing to follow.
        server.server.Get("/moved-nowhere", [](auto const&, auto& res) {
            res.status = 302;
            res.set_content("moved", "text/plain");
        });
        server.server.Get("/not-modified", [](auto const&, auto& res) { res.status = 304; });
        server.server.Get("/no-content", [](auto const&, auto& res) { res.status = 204; });
        server.start();
    }
    // Releases a /slow handler still waiting, which would otherwise hold up the server's shutdown
    // in its destructor.
    void TearDown() override { stop_slow = true; }

    // Drains the queue the way the frame loop does until the completion has run.
    WebResponse fetch(std::string const& url, size_t max_bytes = 1000, std::chrono::milliseconds timeout = 5s,
        WebClient::WorkerStep step = {})
    {
        std::optional<WebResponse> got;
        client.get(url, timeout, max_bytes, [&](WebResponse r) { got = std::move(r); }, std::move(step));
        // The 10000 rounds of at least 1 ms outlast the default timeout of 5 s, so a request that
        // times out still reports its own status here.
        for (int i = 0; i < 10000 && !got; ++i) {
            queue.drain();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(got.has_value()) << url;
        return got.value_or(WebResponse{});
    }

    test::LoopbackServer server;
    std::atomic<bool> stop_slow{false};
    MainThreadQueue queue;
    WebClient client{queue};
};

TEST_F(WebClientTest, AnswersAndFailuresArriveAsStatusAndMessage)
{
    struct Case {
        std::string url;
        size_t max_bytes;
        WebStatus status;
        std::string body;
        char const* message;
    };
    Case const cases[] = {
        {server.url("/util/localtime.php"), 1000, WebStatus::Ok, "1734950000", ""},
        {server.url("/to-text"), 1000, WebStatus::Ok, "1734950000", ""},
        {server.url("/missing"), 1000, WebStatus::HttpError, "{\"error\": \"not here\"}", "404"},
        {server.url("/big"), 1000, WebStatus::TooLarge, "", "1000 bytes"},
        {server.url("/big-unsized"), 1000, WebStatus::TooLarge, "", "1000 bytes"},
        {server.url("/big"), 5000, WebStatus::Ok, std::string(5000, 'x'), ""},
        {server.url("/to-file"), 1000, WebStatus::BadUrl, "", ""},
        // Only a 2xx is a success: a redirect that leads nowhere delivered nothing.
        {server.url("/moved-nowhere"), 1000, WebStatus::HttpError, "moved", "302, a redirect"},
        {server.url("/not-modified"), 1000, WebStatus::HttpError, "", "304, a redirect"},
        {server.url("/no-content"), 1000, WebStatus::Ok, "", ""},
        // Local files are never read through the client (a pipe there would hold its worker).
        {"file:///etc/hostname", 1000, WebStatus::BadUrl, "", "not an http"},
        {"ftp://127.0.0.1/x", 1000, WebStatus::BadUrl, "", "not an http"},
        {"no address", 1000, WebStatus::BadUrl, "", ""},
        {"http://127.0.0.1:1/", 1000, WebStatus::NetworkError, "", ""},
    };
    for (auto const& c : cases) {
        // The limit is inclusive: the 5000 bytes of /big pass with a limit of 5000 and fail with
        // 1000. TooLarge delivers no body, while HttpError keeps the one the server sent.
        auto response = fetch(c.url, c.max_bytes);
        EXPECT_EQ(response.status, c.status) << c.url << ": " << response.message;
        EXPECT_EQ(response.body, c.body) << c.url;
        // An empty expected text matches any message; the next check is what requires successes to
        // have none and failures to have one.
        EXPECT_THAT(response.message, HasSubstr(c.message)) << c.url;
        EXPECT_EQ(response.ok(), response.message.empty()) << c.url;
    }
}

TEST_F(WebClientTest, SlowAnswerTimesOut)
{
    // 100 ms is far less than the two seconds /slow may take.
    auto response = fetch(server.url("/slow"), 1000, 100ms);
    EXPECT_EQ(response.status, WebStatus::Timeout);
    EXPECT_TRUE(response.body.empty());
}

TEST_F(WebClientTest, CompletionRunsOnTheMainThreadOnlyWhenDrained)
{
    std::atomic<bool> step_ran{false};
    std::thread::id step_thread;
    std::thread::id completion_thread;
    bool done = false;
    // done is a plain bool because the completion runs inside drain() on this thread. The step
    // runs on another thread, so it announces itself through an atomic.
    client.get(server.url("/util/localtime.php"), 5s, 100, [&](WebResponse r) {
        completion_thread = std::this_thread::get_id();
        EXPECT_EQ(r.body, "changed on the worker");
        done = true;
    }, [&](WebResponse& r) {
        step_thread = std::this_thread::get_id();
        r.body = "changed on the worker";
        step_ran = true;
    });
    // step_ran is set inside the step, before the completion is queued, so the loop also waits for
    // pending() to reach 0. Otherwise the drain below could find nothing to run.
    while (!step_ran || client.pending() > 0)
        std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(done) << "nothing runs before the queue is drained";
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_TRUE(done);
    EXPECT_EQ(completion_thread, std::this_thread::get_id());
    // step_thread is written before step_ran is set, so its value is visible here once the loop
    // has seen the flag.
    EXPECT_NE(step_thread, std::this_thread::get_id());
}

TEST_F(WebClientTest, SlowRequestDoesNotHoldUpOthers)
{
    std::optional<WebResponse> slow;
    client.get(server.url("/slow"), 5s, 100, [&](WebResponse r) { slow = std::move(r); });
    // fetch drains the same queue, so a slow answer that had already come would have been
    // delivered too.
    auto fast = fetch(server.url("/util/localtime.php"));
    EXPECT_EQ(fast.body, "1734950000");
    EXPECT_FALSE(slow.has_value());
    stop_slow = true;
    for (int i = 0; i < 10000 && !slow; ++i) {
        queue.drain();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(slow.has_value());
    EXPECT_EQ(slow->body, "late");
}

TEST_F(WebClientTest, RefusingWorkerStepFailsTheRequest)
{
    // The step sees a successful response and may turn it into a failure, which the completion
    // then receives as it stands.
    auto response = fetch(server.url("/util/localtime.php"), 1000, 5s, [](WebResponse& r) {
        r.status = WebStatus::BadContent;
        r.message = "not a picture";
    });
    EXPECT_EQ(response.status, WebStatus::BadContent);
    // An exception from the step does not escape the worker: it becomes BadContent with the
    // exception's text as the message.
    auto thrown = fetch(server.url("/util/localtime.php"), 1000, 5s, [](WebResponse&) { throw std::runtime_error("boom"); });
    EXPECT_EQ(thrown.status, WebStatus::BadContent);
    EXPECT_EQ(thrown.message, "boom");
}

// Closing a client does not drop its completions: each of the three requests still reports once,
// with Canceled. The handlers are released only after the client is gone, so no request can end
// with a normal answer first.
TEST_F(WebClientTest, ClosingTheClientCancelsWhatIsStillRunning)
{
    std::vector<WebStatus> statuses;
    {
        WebClient closing(queue);
        for (int i = 0; i < 3; ++i)
            closing.get(server.url("/slow"), 5s, 100, [&](WebResponse r) { statuses.push_back(r.status); });
    }
    stop_slow = true;
    queue.drain();
    EXPECT_EQ(statuses, std::vector<WebStatus>(3, WebStatus::Canceled));
}

}
}
