#pragma once

#include <cstdint>
#include <string_view>

namespace qm {

class AnalyticsService;

// Every analytics report of the game goes through here: one event (the screen code) with one
// parameter (what happened) and its value. Names and values are passed on unchanged.
class AnalyticsManager {
public:
    // The service the reports go to; set once at start-up. Without one, reports only log.
    static void setService(AnalyticsService* service);

    static void LogEvent(std::string_view view, std::string_view event_name, std::string_view action);
    static void LogEvent(std::string_view view, std::string_view event_name, int32_t action);
    // The integer report made without a diagnostic line (the shop's tip).
    static void SendEvent(std::string_view view, std::string_view event_name, int32_t action);
};

}
