#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The server clock's answer, read as the game has always read it: accepted only when it is
// 10 to 20 characters long and starts with a digit, then read as a single-precision number and
// truncated (so only about seven significant digits survive). Nullopt when it is refused or is
// not a number.
std::optional<int64_t> readServerTime(std::string_view answer);

// Keeps the highest server time seen in `last_time` (decimal text). Writes the new value as a
// diagnostic line when it is higher, "kkkkkk" when it is not; an answer that is refused or a
// stored value that is not a number leaves `last_time` as it is. True when it changed.
bool keepServerTime(std::string_view answer, std::string& last_time);

}
