/*
 * Shows the NEW mark with its date, so that "3/7" reads "3/7 NEW!", or hides it without touching
 * the label.
 */
#include "home/ItemCategoryButton.h"

#include "platform/engine/Label.h"

namespace qm {

void ItemCategoryButton::SetNewMark(std::optional<std::string> const& content)
{
    Object& mark = object().require("NewMark");
    bool const shown = content && !content->empty();
    mark.setActive(shown);
    if (shown)
        mark.require<Label>("Date").setText(*content + " NEW!");
}

}
