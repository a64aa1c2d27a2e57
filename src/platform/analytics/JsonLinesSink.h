#pragma once

#include <filesystem>
#include <fstream>

#include "platform/analytics/AnalyticsEvent.h"

namespace qm {

// Appends every report as one JSON object a line to a file in the data folder. Names and values
// are written exactly as the game gave them.
class JsonLinesSink final : public AnalyticsSink {
public:
    explicit JsonLinesSink(std::filesystem::path file);

    void write(AnalyticsEvent const& event) override;

private:
    std::filesystem::path path_;
    std::ofstream out_;
    bool failed_ = false;
};

}
