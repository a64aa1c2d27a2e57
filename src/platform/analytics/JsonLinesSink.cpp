/*
 * Writes each report as a line of JSON, opening the file on the first write and giving up for good
 * if that fails.
 */
#include "platform/analytics/JsonLinesSink.h"

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"

namespace qm {

JsonLinesSink::JsonLinesSink(std::filesystem::path file)
    : path_(std::move(file))
{
}

void JsonLinesSink::write(AnalyticsEvent const& event)
{
    if (failed_)
        return;
    if (!out_.is_open()) {
        out_.open(path_, std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            log::error("analytics: cannot open " + path_.string() + "; reports are not written to a file");
            return;
        }
    }
    nlohmann::json line = {
        {"time_ms", event.unix_ms},
        {"session", event.session_id},
        {"name", event.name},
        {"parameter", event.parameter},
    };
    // The visit keeps the value's type: a number stays a JSON number, text a string.
    std::visit([&](auto const& v) { line["value"] = v; }, event.value);
    // By default dump throws on malformed UTF-8; replace writes U+FFFD instead.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

}
