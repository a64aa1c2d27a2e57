#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// What the game asks of the desktop or phone outside its own window. The backend implements it
// (SDL on the desktop); tests use the recording one.
class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The clipboard's text, UTF-8; empty when it holds none.
    virtual std::string getClipboard() = 0;
    virtual bool setClipboard(std::string_view text) = 0;
    // Opens the address in the browser. Implementations open only what isOpenableUrl accepts.
    virtual bool openUrl(std::string_view url) = 0;
    // The system's locale name (systemLocale); empty when it is not known.
    virtual std::string locale();
};

// An http or https address without blanks or control characters: the only kind handed to the
// system's opener, so that a stored or downloaded address cannot open local files or programs.
bool isOpenableUrl(std::string_view url);

// Whether `url` begins with `scheme` ("http://", lower case) in letters of any case, and goes on
// after it.
bool hasUrlScheme(std::string_view url, std::string_view scheme);

class RecordingSystemServices final : public SystemServices {
public:
    std::string getClipboard() override { return clipboard; }
    bool setClipboard(std::string_view text) override;
    bool openUrl(std::string_view url) override;
    std::string locale() override { return locale_name; }

    std::string clipboard;
    std::string locale_name;
    std::vector<std::string> opened_urls;
    std::vector<std::string> refused_urls;
};

}
