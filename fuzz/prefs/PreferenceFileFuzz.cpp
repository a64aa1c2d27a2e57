// The preference file reader takes whatever is on disk: it must refuse anything that is not a
// whole file of ours without crashing, and what it accepts must survive writing and reading again.
// An input whose first byte is '+' is given a valid header and checksum around the rest, so that
// the fuzzer also reaches the entry reader behind the checksum.
#include <cstddef>
#include <cstdint>
#include <sodium.h>
#include <string>
#include <string_view>

#include "platform/services/PreferenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string bytes(reinterpret_cast<char const*>(data), size);
    if (!bytes.empty() && bytes[0] == '+') {
        bytes = std::string("QMPREFS\x1a\x01\0\0\0", 12) + bytes.substr(1);
        unsigned char sum[16];
        crypto_generichash(sum, sizeof sum, reinterpret_cast<unsigned char const*>(bytes.data()), bytes.size(), nullptr, 0);
        bytes.append(reinterpret_cast<char const*>(sum), sizeof sum);
    }
    auto decoded = qm::decodePreferences(bytes);
    if (decoded.status != qm::DecodedPreferences::Status::Ok) {
        if (!decoded.values.empty() || decoded.problem.empty())
            __builtin_trap();
        return 0;
    }
    auto again = qm::decodePreferences(qm::encodePreferences(decoded.values));
    if (again.status != qm::DecodedPreferences::Status::Ok || again.values != decoded.values)
        __builtin_trap();
    return 0;
}
