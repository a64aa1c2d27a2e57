// The address and answer helpers of WebClient.h, shared by its desktop and browser forms.
#include "platform/services/WebClient.h"

namespace qm {

std::string percentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Works on bytes, so "é" in UTF-8 (0xC3 0xA9) becomes "%C3%A9". The unsigned type matters: a
    // negative char would index before the start of kHex.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string httpErrorMessage(long http_code)
{
    // For 404 this is the whole message; any code from 300 to 399 gets the redirect note as well.
    std::string message = "the server answered " + std::to_string(http_code);
    if (http_code >= 300 && http_code < 400)
        message += ", a redirect, which is not followed";
    return message;
}

}
