/*
 * Stamps each report with a time and a visit id, then passes it to the sinks or holds it until
 * collection is enabled. Both logEvent forms meet in report, and setCollectionEnabled sends held
 * reports through the same deliver. One mutex guards the sinks, the queue and the visit state, and
 * it stays held while sinks write, so a sink must not call back into this service.
 */
#include "platform/analytics/AnalyticsService.h"

#include <chrono>

#include "platform/base/Log.h"

namespace qm {
namespace {

int64_t systemNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}

AnalyticsService::AnalyticsService(Clock clock)
    : clock_(clock ? std::move(clock) : Clock(systemNowMs))
{
}

void AnalyticsService::addSink(std::unique_ptr<AnalyticsSink> sink)
{
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

void AnalyticsService::logEvent(std::string name, std::string parameter, std::string value)
{
    report({std::move(name), std::move(parameter), std::move(value)});
}

void AnalyticsService::logEvent(std::string name, std::string parameter, int32_t value)
{
    report({std::move(name), std::move(parameter), value});
}

void AnalyticsService::setCollectionEnabled(bool enabled)
{
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
    // Disabling discards what waits, but later reports queue again and go out at the next
    // enabling.
    if (!enabled_) {
        waiting_.clear();
        return;
    }
    // Oldest first; held events keep the time and visit id they got in report.
    while (!waiting_.empty()) {
        deliver(waiting_.front());
        waiting_.pop_front();
    }
}

void AnalyticsService::setVisitTimeout(std::chrono::seconds timeout)
{
    std::lock_guard lock(mutex_);
    visit_timeout_ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
}

void AnalyticsService::report(AnalyticsEvent event)
{
    std::lock_guard lock(mutex_);
    event.unix_ms = clock_();
    // A visit ends after the idle time; the next report starts a new one, named by its start.
    if (session_id_.empty() || event.unix_ms - last_event_ms_ > visit_timeout_ms_)
        session_id_ = std::to_string(event.unix_ms / 1000);
    // Held reports extend the visit too. By default a gap of 1,800,000 ms continues it and
    // 1,800,001 ms starts another.
    last_event_ms_ = event.unix_ms;
    event.session_id = session_id_;

    if (enabled_) {
        deliver(event);
        return;
    }
    if (waiting_.size() == kBufferLimit) {
        log::warning("analytics: collection not enabled yet, oldest waiting report dropped");
        waiting_.pop_front();
    }
    waiting_.push_back(std::move(event));
}

void AnalyticsService::deliver(AnalyticsEvent const& event)
{
    for (auto& sink : sinks_)
        sink->write(event);
}

}
