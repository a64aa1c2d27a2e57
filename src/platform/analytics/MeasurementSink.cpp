/*
 * Queues reports from the game and posts them as JSON from a worker thread. write only appends to
 * the queue and wakes run, which takes batches out, turns each into a request with body and sends
 * it. One mutex guards the queue and the two flags; it is released during a send so that callers
 * do not wait for the network. flush and the destructor set a flag and wait for the worker to
 * empty the queue.
 */
#include "platform/analytics/MeasurementSink.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/base/Utf8.h"

#ifdef __EMSCRIPTEN__
#include "platform/services/FetchTransfer.h"
#else
#include <curl/curl.h>
#endif

namespace qm {
namespace {

constexpr long kRequestTimeoutMs = 10'000;
constexpr size_t kValueLimit = 100;

#ifndef __EMSCRIPTEN__
std::string escaped(CURL* curl, std::string const& text)
{
    // curl allocates the result, so it must go back through curl_free; a null result becomes an
    // empty string.
    char* out = curl_easy_escape(curl, text.c_str(), static_cast<int>(text.size()));
    std::string result = out ? out : "";
    curl_free(out);
    return result;
}

// Claiming the full size tells curl the data was consumed; a smaller count would abort the
// transfer, and with no callback the body would go to stdout.
size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }
#endif

// Cuts UTF-8 text after `limit` code points.
std::string cutCodePoints(std::string const& text, size_t limit)
{
    return text.substr(0, utf8::byteOffset(text, limit));
}

}

// The thread may enter run before the constructor ends. worker_ is declared last in the class, so
// the mutex, queue and flags it uses are already initialised.
MeasurementSink::MeasurementSink(MeasurementSettings settings, std::chrono::milliseconds batch_delay)
    : settings_(std::move(settings))
    , batch_delay_(batch_delay)
    , worker_([this] { run(); })
{
}

MeasurementSink::~MeasurementSink()
{
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // run empties the queue before it returns, so joining waits for the remaining sends.
    worker_.join();
}

void MeasurementSink::write(AnalyticsEvent const& event)
{
    {
        std::lock_guard lock(mutex_);
        // Counts only reports not yet moved into a batch. At the limit the new report is dropped
        // and the queued ones stay.
        if (queue_.size() >= kQueueLimit) {
            log::warning("analytics: send queue full, report dropped");
            return;
        }
        queue_.push_back(event);
    }
    wake_.notify_all();
}

void MeasurementSink::flush()
{
    std::unique_lock lock(mutex_);
    // The flag is part of the worker's wait condition, so a flush with an empty queue also wakes
    // it and gets its answer.
    flush_requested_ = true;
    wake_.notify_all();
    idle_.wait(lock, [this] { return !flush_requested_; });
}

// Works on bytes: each byte of a non-ASCII character becomes its own underscore. "4-3" first
// becomes "4_3", then "e_4_3" because it starts with a digit; an empty name gives "e_". The prefix
// counts towards the 40 characters.
std::string MeasurementSink::serviceName(std::string_view name)
{
    std::string out;
    for (char c : name) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        out += word ? c : '_';
    }
    if (out.empty() || !((out[0] >= 'a' && out[0] <= 'z') || (out[0] >= 'A' && out[0] <= 'Z')))
        out = "e_" + out;
    return out.substr(0, 40);
}

std::string MeasurementSink::body(MeasurementSettings const& settings, std::deque<AnalyticsEvent> const& batch)
{
    nlohmann::json events = nlohmann::json::array();
    for (auto const& event : batch) {
        nlohmann::json params = {{"session_id", event.session_id}, {"engagement_time_msec", 1}};
        std::string parameter = serviceName(event.parameter);
        // Only text is cut; an integer goes out as a JSON number.
        if (auto const* text = std::get_if<std::string>(&event.value))
            params[parameter] = cutCodePoints(*text, kValueLimit);
        else
            params[parameter] = std::get<int32_t>(event.value);
        events.push_back({{"name", serviceName(event.name)}, {"params", params}});
    }
    nlohmann::json request = {
        {"client_id", settings.client_id},
        {"events", events},
    };
    return request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void MeasurementSink::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The condition is tested before sleeping, so reports queued during the last send are
        // picked up without another wake-up.
        wake_.wait(lock, [this] { return stopping_ || flush_requested_ || !queue_.empty(); });
        // Gather reports for a moment so that a burst goes out as one request.
        if (!stopping_ && !flush_requested_ && queue_.size() < kBatchLimit)
            wake_.wait_for(lock, batch_delay_, [this] { return stopping_ || flush_requested_ || queue_.size() >= kBatchLimit; });
        // Goes on until the queue is empty: 60 waiting reports go out as 25, 25 and 10. Reports
        // added while a batch is being sent are taken in the same pass.
        while (!queue_.empty()) {
            std::deque<AnalyticsEvent> batch;
            while (!queue_.empty() && batch.size() < kBatchLimit) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
            // The batch is local to this thread, so send needs no lock and write can go on
            // queueing.
            lock.unlock();
            send(batch);
            lock.lock();
        }
        // Cleared only once the queue has been seen empty under the lock, which is what flush
        // waits for.
        flush_requested_ = false;
        idle_.notify_all();
        // Tested after the queue is emptied, so stopping does not discard queued reports.
        if (stopping_)
            return;
    }
}

#ifdef __EMSCRIPTEN__
void MeasurementSink::send(std::deque<AnalyticsEvent> const& batch)
{
    WebRequest request;
    request.method = "POST";
    request.url = settings_.endpoint + "?measurement_id=" + percentEncode(settings_.measurement_id)
        + "&api_secret=" + percentEncode(settings_.api_secret);
    request.body = body(settings_, batch);
    request.headers = {"Content-Type: application/json"};
    request.timeout = std::chrono::milliseconds(kRequestTimeoutMs);
    // HttpError still carries an HTTP code, so it is left to the second test below, which logs
    // that code.
    WebResponse const response = fetchNow(request);
    // The address carries the secret: name only the outcome, never the URL.
    if (response.status != WebStatus::Ok && response.status != WebStatus::HttpError)
        log::error("analytics: sending failed (" + response.message + "), " + std::to_string(batch.size())
            + " reports dropped");
    else if (response.http_code < 200 || response.http_code >= 300)
        log::error("analytics: service answered " + std::to_string(response.http_code) + ", "
            + std::to_string(batch.size()) + " reports dropped");
}
#else
void MeasurementSink::send(std::deque<AnalyticsEvent> const& batch)
{
    CURL* curl = curl_easy_init();
    if (!curl) {
        log::error("analytics: no HTTP client, " + std::to_string(batch.size()) + " reports dropped");
        return;
    }
    std::string url = settings_.endpoint + "?measurement_id=" + escaped(curl, settings_.measurement_id)
        + "&api_secret=" + escaped(curl, settings_.api_secret);
    std::string payload = body(settings_, batch);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // curl keeps this pointer without copying the text, so payload must live until the transfer
    // ends. The header list has the same rule and is freed only afterwards.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, payload.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(payload.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
    // Keeps curl from using signals for its time-outs, which would not suit a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardBody);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    CURLcode result = curl_easy_perform(curl);
    // Stays 0 when no response arrived; the transfer result is tested first, so that case is
    // logged as a failed sending.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // The address carries the secret: name only the outcome, never the URL.
    if (result != CURLE_OK)
        log::error("analytics: sending failed (" + std::string(curl_easy_strerror(result)) + "), "
            + std::to_string(batch.size()) + " reports dropped");
    else if (status < 200 || status >= 300)
        log::error("analytics: service answered " + std::to_string(status) + ", "
            + std::to_string(batch.size()) + " reports dropped");
}
#endif

}
