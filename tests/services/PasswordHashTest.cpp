/*
 * Checks that hashPassword() and passwordMatches() agree: a stored hash accepts the password it
 * was made from, and a stored text without the form of a hash is compared as it is. Stored hashes
 * that are broken or ask for too much work match nothing.
 */
#include "platform/services/PasswordHash.h"

#include <gtest/gtest.h>


namespace qm {
namespace {

TEST(PasswordHash, AHashStandsForItsPasswordExactly)
{
    auto const hash = hashPassword("ゆずきの");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(isPasswordHash(*hash)) << *hash;
    EXPECT_EQ(hash->find("ゆずき"), std::string::npos);
    EXPECT_NE(hashPassword("ゆずきの"), hash) << "a random salt each time";

    struct Case {
        std::string stored;
        char const* typed;
        bool matches;
    };
    // A record that begins like a hash is not compared as plain text, which is why
    // "$argon2id$broken" fails against itself.
    std::vector<Case> const cases{
        {*hash, "ゆずきの", true},
        {*hash, "ゆずき", false},
        {*hash, "", false},
        // Records of older clients hold the password itself.
        {"Plain99", "Plain99", true},
        {"Plain99", "plain99", false},
        {"Plain99", "Plain9", false},
        {"", "", true},
        // Damaged hashes match nothing.
        {"$argon2id$broken", "$argon2id$broken", false},
        {hash->substr(0, hash->size() - 4), "ゆずきの", false},
    };
    for (Case const& c : cases)
        EXPECT_EQ(passwordMatches(c.stored, c.typed), c.matches) << c.stored << " / " << c.typed;
}

// Computed, the first would take 4 GiB and the second hours.
TEST(PasswordHash, AHashAskingForAHugeCostIsRefusedWithoutComputingIt)
{
    // m counts KiB, so 4194304 is 4 GiB. The second hash asks for only 64 MiB, but t, the number
    // of passes, is 100000.
    std::string const hostile = "$argon2id$v=19$m=4194304,t=2,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
                                "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
    std::string const slow = "$argon2id$v=19$m=65536,t=100000,p=1$c2FsdHNhbHRzYWx0c2FsdA$"
                             "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
    EXPECT_FALSE(passwordMatches(hostile, "x"));
    EXPECT_FALSE(passwordMatches(slow, "x"));
}

}
}
