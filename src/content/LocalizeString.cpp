/*
 * Stores texts per language and decides which one is shown. GetString asks displayLanguage, which
 * asks the one shared source, so a language change affects the next lookup, while text already
 * fetched stays as it was.
 */
#include "content/LocalizeString.h"

#include "content/TextParse.h"
#include "platform/base/Log.h"

#include <algorithm>

namespace qm {
namespace {

// A function-local static is built on first use, so a lookup made during static initialisation
// still finds a valid, empty source.
GengoSource& gengoSource()
{
    static GengoSource source;
    return source;
}

}

LocalizeString::LocalizeString(std::string japanese, std::string english)
    : localStrings{{LanguageType::Japanese, std::move(japanese)}, {LanguageType::English, std::move(english)}}
{
}

std::string LocalizeString::GetString() const
{
    return GetString(displayLanguage());
}

std::string LocalizeString::GetString(LanguageType language) const
{
    if (localStrings.empty()) {
        log::error("localizedString setting error");
        return {};
    }
    auto const match = std::find_if(localStrings.begin(), localStrings.end(),
        [language](const LocalString& entry) { return entry.languageType == language; });
    // With only an English entry, a Japanese lookup returns the English word.
    auto const& entry = match != localStrings.end() ? *match : localStrings.front();
    return replaceAll(entry.word, ";", "\n");
}

int LocalizeString::GetLocalCount() const
{
    return static_cast<int>(localStrings.size());
}

void setGengoSource(GengoSource source)
{
    gengoSource() = std::move(source);
}

int currentGengo()
{
    auto const& source = gengoSource();
    return source ? source() : Const::GENGO_JP;
}

LanguageType displayLanguage()
{
    return currentGengo() == Const::GENGO_EN ? LanguageType::English : LanguageType::Japanese;
}

}
