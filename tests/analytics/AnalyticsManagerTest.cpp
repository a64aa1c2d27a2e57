/*
 * Sends three reports through AnalyticsManager and checks both ends: the log lines it writes and
 * the events a recording sink receives. The service pointer and the log settings are global, so
 * they are put back before the first check, and a failed check cannot leak them into other tests.
 */
#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/base/Log.h"
#include "RecordingSink.h"

namespace qm {
namespace {


TEST(AnalyticsManager, LogsADiagnosticLineAndPassesTheReportOnUnchanged)
{
    // Declared before the service, whose sink writes through a pointer to it, so that it is
    // destroyed after the service.
    std::vector<AnalyticsEvent> events;
    AnalyticsService service;
    service.addSink(std::make_unique<test::RecordingSink>(&events));
    service.setCollectionEnabled(true);
    AnalyticsManager::setService(&service);

    std::vector<std::string> lines;
    log::setStderrEnabled(false);
    int id = log::addSink([&](log::Level, std::string_view line) { lines.emplace_back(line); });
    AnalyticsManager::LogEvent("U_2_3", "MainStory_ReadStory", "kashi_main_001_en");
    AnalyticsManager::LogEvent("U_5_6", "Room_BuyFavoriteSlots", 550);
    // SendEvent adds no log line: three calls give three events but two lines.
    AnalyticsManager::SendEvent("U-4-3", "Shop-GiveTip", 100);
    log::removeSink(id);
    log::setStderrEnabled(true);
    AnalyticsManager::setService(nullptr);

    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Analytics: U_2_3:::MainStory_ReadStory:::kashi_main_001_en",
                         "Analytics: U_5_6:::Room_BuyFavoriteSlots:::550",
                     }));
    // A fatal check, since the lines below index into events.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "U_2_3");
    EXPECT_EQ(events[0].parameter, "MainStory_ReadStory");
    EXPECT_EQ(std::get<std::string>(events[0].value), "kashi_main_001_en");
    EXPECT_EQ(std::get<int32_t>(events[1].value), 550);
    EXPECT_EQ(events[2].name, "U-4-3");
    EXPECT_EQ(events[2].parameter, "Shop-GiveTip");
}

}
}
