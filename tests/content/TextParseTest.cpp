/*
 * Checks the parsing of whole numbers from content cells and their padding to three digits, with
 * the limits of the integer type at the centre of both.
 */
#include "content/TextParse.h"

#include <gtest/gtest.h>

#include <climits>

namespace qm {
namespace {

TEST(TextParse, LenientIntegers)
{
    struct Case {
        std::string_view text;
        std::optional<int32_t> value;
    };
    // Once the outer space is off, the whole text must be one number. The first value past either
    // limit is refused, not clamped or wrapped.
    Case const cases[] = {
        {"42", 42}, {"  42\t", 42}, {"-7", -7}, {"+3", 3}, {"007", 7},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt}, {"-2147483649", std::nullopt}, {"99999999999999999999999", std::nullopt},
        {"", std::nullopt}, {"  ", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt},
        {"1.5", std::nullopt}, {"1 2", std::nullopt}, {"- 5", std::nullopt}, {"--5", std::nullopt},
        {"0x10", std::nullopt}, {"５", std::nullopt},
    };
    for (auto const& c : cases)
        EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextParse, ThreeDigitNumbers)
{
    EXPECT_EQ(formatThreeDigits(7), "007");
    EXPECT_EQ(formatThreeDigits(123), "123");
    EXPECT_EQ(formatThreeDigits(1234), "1234");
    EXPECT_EQ(formatThreeDigits(-7), "-007");
    // INT_MIN has no positive counterpart in int, so a sign split off by plain negation would
    // overflow here.
    EXPECT_EQ(formatThreeDigits(INT_MIN), "-2147483648");
}

}
}
