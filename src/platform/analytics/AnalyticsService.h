#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace qm {

// The analytics service as the game sees it: log an event, enable collection, set the idle time
// after which a new visit begins. Reports made before collection is enabled wait in a small
// buffer and go out when it is; a disabled service never sends anything.
// Reports may come from any thread (the online database's start-up completion makes one).
class AnalyticsService {
public:
    using Clock = std::function<int64_t()>;  // unix milliseconds

    explicit AnalyticsService(Clock clock = {});

    void addSink(std::unique_ptr<AnalyticsSink> sink);

    void logEvent(std::string name, std::string parameter, std::string value);
    void logEvent(std::string name, std::string parameter, int32_t value);

    void setCollectionEnabled(bool enabled);
    void setVisitTimeout(std::chrono::seconds timeout);

    static constexpr size_t kBufferLimit = 256;

private:
    void report(AnalyticsEvent event);
    void deliver(AnalyticsEvent const& event);

    std::mutex mutex_;
    Clock clock_;
    std::vector<std::unique_ptr<AnalyticsSink>> sinks_;
    std::deque<AnalyticsEvent> waiting_;
    bool enabled_ = false;
    int64_t visit_timeout_ms_ = 30 * 60 * 1000;
    int64_t last_event_ms_ = 0;
    std::string session_id_;
};

}
