#pragma once

#include <optional>
#include <string>

struct _FcConfig;

namespace qm {

// A face inside a font file, and the styles SDL_ttf has to fake because the file lacks them.
struct FontFace {
    std::string path;
    long index = 0;
    bool synthetic_bold = false;
    bool synthetic_italic = false;

    friend bool operator==(FontFace const&, FontFace const&) = default;
};

// Finds font files through a fontconfig configuration of its own, which it frees again
// (fontconfig's shared default configuration lives until the process ends).
class FontLocator {
public:
    FontLocator();
    ~FontLocator();
    FontLocator(FontLocator const&) = delete;
    FontLocator& operator=(FontLocator const&) = delete;

    // `family` is a fontconfig family name or the path of a font file. Nothing when the family
    // is not installed (fontconfig's nearest substitute does not count) or the file is missing.
    std::optional<FontFace> locate(std::string const& family, bool bold, bool italic);

private:
    std::optional<FontFace> matchFamily(std::string const& family, bool bold, bool italic);

    // Unused in the browser, which has no fontconfig.
    [[maybe_unused]] _FcConfig* config_ = nullptr;
};

}
