#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// An Argon2id string of the password with a random salt (libsodium's interactive limits: about
// 64 MiB and a tenth of a second); nothing when it could not be made (out of memory).
std::optional<std::string> hashPassword(std::string_view password);

// Whether `stored` is such a string.
bool isPasswordHash(std::string_view stored);

// Whether `typed` is the password `stored` stands for: checked against the hash when `stored` is
// one, otherwise compared exactly, in time that does not depend on where they differ. A hash that
// asks for more than 256 MiB or 16 passes (a hostile record names its own cost) never matches.
bool passwordMatches(std::string_view stored, std::string_view typed);

}
