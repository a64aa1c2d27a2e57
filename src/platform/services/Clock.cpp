/*
 * Reads the system clock and converts Unix seconds to local time with localtime_r, which fills the
 * caller's struct, not a shared buffer.
 */
#include "platform/services/Clock.h"

#include <ctime>

namespace qm {

int64_t SystemClock::unixSeconds() const { return static_cast<int64_t>(std::time(nullptr)); }

LocalDateTime SystemClock::localNow() const { return toLocalDateTime(unixSeconds()); }

LocalDateTime toLocalDateTime(int64_t unix_seconds)
{
    auto t = static_cast<std::time_t>(unix_seconds);
    std::tm parts{};
    if (!::localtime_r(&t, &parts))
        return {};
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
        parts.tm_wday};
}

}
