#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace qm {

// One report: an event name with a single parameter, its value a text or an integer.
struct AnalyticsEvent {
    std::string name;
    std::string parameter;
    std::variant<std::string, int32_t> value;
    int64_t unix_ms = 0;
    std::string session_id;
};

// Where reports go. Sinks are called on the main thread and must not block it.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void write(AnalyticsEvent const& event) = 0;
};

}
