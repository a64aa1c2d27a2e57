#pragma once

#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace qm::test {

// Keeps every report it is given, for tests to read back.
struct RecordingSink final : AnalyticsSink {
    std::vector<AnalyticsEvent>* events;
    explicit RecordingSink(std::vector<AnalyticsEvent>* out) : events(out) {}
    void write(AnalyticsEvent const& event) override { events->push_back(event); }
};

}
