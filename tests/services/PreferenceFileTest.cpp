/*
 * Encodes a small preference map and feeds the decoder those bytes whole, cut short, altered or
 * replaced by something foreign, checking the status it answers with. The format relied on is an
 * 8-byte magic, a version byte at offset 8 and a 16-byte checksum over everything before it.
 */
#include <gtest/gtest.h>

#include <sodium.h>

#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

using Status = DecodedPreferences::Status;

PreferenceMap sample()
{
    // Explicit lengths carry the NUL bytes: built from the bare literal, the first key would stop
    // at "nul".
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
        // Size 0 counts too, and a cut inside the magic is Damaged, not NotOurs, because what is
        // there still matches.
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
        // Past the magic a change is damage, never a version of its own (the checksum comes first).
        EXPECT_EQ(decodePreferences(changed).status, at < 8 ? Status::NotOurs : Status::Damaged) << "byte " << at;
    }
}

TEST(PreferenceFile, TellsForeignAndNewerFilesApart)
{
    struct Case {
        std::string bytes;
        Status status;
    };
    // A whole file of version 2: the version changed and the checksum made again.
    auto newer = encodePreferences(sample());
    newer[8] = 2;
    // The old checksum covers the version byte, so it is cut off and computed again; otherwise the
    // file would be Damaged before its version was looked at.
    newer.resize(newer.size() - 16);
    unsigned char sum[16];
    crypto_generichash(sum, sizeof sum, reinterpret_cast<unsigned char const*>(newer.data()), newer.size(), nullptr, 0);
    newer.append(reinterpret_cast<char const*>(sum), sizeof sum);
    // The byte after the magic is 0x93, which would read as version 147, yet the failing checksum
    // must win.
    std::string random_after_magic("QMPREFS\x1a", 8);
    for (int i = 0; i < 40; ++i)
        random_after_magic.push_back(static_cast<char>(0x93 + 37 * i));
    Case const cases[] = {
        {"", Status::Damaged},
        {"{\"gengo\": \"1\"}", Status::NotOurs},
        {"QMPREFX\x1a and more", Status::NotOurs},
        {"QMPR", Status::Damaged},
        {encodePreferences(sample()) + "x", Status::Damaged},
        {newer, Status::NewerVersion},
        {random_after_magic, Status::Damaged},
    };
    for (auto const& c : cases)
        EXPECT_EQ(decodePreferences(c.bytes).status, c.status) << c.bytes;
}

}
}
