#pragma once

#include "platform/analytics/MeasurementSink.h"

#include <filesystem>
#include <memory>

namespace qm {

class AnalyticsService;

// Where the game's analytics reports go: a JSON-lines file in the data folder and, when its
// settings are configured, a hosted measurement service.
struct AnalyticsSettings {
    std::filesystem::path file;  // empty: no file
    MeasurementSettings measurement;
};

// The service with a sink for each destination the settings name. Collection is off until
// the caller enables it.
std::unique_ptr<AnalyticsService> makeAnalyticsService(AnalyticsSettings const& settings);

}
