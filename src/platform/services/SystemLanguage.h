#pragma once

#include <string>
#include <string_view>

namespace qm {

// The language the player's system speaks, as a locale name ("ja_JP.UTF-8", "en-US"): on the
// desktop the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, "C" when none is;
// in the browser `navigator.language`.
std::string systemLocale();

// Whether a locale name names Japanese ("ja", "ja_JP.UTF-8", "ja-JP", in letters of any case).
bool isJapaneseLocale(std::string_view locale);

}
