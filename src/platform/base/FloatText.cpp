/*
 * Converts text to a float and accepts it only if the number takes up the whole text.
 */
#include "platform/base/FloatText.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace qm {

std::optional<float> floatFromText(std::string_view text)
{
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    // strtof reads more forms than from_chars does: only what from_chars could read reaches it.
    if (text.empty() || text.front() == '+' ||
        text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    // strtof needs a terminating null, which a string_view does not promise.
    std::string const copy(text);
    char* end = nullptr;
    float const value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return std::nullopt;
    return value;
#else
    float value = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "abc" fails with an error, while "1.5x" reads 1.5 without one and is
    // refused for the "x" left over.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
#endif
}

}
