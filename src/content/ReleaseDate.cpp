/*
 * Converts release dates between text and calendar days, and counts days from them. Parsing checks
 * the shape first and the calendar second, so number only ever sees short runs of digits.
 */
#include "content/ReleaseDate.h"

#include <charconv>

namespace qm {
namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

int number(std::string_view digits)
{
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}

std::optional<ReleaseDay> parseReleaseDate(std::string_view text)
{
    size_t const first = text.find('/');
    // Without this test, first + 1 would wrap to 0 when there is no slash. For "2024/3/07" the
    // slashes are at 4 and 6, leaving month "3" and day "07".
    size_t const second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    std::string_view const year = text.substr(0, first);
    std::string_view const month = text.substr(first + 1, second - first - 1);
    std::string_view const day = text.substr(second + 1);
    if (year.size() != 4 || month.empty() || month.size() > 2 || day.size() != 2 || !allDigits(year)
        || !allDigits(month) || !allDigits(day))
        return std::nullopt;
    std::chrono::year_month_day const date{std::chrono::year(number(year)),
        std::chrono::month(static_cast<unsigned>(number(month))), std::chrono::day(static_cast<unsigned>(number(day)))};
    // Digits alone don't make a date: "2023/2/29" and month 0 are rejected here.
    if (!date.ok())
        return std::nullopt;
    return std::chrono::local_days(date);
}

int releaseDayDifference(ReleaseDay date, std::chrono::local_seconds now)
{
    // Twelve hours before midnight gives 0, 36 hours before gives -1.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(now - date).count());
}

std::string releaseDateText(ReleaseDay date)
{
    std::chrono::year_month_day const day{std::chrono::floor<std::chrono::days>(date)};
    return std::to_string(static_cast<unsigned>(day.month())) + "/" + std::to_string(static_cast<unsigned>(day.day()));
}

}
