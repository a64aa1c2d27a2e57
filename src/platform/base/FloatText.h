#pragma once

#include <optional>
#include <string_view>

namespace qm {

// The whole text read as a float the way std::from_chars reads it (no blanks, no sign "+", no hex
// or "inf"); nothing when any of it is left over. libc++ before 17 (Emscripten's) has no
// floating-point from_chars.
std::optional<float> floatFromText(std::string_view text);

}
