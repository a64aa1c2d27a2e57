#pragma once

#include "content/Const.h"

#include <string>
#include <vector>

namespace qm {

struct LocalString {
    LanguageType languageType = LanguageType::Japanese;
    std::string word;

    bool operator==(const LocalString&) const = default;
};

// A text in both languages. Built in code from (Japanese, English); layouts may fill
// `localStrings` directly with any entries.
class LocalizeString {
public:
    LocalizeString() = default;
    LocalizeString(std::string japanese, std::string english);

    std::vector<LocalString> localStrings;

    // The first entry of `language`, else the first entry, with every ";" turned into a line
    // break. No entries: the error line "localizedString setting error" and an empty text.
    std::string GetString(LanguageType language) const;
    int GetLocalCount() const;

    bool operator==(const LocalizeString&) const = default;
};

}
