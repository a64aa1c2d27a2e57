#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Release dates of the online release lists: a calendar day at local midnight.
using ReleaseDay = std::chrono::local_seconds;

// "yyyy/MM/dd" or "yyyy/M/dd": four-digit year, one- or two-digit month, two-digit day, nothing
// around them, and a day the calendar has. Nothing for any other text.
std::optional<ReleaseDay> parseReleaseDate(std::string_view text);

// Whole days from the release day's midnight to `now`, truncated toward zero: 0 on the day
// itself and in the 24 hours before it, negative further ahead.
int releaseDayDifference(ReleaseDay date, std::chrono::local_seconds now);

// The month and the day without leading zeros, joined by "/": "3/7".
std::string releaseDateText(ReleaseDay date);

}
