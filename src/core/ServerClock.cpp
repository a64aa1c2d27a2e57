/*
 * Builds the server-time address and runs one request for it as a routine that waits frame by
 * frame. A usable answer goes to keepServerTime and, when asked for, to `accepted`; a failed one
 * changes neither.
 */
#include "core/ServerClock.h"

#include <chrono>
#include <memory>

#include "content/Const.h"
#include "core/ServerTime.h"
#include "platform/base/Log.h"
#include "platform/services/WebClient.h"

namespace qm {
namespace {

constexpr auto kTimeout = std::chrono::seconds(10);
constexpr size_t kAnswerLimit = 1024;

}

std::string serverTimeUrl(std::string host)
{
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    // A host made only of slashes also ends up empty here and counts as not configured.
    if (host.empty())
        return {};
    if (host.find("://") == std::string::npos)
        host = "https://" + host;
    return host + std::string(Const::SERVER_TIME_URL);
}

Routine fetchServerTime(WebClient& web, std::string url, std::string& last_time, std::optional<int64_t>* accepted)
{
    if (url.empty()) {
        log::info("server clock: no server host configured, the server time is not read");
        co_return;
    }
    // Shared with the callback, so an answer that comes after the routine is gone still has
    // somewhere to go.
    auto answer = std::make_shared<std::optional<WebResponse>>();
    web.get(url, kTimeout, kAnswerLimit, [answer](WebResponse response) { *answer = std::move(response); });
    // GCC 12 frees what a lambda captures by copy when the lambda is a temporary inside the
    // co_await expression, so the wait is named first.
    auto answered = until([answer] { return answer->has_value(); });
    co_await std::move(answered);

    WebResponse const& response = **answer;
    if (!response.ok() || response.body.empty()) {
        co_await nextFrame();
        co_return;
    }
    // `accepted` gets this answer's time even when it is lower than the one kept in `last_time`.
    keepServerTime(response.body, last_time);
    if (accepted)
        *accepted = readServerTime(response.body);
}

}
