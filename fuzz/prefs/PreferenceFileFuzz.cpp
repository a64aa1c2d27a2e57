// The preference file reader takes whatever is on disk: it must refuse anything that is not a
// whole file of ours without crashing, and what it accepts must survive writing and reading again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/PreferenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    auto decoded = qm::decodePreferences(std::string_view(reinterpret_cast<char const*>(data), size));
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
