/*
 * Checks how analytics reports travel from the service to its sinks, and what the file sink leaves
 * on disk. The service tests run on a hand-set clock and a sink that records into a vector, so
 * buffering and visits can be checked without waiting. The sink tests write to temporary folders
 * and read the file back after the writer is gone.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonLinesSink.h"
#include "RecordingSink.h"
#include "../services/NonRegularFiles.h"
#include "../services/TempFolder.h"

namespace qm {
namespace {

using test::RecordingSink;

// The order of the fields matters: `service` comes last and so is destroyed first, while the clock
// and the vector its sink points to still exist.
struct ServiceFixture : ::testing::Test {
    int64_t now_ms = 1'700'000'000'000;
    std::vector<AnalyticsEvent> delivered;
    // The clock reads `now_ms` at each call, so a test moves time on by adding to it.
    AnalyticsService service{[this] { return now_ms; }};

    void SetUp() override { service.addSink(std::make_unique<RecordingSink>(&delivered)); }
};

TEST_F(ServiceFixture, ReportsWaitUntilCollectionIsEnabled)
{
    service.logEvent("U_1", "MainStory", "Click");
    // The report is held back rather than dropped: enabling collection delivers it without another
    // logEvent().
    EXPECT_TRUE(delivered.empty());
    service.setCollectionEnabled(true);
    ASSERT_EQ(delivered.size(), 1u);
    service.logEvent("U-4-3", "Shop-GiveTip", 120);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].name, "U-4-3");
    EXPECT_EQ(std::get<int32_t>(delivered[1].value), 120);
}

TEST_F(ServiceFixture, WaitingBufferKeepsTheNewestReports)
{
    // Five reports more than fit, numbered from 0: 0 to 4 are pushed out and the oldest one left
    // carries 5.
    for (size_t i = 0; i < AnalyticsService::kBufferLimit + 5; ++i)
        service.logEvent("U_1", "n", static_cast<int32_t>(i));
    service.setCollectionEnabled(true);
    ASSERT_EQ(delivered.size(), AnalyticsService::kBufferLimit);
    EXPECT_EQ(std::get<int32_t>(delivered.front().value), 5);
}

TEST_F(ServiceFixture, AVisitEndsAfterTheIdleTime)
{
    service.setCollectionEnabled(true);
    service.setVisitTimeout(std::chrono::minutes(30));
    service.logEvent("a", "p", "1");
    // With a limit of 30 minutes, a gap of 29 keeps the session id and the following gap of 31
    // starts a new one.
    now_ms += 29 * 60 * 1000;
    service.logEvent("a", "p", "2");
    now_ms += 31 * 60 * 1000;
    service.logEvent("a", "p", "3");
    ASSERT_EQ(delivered.size(), 3u);
    EXPECT_EQ(delivered[0].session_id, delivered[1].session_id);
    EXPECT_NE(delivered[1].session_id, delivered[2].session_id);
}

TEST(JsonLinesSink, WritesEachReportAsOneLineUnchanged)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("qm_analytics_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "analytics.jsonl";
    std::filesystem::remove(file);
    {
        // The inner block destroys the service and its sink before the file is opened for reading.
        AnalyticsService service;
        service.addSink(std::make_unique<JsonLinesSink>(file));
        service.setCollectionEnabled(true);
        service.logEvent("U_2_3", "MainStory_ReadStory", "kashi_main_001_en");
        service.logEvent("U-4-3", "Shop-GiveTip", 300);
    }
    std::ifstream in(file);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    // A third line must not exist, so each report took exactly one line.
    EXPECT_FALSE(std::getline(in, extra));
    auto a = nlohmann::json::parse(first);
    auto b = nlohmann::json::parse(second);
    EXPECT_EQ(a["name"], "U_2_3");
    EXPECT_EQ(a["parameter"], "MainStory_ReadStory");
    EXPECT_EQ(a["value"], "kashi_main_001_en");
    EXPECT_EQ(b["name"], "U-4-3");
    EXPECT_EQ(b["parameter"], "Shop-GiveTip");
    // The number stays a JSON number and is not turned into the string "300".
    EXPECT_EQ(b["value"], 300);
    std::filesystem::remove_all(dir);
}

TEST(JsonLinesSink, AnythingButAFileInItsPlaceIsKeptAsideNeverFollowedAndANewFileIsBegun)
{
    for (test::NonRegularFile const& odd : test::kNonRegularFiles) {
        SCOPED_TRACE(odd.what);
        // A fresh folder for each kind of entry, which is why the name set aside below ends in 1
        // each time.
        test::TempFolder folder;
        auto const file = folder / "analytics.jsonl";
        auto const outside = folder / "outside.txt";
        test::writeFile(outside, "not the game's");
        odd.make(file, outside);
        {
            JsonLinesSink sink(file);
            sink.write(AnalyticsEvent{"U_2_3", "MainStory_ReadStory", std::string("kashi_main_001_en"), 1, "s"});
        }
        // symlink_status() looks at the entry itself; a link left in place would fail here even if
        // it led to a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        // The whole file is parsed as one JSON value, so a second report in it would make this
        // throw.
        EXPECT_EQ(nlohmann::json::parse(test::readFile(file))["name"], "U_2_3");
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / "analytics.jsonl.damaged-1")));
        // Unchanged text shows that the report was not written through the entry to the file
        // outside.
        EXPECT_EQ(test::readFile(outside), "not the game's");
    }
}

}
}
