#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// A key of 64 lower-case hex digits derived from `secret` with Argon2id at libsodium's
// interactive limits (64 MiB, two passes: about a tenth of a second), salted by `context`. The
// same two inputs give the same key on every device; the cost is this program's own, never one
// named by anything read from outside. Nothing when it could not be made (out of memory).
std::optional<std::string> slowKey(std::string_view context, std::string_view secret);

}
