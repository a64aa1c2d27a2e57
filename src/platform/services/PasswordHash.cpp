/*
 * Derives a hex key from a secret with Argon2id, using a hash of the prefixed context as the salt.
 */
#include "platform/services/PasswordHash.h"

#include <array>
#include <sodium.h>

namespace qm {

std::optional<std::string> slowKey(std::string_view context, std::string_view secret)
{
    if (sodium_init() < 0)
        return std::nullopt;
    std::string const salted = "quillmere slow key\n" + std::string(context);
    // crypto_pwhash needs a salt of exactly this size; hashing brings a context of any length to
    // it.
    std::array<unsigned char, crypto_pwhash_SALTBYTES> salt{};
    crypto_generichash(salt.data(), salt.size(), reinterpret_cast<unsigned char const*>(salted.data()), salted.size(),
        nullptr, 0);
    std::array<unsigned char, 32> key{};
    if (crypto_pwhash(key.data(), key.size(), secret.data(), secret.size(), salt.data(),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    // Two digits for each of the 32 bytes, plus the terminating NUL that sodium_bin2hex writes: 65
    // characters.
    std::array<char, 2 * 32 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), key.data(), key.size());
    return std::string(hex.data());
}

}
