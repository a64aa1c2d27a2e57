#include "platform/services/PasswordHash.h"

#include <array>
#include <charconv>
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

// The memory (KiB) and passes a hash string asks for: "$argon2id$v=19$m=<KiB>,t=<passes>,p=1$...".
// A hash from outside names its own cost, so one beyond these is refused rather than computed.
constexpr unsigned long kMostKiB = 256 * 1024;
constexpr unsigned long kMostPasses = 16;

bool affordable(std::string_view hash)
{
    auto number = [&hash](std::string_view name) -> std::optional<unsigned long> {
        size_t const at = hash.find(name);
        if (at == std::string_view::npos)
            return std::nullopt;
        unsigned long value = 0;
        char const* first = hash.data() + at + name.size();
        auto const [end, error] = std::from_chars(first, hash.data() + hash.size(), value);
        if (error != std::errc{} || end == first)
            return std::nullopt;
        return value;
    };
    auto const memory = number("$m=");
    auto const passes = number(",t=");
    return memory && passes && *memory <= kMostKiB && *passes <= kMostPasses;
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
        if (!affordable(stored))
            return false;
        std::string const hash(stored);  // the check reads a terminated string
        return crypto_pwhash_str_verify(hash.c_str(), typed.data(), typed.size()) == 0;
    }
    // Digests of both, so the comparison takes the same time whatever the lengths.
    Digest const a = digestOf(stored);
    Digest const b = digestOf(typed);
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}
