/*
 * Starts the real game scene with its web client, clock host or analytics settings pointed at a
 * loopback server, and checks what the game reads from it and sends to it. The fixtures set the
 * environment in beforeStart, because the scene picks up its services as it starts. Clock tests
 * choose an answer, run the game's own time routine and compare last_time in the record. The
 * analytics test compares the lines of a file with the body that is posted when the scene goes
 * down.
 */
#include "GameFixture.h"

#include "platform/analytics/AnalyticsManager.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/WebClient.h"

#include "../services/LoopbackServer.h"

#include <gmock/gmock.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <mutex>
#include <stdlib.h>
#include <thread>

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::GameFixture;

// The game's web server and the measurement collector, on loopback.
class LoopbackWeb {
public:
    // The handlers run on the server's threads and keep a pointer to this object, so they take the
    // mutex for whatever they share with the test.
    LoopbackWeb()
    {
        loopback_.server.Get("/util/localtime.php", [this](httplib::Request const&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.status = status;
            res.set_content(answer, "text/plain");
        });
        loopback_.server.Post("/mp/collect", [this](httplib::Request const& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            collected.push_back(req.body);
            res.status = 204;
        });
        loopback_.start();
    }
    std::string host() const { return loopback_.url(""); }
    // Text and status change under one lock, so a request cannot get the new text with the old
    // status.
    void answerWith(std::string text, int code = 200)
    {
        std::lock_guard lock(mutex_);
        answer = std::move(text);
        status = code;
    }
    // Returns a copy, which the test can read without the lock while the server goes on
    // collecting.
    std::vector<std::string> received()
    {
        std::lock_guard lock(mutex_);
        return collected;
    }

private:
    std::mutex mutex_;
    std::string answer;
    int status = 200;
    std::vector<std::string> collected;
    test::LoopbackServer loopback_;  // last, so that it stops before what its handlers use goes
};

std::filesystem::path freshFolder()
{
    // mkdtemp writes the unique letters over the six X in place, so it needs a buffer it can
    // change. Runs at the same time get separate folders.
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-core-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

struct ClockCase {
    char const* what;
    std::string answer;
    int status;
    std::string stored;
    std::string expected;
};

class ServerClockTest : public GameFixture {
protected:
    LoopbackWeb web_server;
    MainThreadQueue main_thread;
    WebClient web{main_thread};

    void beforeStart() override
    {
        // The scene already asks for the time while it starts. An empty answer is refused, so
        // last_time still has its initial value when a test begins.
        web_server.answerWith("");
        environment.web = &web;
        environment.clock_host = web_server.host();
    }
    // Frames, with the hand-over queue drained as the frame loop does, until the routine ends.
    void settle(RoutineHandle const& routine)
    {
        auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (routine.isRunning() && std::chrono::steady_clock::now() < give_up) {
            // Handing over comes before the step, so that the routine finds a finished answer in
            // the same frame.
            main_thread.drain();
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(routine.isRunning());
    }
    void runCases(std::vector<ClockCase> const& cases)
    {
        for (auto const& c : cases) {
            SCOPED_TRACE(c.what);
            web_server.answerWith(c.answer, c.status);
            // Set anew for each case, so that no result depends on the case before it.
            game->save_data->last_time = c.stored;
            settle(game->getServerNowTime());
            EXPECT_EQ(game->save_data->last_time, c.expected);
        }
        EXPECT_TRUE(errors.empty());
    }
};

TEST_F(ServerClockTest, TheClockIsReadFromTheConfiguredServer)
{
    // Floats of this size lie 128 apart and 1767225600 is one of them, so 1767225601 loses its
    // last second. The stored time only moves forward: against 1800000000 the smaller answer
    // changes nothing.
    runCases({
        {"ten digits, kept as a float keeps them", "1767225601", 200, "1000000", "1767225600"},
        {"nine digits", "176722560", 200, "1000000", "1000000"},
        {"a minus sign", "-1767225601", 200, "1000000", "1000000"},
        {"no answer", "", 200, "1000000", "1000000"},
        {"an error page", "1767225601", 500, "1000000", "1000000"},
        {"a smaller value", "1767225601", 200, "1800000000", "1800000000"},
        {"the same value", "1767225600", 200, "1767225600", "1767225600"},
    });
}

// Answers longer than a string keeps inside itself: they live on the heap, where a freed answer
// would show.
TEST_F(ServerClockTest, LongAnswersAreJudgedLikeShortOnes)
{
    // The limit counts characters and not the size of the number: with its leading zeros the first
    // answer has exactly 20 and is read as 1767225601, while 21 characters are refused. The date
    // starts with a digit but is not a number as a whole.
    runCases({
        {"twenty characters", "00000000001767225601", 200, "1000000", "1767225600"},
        {"21 digits", "176722560112345678901", 200, "1000000", "1000000"},
        {"a date with slashes", "2026/12/23 11:55", 200, "1000000", "1000000"},
    });
}

class NoClockHostTest : public ServerClockTest {
    void beforeStart() override
    {
        ServerClockTest::beforeStart();
        // The base sets a host, so it has to be cleared after the base call.
        environment.clock_host.clear();
        // The sink is added before the scene starts, so it also catches the line written during
        // the start.
        sink_ = log::addSink([this](log::Level, std::string_view line) {
            if (line.starts_with("server clock"))
                clock_lines.emplace_back(line);
        });
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture and must be gone before the fixture is.
        log::removeSink(sink_);
        ServerClockTest::TearDown();
    }
    int sink_ = 0;

protected:
    std::vector<std::string> clock_lines;
};

TEST_F(NoClockHostTest, WithoutAHostTheClockSaysSoOnceAndAsksNobody)
{
    // This answer would be accepted, so an unchanged last_time shows that the server was not
    // asked.
    web_server.answerWith("1767225601");
    settle(game->getServerNowTime());
    EXPECT_EQ(game->save_data->last_time, "1000000");
    // One line comes from the start of the scene and one from the call above: once for each
    // attempt.
    EXPECT_THAT(clock_lines, ElementsAre(HasSubstr("no server host configured"), HasSubstr("no server host configured")));
}

class AnalyticsWiringTest : public GameFixture {
protected:
    std::filesystem::path folder = freshFolder();
    LoopbackWeb collector;

    void beforeStart() override
    {
        environment.analytics.file = folder / "analytics.jsonl";
        environment.analytics.measurement = {collector.host() + "/mp/collect", "G-TEST", "not-a-real-secret", "client-1"};
    }
    void TearDown() override
    {
        // The scene goes down first, so that nothing still writes to the folder when it is
        // removed.
        GameFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Reads the whole file anew on each call. Every line has to be complete JSON by itself, as
    // parse throws on a cut one.
    std::vector<nlohmann::json> fileLines()
    {
        std::vector<nlohmann::json> lines;
        std::ifstream in(folder / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(AnalyticsWiringTest, ReportsLandInTheFileAndGoToTheConfiguredService)
{
    // Collection starts once the online database is ready, with the selected pair.
    AnalyticsManager::LogEvent("U_1", "MainStory", "Click");
    // The event is held back and not dropped: once the database is ready it comes out first, ahead
    // of the selected pair.
    EXPECT_TRUE(fileLines().empty());
    waitForOnline();
    auto lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "U_1");
    EXPECT_EQ(lines[0]["parameter"], "MainStory");
    EXPECT_EQ(lines[1]["parameter"], "SelectedPair");
    EXPECT_EQ(lines[1]["value"], "PAIR_KASHI");

    AnalyticsManager::LogEvent("U_1", "MainStory", "Click");
    AnalyticsManager::LogEvent("U_5_6", "Room_TryBuyFavoriteSlots", 300);
    AnalyticsManager::SendEvent("U-4-3", "Shop-GiveTip", 50);
    game->save_data->advOkini(0, 2, 2, 3, 2, 2);  // the record reports a favourite through the same service

    lines = fileLines();
    ASSERT_EQ(lines.size(), 6u);
    // Without the two lines from the start, indices 0 to 3 are the four reports made above, in the
    // order they were made.
    lines.erase(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(lines[0]["name"], "U_1");
    EXPECT_EQ(lines[0]["parameter"], "MainStory");
    EXPECT_EQ(lines[0]["value"], "Click");
    // A number stays a number in the file; it is not turned into text.
    EXPECT_EQ(lines[1]["value"], 300);
    EXPECT_EQ(lines[2]["name"], "U-4-3");
    EXPECT_EQ(lines[2]["parameter"], "Shop-GiveTip");
    EXPECT_EQ(lines[2]["value"], 50);
    EXPECT_EQ(lines[3]["name"], "U_9_1");
    EXPECT_EQ(lines[3]["parameter"], "FavoriteStory_Save");
    EXPECT_EQ(lines[3]["value"], "tosyo_sub_003");

    // Taking the game scene down sends what the measurement sink still holds.
    harness.engine().replaceScene({});
    harness.step();
    auto sent = collector.received();
    // All six events travel in one request, sent only now that the scene is gone.
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0]);
    EXPECT_EQ(body["client_id"], "client-1");
    ASSERT_EQ(body["events"].size(), 6u);
    // Index 4 counts the two events from the start as well, so this is the third of the later
    // four. The file keeps its name as U-4-3, while the service gets underscores in place of the
    // dashes.
    EXPECT_EQ(body["events"][4]["name"], "U_4_3");
    AnalyticsManager::LogEvent("U_1", "SubStory", "Click");  // no service any more: only the log line
    // Still six, so a report made after the scene has gone is not written to the file.
    EXPECT_EQ(fileLines().size(), 6u);
}

}
}
