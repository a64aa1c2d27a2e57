/*
 * Switches two referenced objects by display language. Both flags are written on each refresh, so
 * the result doesn't depend on their earlier state.
 */
#include "content/LocalizationObject.h"

#include "content/LocalizeString.h"

namespace qm {

void LocalizationObject::declare()
{
    field("japaneseObj", japaneseObj);
    field("englishObj", englishObj);
}

void LocalizationObject::UpdateText()
{
    bool const english = displayLanguage() == LanguageType::English;
    if (Object* japanese = japaneseObj.get())
        japanese->setActive(!english);
    if (Object* en = englishObj.get())
        en->setActive(english);
}

}
