#pragma once

#include <filesystem>

#include "platform/analytics/AnalyticsEvent.h"

namespace qm {

// Appends every report as one JSON object a line to a file in the data folder. Names and values
// are written exactly as the game gave them. The file is opened at the first report as every
// appended file of the data folder is: never through a link, never blocking on a pipe.
class JsonLinesSink final : public AnalyticsSink {
public:
    explicit JsonLinesSink(std::filesystem::path file);
    ~JsonLinesSink() override;
    JsonLinesSink(JsonLinesSink const&) = delete;
    JsonLinesSink& operator=(JsonLinesSink const&) = delete;

    void write(AnalyticsEvent const& event) override;

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool failed_ = false;
};

}
