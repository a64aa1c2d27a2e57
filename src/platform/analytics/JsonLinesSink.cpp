/*
 * Appends each analytics event to a file as one JSON object per line. The file is opened at the
 * first event, and the descriptor is then kept until destruction. The first failure to open or
 * write is logged once and turns the sink off for good, so later events are dropped silently.
 */
#include "platform/analytics/JsonLinesSink.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"

namespace qm {

JsonLinesSink::JsonLinesSink(std::filesystem::path file)
    : path_(std::move(file))
{
}

JsonLinesSink::~JsonLinesSink()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void JsonLinesSink::write(AnalyticsEvent const& event)
{
    if (failed_)
        return;
    if (fd_ < 0) {
        std::filesystem::path kept_as;
        std::string error;
        fd_ = openAppendFile(path_, kept_as, error);
        if (!kept_as.empty())
            log::warning("analytics: " + path_.string() + " was not a regular file; kept as " + kept_as.string());
        if (fd_ < 0) {
            failed_ = true;
            log::error("analytics: cannot open " + path_.string() + " (" + error + "); reports are not written to a file");
            return;
        }
    }
    nlohmann::json line = {
        {"time_ms", event.unix_ms},
        {"session", event.session_id},
        {"name", event.name},
        {"parameter", event.parameter},
    };
    // The visitor keeps the value's type: a text is written as a JSON string, an integer as a
    // number.
    std::visit([&](auto const& v) { line["value"] = v; }, event.value);
    // Indent -1 keeps the object on one line, and line breaks inside texts are escaped. Invalid
    // UTF-8 is replaced; the default handler would throw.
    std::string const text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    // One write per line, so that a line is never split by another writer appending.
    for (std::string_view left = text; !left.empty();) {
        ssize_t const n = ::write(fd_, left.data(), left.size());
        // Interrupted before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            log::error("analytics: cannot write to " + path_.string() + "; reports are not written to a file any more");
            failed_ = true;
            return;
        }
        // A write may be short: if 50 of 120 bytes went out, the next pass sends the remaining 70.
        left.remove_prefix(static_cast<size_t>(n));
    }
}

}
