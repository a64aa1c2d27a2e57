/*
 * Checks addresses before they are opened, and records what was asked instead of doing it; the
 * default locale comes from systemLocale().
 */
#include "platform/services/SystemServices.h"

#include "platform/services/SystemLanguage.h"

namespace qm {

std::string SystemServices::locale() { return systemLocale(); }

bool hasUrlScheme(std::string_view url, std::string_view scheme)
{
    if (url.size() <= scheme.size())
        return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}

bool isOpenableUrl(std::string_view url)
{
    if (!hasUrlScheme(url, "http://") && !hasUrlScheme(url, "https://"))
        return false;
    for (unsigned char c : url) {
        // As unsigned values, UTF-8 bytes from 0x80 up pass; a signed char would make them
        // negative and refuse them.
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool RecordingSystemServices::setClipboard(std::string_view text)
{
    clipboard = text;
    return true;
}

bool RecordingSystemServices::openUrl(std::string_view url)
{
    if (!isOpenableUrl(url)) {
        refused_urls.emplace_back(url);
        return false;
    }
    opened_urls.emplace_back(url);
    return true;
}

}
