/*
 * Checks that slowKey depends on its two strings alone, yields 64 lower-case hex digits, and gives
 * another key when either string differs by a single character or both are empty.
 */
#include "platform/services/PasswordHash.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(SlowKey, TheSameInputsGiveTheSameKeyAndAnyOtherInputAnotherOne)
{
    auto const key = slowKey("0f1e2d3c-4b5a-4968", "ゆずきの");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 64u);
    EXPECT_EQ(key->find_first_not_of("0123456789abcdef"), std::string::npos) << *key;
    EXPECT_EQ(slowKey("0f1e2d3c-4b5a-4968", "ゆずきの"), key) << "no random salt: another device finds it";
    EXPECT_NE(slowKey("0f1e2d3c-4b5a-4969", "ゆずきの"), key);
    EXPECT_NE(slowKey("0f1e2d3c-4b5a-4968", "ゆずき"), key);
    EXPECT_NE(slowKey("", ""), key);
}

}
}
