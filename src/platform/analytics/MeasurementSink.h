#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/analytics/AnalyticsEvent.h"

namespace qm {

// Installation settings of a hosted measurement service. The secret is a setting, never code,
// and never appears in the log.
struct MeasurementSettings {
    std::string endpoint;        // collector address, e.g. https://<collector>/mp/collect
    std::string measurement_id;
    std::string api_secret;
    std::string client_id;       // stable per installation

    bool configured() const { return !endpoint.empty() && !measurement_id.empty(); }
};

// Sends reports to a hosted measurement service in batches from a worker thread, so a frame
// never waits for the network. A batch that fails is dropped with one log line; nothing is
// retried. Event and parameter names are mapped to the service's rules (letters, digits and
// "_", starting with a letter, at most 40 characters: "U-4-3" goes out as "U_4_3"); text values
// are cut to 100 characters.
class MeasurementSink final : public AnalyticsSink {
public:
    explicit MeasurementSink(MeasurementSettings settings,
        std::chrono::milliseconds batch_delay = std::chrono::seconds(5));
    // Sends what is queued (bounded by a short time-out) and stops the worker.
    ~MeasurementSink() override;

    void write(AnalyticsEvent const& event) override;

    // Blocks until everything queued so far has been sent or dropped. For shutdown and tests.
    void flush();

    static std::string serviceName(std::string_view name);
    static std::string body(MeasurementSettings const& settings, std::deque<AnalyticsEvent> const& batch);

    static constexpr size_t kBatchLimit = 25;
    static constexpr size_t kQueueLimit = 1000;

private:
    void run();
    void send(std::deque<AnalyticsEvent> const& batch);

    MeasurementSettings settings_;
    std::chrono::milliseconds batch_delay_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<AnalyticsEvent> queue_;
    bool stopping_ = false;
    bool flush_requested_ = false;
    std::thread worker_;
};

}
