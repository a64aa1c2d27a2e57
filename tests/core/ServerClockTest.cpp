/*
 * Runs fetchServerTime against a small web server on loopback and checks which answers replace the
 * stored time. A run has its own scheduler, hand-over queue and web client and is stepped until
 * the routine ends or ten seconds pass. The routine writes into the string it was given, so the
 * result is read from there; a refused answer, an error status or an absent server leaves the
 * starting value.
 */
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "core/ServerClock.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/WebClient.h"

#include "../services/LoopbackServer.h"

namespace qm {
namespace {

// The game's web server on loopback, answering the time page with a fixed text and status.
struct TimeServer {
    std::string answer;
    int status = 200;
    test::LoopbackServer loopback;  // last, so that it stops before the answer goes

    TimeServer()
    {
        loopback.server.Get("/util/localtime.php", [this](httplib::Request const&, httplib::Response& res) {
            res.status = status;
            res.set_content(answer, "text/plain");
        });
        loopback.start();
    }
    std::string host() const { return loopback.url(""); }
};

// Runs the routine frame by frame, draining the hand-over queue as the frame loop does.
std::string runClock(std::string url, std::string last_time = "1000000")
{
    Time time;
    RoutineScheduler scheduler(time);
    MainThreadQueue queue;
    WebClient web(queue);
    auto owner = std::make_shared<int>(0);
    auto routine = scheduler.start(owner, "fetchServerTime", fetchServerTime(web, url, last_time));
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (routine.isRunning() && std::chrono::steady_clock::now() < give_up) {
        time.beginFrame(Time::kFixedStep);
        // Drained before the routine is stepped, so that an answer handed over by now is seen in
        // this same frame.
        queue.drain();
        scheduler.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(routine.isRunning());
    return last_time;
}

TEST(ServerClock, AddressIsBuiltFromTheHostSetting)
{
    EXPECT_EQ(serverTimeUrl(""), "");
    EXPECT_EQ(serverTimeUrl("time.example.org"), "https://time.example.org/util/localtime.php");
    // A host that brings its own scheme keeps it, and its closing slash is not doubled.
    EXPECT_EQ(serverTimeUrl("http://127.0.0.1:8080/"), "http://127.0.0.1:8080/util/localtime.php");
}

TEST(ServerClock, KeepsTheServerTimeFromTheAnswer)
{
    log::setStderrEnabled(false);
    TimeServer server;
    // Floats of this size lie 128 apart, so 1766489000 is kept as 1766488960, which is 40 below
    // it; the next one up is 88 away.
    struct Case {
        std::string answer;
        int status;
        std::string expected;
    } const cases[] = {
        {"1766489000", 200, "1766488960"},
        {"176648900", 200, "1000000"},
        {"", 200, "1000000"},
        {"1766489000", 404, "1000000"},
    };
    for (auto const& c : cases) {
        server.answer = c.answer;
        server.status = c.status;
        EXPECT_EQ(runClock(serverTimeUrl(server.host())), c.expected) << c.answer << " " << c.status;
    }
    log::setStderrEnabled(true);
}

TEST(ServerClock, GivesUpWithoutAServer)
{
    log::setStderrEnabled(false);
    EXPECT_EQ(runClock("http://127.0.0.1:1/util/localtime.php"), "1000000");
    std::vector<std::string> lines;
    // Added after the first run, so that only the line about the empty address is counted.
    int id = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(runClock(""), "1000000");
    log::removeSink(id);
    log::setStderrEnabled(true);
    EXPECT_EQ(lines.size(), 1u);
}

}
}
