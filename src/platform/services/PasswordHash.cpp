#include "platform/services/PasswordHash.h"

#include <array>
#include <sodium.h>

namespace qm {
namespace {

bool ready() { return sodium_init() >= 0; }

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

Digest digestOf(std::string_view text)
{
    Digest digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<unsigned char const*>(text.data()), text.size(),
        nullptr, 0);
    return digest;
}

}

std::optional<std::string> hashPassword(std::string_view password)
{
    if (!ready())
        return std::nullopt;
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str_alg(out.data(), password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(out.data());
}

bool isPasswordHash(std::string_view stored)
{
    return stored.starts_with(crypto_pwhash_argon2id_STRPREFIX) && stored.size() < crypto_pwhash_STRBYTES;
}

bool passwordMatches(std::string_view stored, std::string_view typed)
{
    if (!ready())
        return false;
    if (isPasswordHash(stored)) {
        std::string const hash(stored);  // the check reads a terminated string
        return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
    }
    // Digests of both, so the comparison takes the same time whatever the lengths.
    Digest const a = digestOf(stored);
    Digest const b = digestOf(typed);
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}
