/*
 * Writes reports to the log and passes them to the current analytics service, if one is set. The
 * service pointer is atomic and is loaded once per report, so the null test and the call use the
 * same pointer even if another thread replaces it in between.
 */
#include "platform/analytics/AnalyticsManager.h"

#include <atomic>
#include <string>

#include "platform/analytics/AnalyticsService.h"
#include "platform/base/Log.h"

namespace qm {
namespace {

// Reports also come from the online database's start-up completion, off the main thread.
std::atomic<AnalyticsService*> current_service{nullptr};

constexpr std::string_view kPrefix = "Analytics: ";

// Gives lines such as "Analytics: U_7_6:::Setting_SaveDataUpload:::IDCopyAction".
std::string line(std::string_view view, std::string_view event_name, std::string_view action)
{
    std::string out(kPrefix);
    out.append(view).append(":::").append(event_name).append(":::").append(action);
    return out;
}

}

// The pointer is not owned, so the service must live as long as it is set; null leaves only the
// log lines.
void AnalyticsManager::setService(AnalyticsService* service) { current_service.store(service); }

void AnalyticsManager::LogEvent(std::string_view view, std::string_view event_name, std::string_view action)
{
    log::info(line(view, event_name, action));
    if (auto* service = current_service.load())
        service->logEvent(std::string(view), std::string(event_name), std::string(action));
}

// The number becomes text for the log alone; the service receives it as an integer.
void AnalyticsManager::LogEvent(std::string_view view, std::string_view event_name, int32_t action)
{
    log::info(line(view, event_name, std::to_string(action)));
    SendEvent(view, event_name, action);
}

// Reports without a log line, which is why the integer LogEvent writes its own first.
void AnalyticsManager::SendEvent(std::string_view view, std::string_view event_name, int32_t action)
{
    if (auto* service = current_service.load())
        service->logEvent(std::string(view), std::string(event_name), action);
}

}
