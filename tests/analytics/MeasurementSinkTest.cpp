/*
 * Checks what a MeasurementSink sends over HTTP by pointing it at a collector on the loopback
 * interface. Events written to the sink go out in batches as POST requests; the collector's
 * handler stores them under a mutex, and the test parses the stored query parameters and JSON
 * bodies once the sink is done. Failures are observed through the log, where a dropped batch has
 * to leave one error line.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/analytics/MeasurementSink.h"
#include "platform/base/Log.h"

#include "../services/LoopbackServer.h"

namespace qm {
namespace {

// A loopback collector that records every request it is sent.
struct Collector {
    int status = 204;
    std::mutex mutex;
    std::vector<httplib::Request> requests;
    test::LoopbackServer loopback;  // last, so that it stops before what its handler uses goes

    Collector()
    {
        loopback.server.Post("/mp/collect", [this](httplib::Request const& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            requests.push_back(req);
            res.status = status;
        });
        loopback.start();
    }
    MeasurementSettings settings() const
    {
        // The & in the secret would split the query string if it were sent unescaped, so getting
        // it back whole proves the encoding.
        return {loopback.url("/mp/collect"), "G-TEST", "s3cret&key", "client-1"};
    }
};

AnalyticsEvent event(std::string name, std::string parameter, std::variant<std::string, int32_t> value)
{
    return {std::move(name), std::move(parameter), std::move(value), 0, "1700000000"};
}

TEST(MeasurementSink, NamesAreMappedToTheServiceRules)
{
    // Hyphens become underscores, a name that starts with a digit or is empty gets the prefix e_,
    // and 50 letters are cut to 40.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"U_2_3", "U_2_3"},
        {"U-4-3", "U_4_3"},
        {"Shop-GiveTip", "Shop_GiveTip"},
        {"3rd", "e_3rd"},
        {"", "e_"},
        {std::string(50, 'a'), std::string(40, 'a')},
    };
    for (auto const& c : cases)
        EXPECT_EQ(MeasurementSink::serviceName(c.in), c.out) << c.in;
}

TEST(MeasurementSink, SendsBatchesOfAtMost25WithTheSettings)
{
    Collector collector;
    {
        MeasurementSink sink(collector.settings(), std::chrono::milliseconds(50));
        for (int i = 0; i < 30; ++i)
            sink.write(event("U-4-3", "Shop-GiveTip", i));
        // The 31st event: with 25 in the first batch, the second holds 6 and this one is at index
        // 5. Its 120 characters must arrive as 100.
        sink.write(event("U_3_2", "SubStory_ReadStory", std::string(120, 'x')));
        sink.flush();
    }
    std::lock_guard lock(collector.mutex);
    ASSERT_EQ(collector.requests.size(), 2u);
    auto const& first = collector.requests[0];
    EXPECT_EQ(first.get_param_value("measurement_id"), "G-TEST");
    EXPECT_EQ(first.get_param_value("api_secret"), "s3cret&key");
    auto body = nlohmann::json::parse(first.body);
    EXPECT_EQ(body["client_id"], "client-1");
    ASSERT_EQ(body["events"].size(), 25u);
    EXPECT_EQ(body["events"][0]["name"], "U_4_3");
    EXPECT_EQ(body["events"][0]["params"]["Shop_GiveTip"], 0);
    auto second = nlohmann::json::parse(collector.requests[1].body);
    ASSERT_EQ(second["events"].size(), 6u);
    EXPECT_EQ(second["events"][5]["params"]["SubStory_ReadStory"].get<std::string>().size(), 100u);
}

TEST(MeasurementSink, AFailedBatchIsDroppedWithOneLogLineThatHidesTheSecret)
{
    std::vector<std::string> lines;
    std::mutex lines_mutex;
    log::setStderrEnabled(false);
    int sink_id = log::addSink([&](log::Level level, std::string_view line) {
        std::lock_guard lock(lines_mutex);
        if (level == log::Level::Error)
            lines.emplace_back(line);
    });
    // 0 stands for no collector at all, so that the connection itself fails; 500 is a collector
    // that answers with an error.
    for (int status : {0, 500}) {
        lines.clear();
        std::optional<Collector> collector;
        MeasurementSettings settings{"http://127.0.0.1:1/mp/collect", "G-TEST", "s3cret&key", "c"};
        if (status) {
            collector.emplace();
            collector->status = status;
            settings = collector->settings();
        }
        MeasurementSink sink(settings, std::chrono::milliseconds(1));
        sink.write(event("U_1", "MainStory", "Click"));
        sink.flush();
        // Declared after the sink, so the lock is released before the sink is destroyed and cannot
        // block a line logged from there.
        std::lock_guard lock(lines_mutex);
        ASSERT_EQ(lines.size(), 1u) << status;
        EXPECT_NE(lines[0].find("1 reports dropped"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("s3cret"), std::string::npos);
    }
    log::removeSink(sink_id);
    log::setStderrEnabled(true);
}

}
}
