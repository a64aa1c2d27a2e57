#include "content/LocalizeString.h"

#include "content/TextParse.h"
#include "platform/base/Log.h"

#include <algorithm>

namespace qm {

LocalizeString::LocalizeString(std::string japanese, std::string english)
    : localStrings{{LanguageType::Japanese, std::move(japanese)}, {LanguageType::English, std::move(english)}}
{
}

std::string LocalizeString::GetString(LanguageType language) const
{
    if (localStrings.empty()) {
        log::error("localizedString setting error");
        return {};
    }
    auto const match = std::find_if(localStrings.begin(), localStrings.end(),
        [language](const LocalString& entry) { return entry.languageType == language; });
    auto const& entry = match != localStrings.end() ? *match : localStrings.front();
    return replaceAll(entry.word, ";", "\n");
}

int LocalizeString::GetLocalCount() const
{
    return static_cast<int>(localStrings.size());
}

}
