#include "platform/services/Uuid.h"

#include <array>
#include <cstdlib>
#include <sodium.h>

#include "platform/base/Log.h"

namespace qm {

std::string randomUuid()
{
    // sodium_init is safe to call again and from any thread; it fails only when the system has
    // no source of randomness, and an id that is not random is worse than stopping.
    if (sodium_init() < 0) {
        log::error("no source of random numbers");
        std::abort();
    }
    std::array<unsigned char, 16> b{};
    randombytes_buf(b.data(), b.size());
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back('-');
        out.push_back(kHex[b[i] >> 4]);
        out.push_back(kHex[b[i] & 0x0F]);
    }
    return out;
}

}
