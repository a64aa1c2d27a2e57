/*
 * Finds the locale name from the browser or the environment and tests such a name for Japanese.
 */
#include "platform/services/SystemLanguage.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace qm {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(char*, qm_navigator_language, (), {
    return stringToNewUTF8(navigator.language || "");
});
// clang-format on
#endif

std::string systemLocale()
{
#ifdef __EMSCRIPTEN__
    char* language = qm_navigator_language();
    std::string locale(language ? language : "");
    std::free(language);
    return locale;
#else
    // An empty variable counts as unset, so LC_ALL="" falls through to LC_MESSAGES.
    for (char const* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (char const* value = std::getenv(name); value && *value)
            return value;
    return "C";
#endif
}

bool isJapaneseLocale(std::string_view locale)
{
    // Setting bit 0x20 folds ASCII capitals: 'J' (0x4A) becomes 'j' (0x6A).
    if (locale.size() < 2 || (locale[0] | 0x20) != 'j' || (locale[1] | 0x20) != 'a')
        return false;
    // The code must end here or meet a separator, so "jam" is refused.
    return locale.size() == 2 || locale[2] == '_' || locale[2] == '-' || locale[2] == '.' || locale[2] == '@';
}

}
