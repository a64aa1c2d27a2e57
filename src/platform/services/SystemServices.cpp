#include "platform/services/SystemServices.h"

namespace qm {

bool isOpenableUrl(std::string_view url)
{
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://"))
        return false;
    for (unsigned char c : url) {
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
