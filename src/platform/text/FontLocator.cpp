/*
 * Turns a family name or a font path, with the wish for bold or italic, into a file, a face index
 * and the styles that must be drawn synthetically. locate() checks a path directly and passes a
 * name to matchFamily(), which looks in the page's font folder in the browser and asks fontconfig
 * elsewhere. The fontconfig form uses a configuration held from constructor to destructor; its
 * results copy the path and so outlive it. A font that is not found gives an empty optional.
 */
#include "platform/text/FontLocator.h"

#include <filesystem>
#include <memory>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace qm {
namespace {

// "fonts/A.otf" is taken as a path; "A.otf" without a slash is looked up as a family name.
bool looksLikePath(std::string const& family)
{
    return family.find('/') != std::string::npos;
}

#ifndef __EMSCRIPTEN__
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig answers with its nearest font even when the family is not installed, so the match
// must be checked. A font can carry several family names, and all are compared, ignoring case.
bool matchHasFamily(FcPattern* match, std::string const& family)
{
    FcChar8* name = nullptr;
    auto wanted = reinterpret_cast<FcChar8 const*>(family.c_str());
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, wanted) == 0)
            return true;
    return false;
}
#endif

}

#ifdef __EMSCRIPTEN__
// In the browser the fonts are files of the page: a family is the folder /fonts/<family>, with
// Regular.otf and, when the page carries it, Bold.otf.
FontLocator::FontLocator() = default;

FontLocator::~FontLocator() = default;

std::optional<FontFace> FontLocator::matchFamily(std::string const& family, bool bold, bool italic)
{
    std::filesystem::path const folder = std::filesystem::path("/fonts") / family;
    std::error_code error;
    // A real bold file needs no synthetic bold, whereas Regular.otf gets it when bold was asked
    // for. Italic is synthetic in both cases.
    if (bold && std::filesystem::is_regular_file(folder / "Bold.otf", error))
        return FontFace{(folder / "Bold.otf").string(), 0, false, italic};
    if (std::filesystem::is_regular_file(folder / "Regular.otf", error))
        return FontFace{(folder / "Regular.otf").string(), 0, bold, italic};
    return std::nullopt;
}
#else
FontLocator::FontLocator()
    : config_(FcInitLoadConfigAndFonts())
{
}

FontLocator::~FontLocator()
{
    if (config_)
        FcConfigDestroy(config_);
}

std::optional<FontFace> FontLocator::matchFamily(std::string const& family, bool bold, bool italic)
{
    if (!config_)
        return std::nullopt;
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The configuration's rules and then the defaults must be applied to the pattern before
    // FcFontMatch can give a proper match.
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config_, pattern.get(), &result));
    if (!match || result != FcResultMatch || !matchHasFamily(match.get(), family))
        return std::nullopt;

    // Points into the match and is valid only as long as that lives; face.path takes a copy.
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    // A property the match lacks leaves the value set above: face 0, regular weight, upright.
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);

    // fontconfig's synthetic rules mark a face they want emboldened or slanted instead of
    // changing it; SDL_ttf has to do that work.
    FcBool embolden = FcFalse;
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
    FcMatrix* matrix = nullptr;
    bool slanted_by_matrix = FcPatternGetMatrix(match.get(), FC_MATRIX, 0, &matrix) == FcResultMatch;

    FontFace face;
    face.path = reinterpret_cast<char const*>(file);
    face.index = index;
    // Synthetic only if asked for and not already in the face: bold with a regular match gives
    // true, bold with a bold match that is not marked for emboldening gives false.
    face.synthetic_bold = bold && (weight < FC_WEIGHT_DEMIBOLD || embolden);
    face.synthetic_italic = italic && (slant == FC_SLANT_ROMAN || slanted_by_matrix);
    return face;
}
#endif

std::optional<FontFace> FontLocator::locate(std::string const& family, bool bold, bool italic)
{
    if (family.empty())
        return std::nullopt;
    if (looksLikePath(family)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(family, error))
            return std::nullopt;
        // The file's own weight and slant are not examined, so the styles asked for are always
        // added synthetically, to its first face.
        return FontFace{family, 0, bold, italic};
    }
    return matchFamily(family, bold, italic);
}

}
