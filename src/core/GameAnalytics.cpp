/*
 * Builds the analytics service and hands its ownership to the caller; with no destination set, the
 * result is a service without sinks, not null.
 */
#include "core/GameAnalytics.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonLinesSink.h"

namespace qm {

std::unique_ptr<AnalyticsService> makeAnalyticsService(AnalyticsSettings const& settings)
{
    auto service = std::make_unique<AnalyticsService>();
    if (!settings.file.empty())
        service->addSink(std::make_unique<JsonLinesSink>(settings.file));
    if (settings.measurement.configured())
        service->addSink(std::make_unique<MeasurementSink>(settings.measurement));
    return service;
}

}
