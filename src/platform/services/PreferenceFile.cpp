/*
 * Turns a preference map into one block of bytes and back. Encoding writes the header, then the
 * entries in the map's order, then a checksum of what came before. Decoding checks in the order
 * magic, length, checksum, version, entries, and the first failure ends it with a status and a
 * reason but no values.
 */
#include "platform/services/PreferenceFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <sodium.h>

namespace qm {
namespace {

constexpr std::string_view kMagic{"QMPREFS\x1a", 8};
constexpr uint32_t kVersion = 1;
constexpr size_t kChecksumSize = 16;
// Magic, version and entry count: 8 + 4 + 4 = 16 bytes.
constexpr size_t kHeaderSize = kMagic.size() + 4 + 4;

// Writes the lowest byte first whatever the machine's own order, so 258 (0x0102) becomes 02 01 00
// 00.
void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t getU32(std::string_view bytes, size_t at)
{
    uint32_t v = 0;
    // The step through unsigned char matters where char is signed: a byte of 0xFF would otherwise
    // widen to 0xFFFFFFFF and set the higher bytes too.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return v;
}

std::array<unsigned char, kChecksumSize> checksum(std::string_view bytes)
{
    std::array<unsigned char, kChecksumSize> sum{};
    crypto_generichash(sum.data(), sum.size(), reinterpret_cast<unsigned char const*>(bytes.data()),
        bytes.size(), nullptr, 0);
    return sum;
}

DecodedPreferences refuse(DecodedPreferences::Status status, std::string problem)
{
    DecodedPreferences result;
    result.status = status;
    result.problem = std::move(problem);
    return result;
}

}

std::string encodePreferences(PreferenceMap const& values)
{
    // The 8 bytes per entry are its two length fields. One entry "a" = "bc" takes 16 + 16 + 8 + 3
    // = 43 bytes.
    size_t size = kHeaderSize + kChecksumSize;
    for (auto const& [key, value] : values)
        size += 8 + key.size() + value.size();
    std::string out;
    out.reserve(size);
    out.append(kMagic);
    putU32(out, kVersion);
    putU32(out, static_cast<uint32_t>(values.size()));
    for (auto const& [key, value] : values) {
        putU32(out, static_cast<uint32_t>(key.size()));
        out.append(key);
        putU32(out, static_cast<uint32_t>(value.size()));
        out.append(value);
    }
    auto sum = checksum(out);
    out.append(reinterpret_cast<char const*>(sum.data()), sum.size());
    return out;
}

DecodedPreferences decodePreferences(std::string_view bytes)
{
    using Status = DecodedPreferences::Status;
    if (bytes.empty())
        return refuse(Status::Damaged, "the file is empty");
    // Only as much of the magic as the file has is compared, so a file cut off after 3 correct
    // bytes is reported as damaged, not as somebody else's.
    size_t compared = std::min(bytes.size(), kMagic.size());
    if (bytes.substr(0, compared) != kMagic.substr(0, compared))
        return refuse(Status::NotOurs, "the file is not a preference file");
    // An empty map still encodes to 16 + 16 = 32 bytes. This check also keeps the subtraction
    // below from wrapping.
    if (bytes.size() < kHeaderSize + kChecksumSize)
        return refuse(Status::Damaged, "the file is truncated");
    // Only an intact file's version means anything.
    auto body = bytes.substr(0, bytes.size() - kChecksumSize);
    auto sum = checksum(body);
    if (std::memcmp(sum.data(), bytes.data() + body.size(), kChecksumSize) != 0)
        return refuse(Status::Damaged, "the checksum does not match (truncated or changed)");
    uint32_t version = getU32(bytes, kMagic.size());
    if (version > kVersion)
        return refuse(Status::NewerVersion, "the file was written by a newer version (" + std::to_string(version) + ")");
    if (version == 0)
        return refuse(Status::Damaged, "the file has version 0");

    uint32_t count = getU32(body, kMagic.size() + 4);
    size_t at = kHeaderSize;
    auto readPart = [&](std::string& out) {
        // `at` never passes the end of the body, so the difference cannot wrap. Comparing what is
        // left, instead of adding `length` to `at`, keeps a huge length from overflowing the sum.
        if (body.size() - at < 4)
            return false;
        uint32_t length = getU32(body, at);
        at += 4;
        if (body.size() - at < length)
            return false;
        out.assign(body.substr(at, length));
        at += length;
        return true;
    };
    DecodedPreferences result;
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        std::string value;
        if (!readPart(key) || !readPart(value))
            return refuse(Status::Damaged, "entry " + std::to_string(i) + " runs past the end");
        // emplace leaves an existing key alone and reports false, which is how a duplicate is
        // noticed.
        if (!result.values.emplace(std::move(key), std::move(value)).second)
            return refuse(Status::Damaged, "entry " + std::to_string(i) + " repeats a key");
    }
    if (at != body.size())
        return refuse(Status::Damaged, "bytes after the last entry");
    result.status = Status::Ok;
    return result;
}

}
