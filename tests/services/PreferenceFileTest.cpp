#include <gtest/gtest.h>

#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

using Status = DecodedPreferences::Status;

PreferenceMap sample()
{
    return {
        {"gengo", "1"},
        {"kisekae", "201,201,non.non.non,;"},
        {"mail", ""},
        {"", "empty key"},
        {std::string("nul\0inside", 10), std::string("\0\xff\xfe", 3)},
        {"名前", "ゆづき"},
    };
}

TEST(PreferenceFile, RoundTripKeepsEveryByte)
{
    auto decoded = decodePreferences(encodePreferences(sample()));
    ASSERT_EQ(decoded.status, Status::Ok) << decoded.problem;
    EXPECT_EQ(decoded.values, sample());
    EXPECT_EQ(decodePreferences(encodePreferences({})).status, Status::Ok);
}

TEST(PreferenceFile, EveryTruncationIsRefused)
{
    auto bytes = encodePreferences(sample());
    for (size_t size = 0; size < bytes.size(); ++size) {
        auto decoded = decodePreferences(std::string_view(bytes).substr(0, size));
        EXPECT_EQ(decoded.status, Status::Damaged) << "size " << size;
        EXPECT_TRUE(decoded.values.empty());
    }
}

TEST(PreferenceFile, EveryChangedByteIsRefused)
{
    auto bytes = encodePreferences(sample());
    for (size_t at = 0; at < bytes.size(); ++at) {
        auto changed = bytes;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_NE(decodePreferences(changed).status, Status::Ok) << "byte " << at;
    }
}

TEST(PreferenceFile, TellsForeignAndNewerFilesApart)
{
    struct Case {
        std::string bytes;
        Status status;
    };
    auto newer = encodePreferences(sample());
    newer[8] = 2;
    Case const cases[] = {
        {"", Status::Damaged},
        {"{\"gengo\": \"1\"}", Status::NotOurs},
        {"QMPREFX\x1a and more", Status::NotOurs},
        {"QMPR", Status::Damaged},
        {encodePreferences(sample()) + "x", Status::Damaged},
        {newer, Status::NewerVersion},
    };
    for (auto const& c : cases)
        EXPECT_EQ(decodePreferences(c.bytes).status, c.status) << c.bytes;
}

}
}
