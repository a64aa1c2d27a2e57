/*
 * Decides whether a server's answer replaces the stored time. Both texts become int64 values, the
 * answer by way of a float and the stored one exactly, and the caller's string is rewritten on a
 * strict increase.
 */
#include "core/ServerTime.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "content/TextParse.h"
#include "platform/base/FloatText.h"
#include "platform/base/Log.h"

namespace qm {
namespace {

std::optional<int64_t> readInt64(std::string_view text)
{
    text = trim(text);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

}

std::optional<int64_t> readServerTime(std::string_view answer)
{
    size_t length = codePointCount(answer);
    // The length is tested first, so an empty answer is refused before front() is read.
    if (length <= 9 || length > 20 || answer.front() < '0' || answer.front() > '9')
        return std::nullopt;
    std::string_view number = trim(answer);
    std::optional<float> const value = floatFromText(number);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    // As a float the int64 maximum rounds up to 2^63, so >= is needed to refuse the first value
    // the cast below cannot hold.
    if (*value >= static_cast<float>(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return static_cast<int64_t>(*value);
}

bool keepServerTime(std::string_view answer, std::string& last_time)
{
    auto server = readServerTime(answer);
    auto stored = readInt64(last_time);
    if (!server || !stored)
        return false;
    if (*stored < *server) {
        last_time = std::to_string(*server);
        log::info(last_time);
        return true;
    }
    log::info("kkkkkk");
    return false;
}

}
