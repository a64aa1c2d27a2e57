/*
 * Switches a list entry between its English and Japanese objects and sets its NEW mark; the switch
 * runs when the entry is enabled and again through UpdateText.
 */
#include "home/CharaLocalItem.h"

#include "content/Const.h"
#include "content/LocalizeString.h"
#include "platform/engine/Label.h"

namespace qm {

void CharaLocalItem::declare()
{
    field("enObjs", enObjs);
    field("jpObjs", jpObjs);
    field("NewMark", NewMark);
    field("newMarkText", newMarkText);
}

void CharaLocalItem::UpdateText()
{
    // Any language other than English shows the Japanese set, so one of the two sets is on at a
    // time.
    bool const english = displayLanguage() == LanguageType::English;
    for (ObjectRef const& shown : jpObjs)
        if (Object* o = shown.get())
            o->setActive(!english);
    for (ObjectRef const& shown : enObjs)
        if (Object* o = shown.get())
            o->setActive(english);
}

void CharaLocalItem::SetNewMark(bool visible, std::string const& content)
{
    NewMark->setActive(visible);
    newMarkText->need<Label>().setText(content);
}

}
