#pragma once

#include <optional>
#include <string>

namespace qm {

// A face inside a font file, and the styles SDL_ttf has to fake because the file lacks them.
struct FontFace {
    std::string path;
    long index = 0;
    bool synthetic_bold = false;
    bool synthetic_italic = false;

    friend bool operator==(FontFace const&, FontFace const&) = default;
};

// `family` is a fontconfig family name or the path of a font file. Nothing when the family is
// not installed (fontconfig's nearest substitute does not count) or the file does not exist.
std::optional<FontFace> locateFont(std::string const& family, bool bold, bool italic);

}
