#pragma once

#include "content/Const.h"

#include <functional>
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

    // The text in the display language at the moment of the call.
    std::string GetString() const;
    // The first entry of `language`, else the first entry, with every ";" turned into a line
    // break. No entries: the error line "localizedString setting error" and an empty text.
    std::string GetString(LanguageType language) const;
    int GetLocalCount() const;

    bool operator==(const LocalizeString&) const = default;
};

// The display language is the player record's `gengo`, which lives above this layer: the game
// controller hands in how to read it once, at start-up, and every lookup asks it at the moment
// it is made. Without a source the game reads Japanese.
using GengoSource = std::function<int()>;
void setGengoSource(GengoSource source);
// The record's `gengo` (0 Japanese, 1 English) as the source gives it; 0 without a source.
int currentGengo();
// English exactly when `gengo` is 1, Japanese for every other value.
LanguageType displayLanguage();

}
