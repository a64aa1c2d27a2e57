/*
 * Formats the point balance for display and keeps a label in step with it by polling the save
 * every frame.
 */
#include "core/PointBalance.h"

#include "content/LocalizeString.h"
#include "content/StrManager.h"
#include "core/GameController.h"
#include "data/UtilPoint.h"
#include "platform/engine/Label.h"

namespace qm {

std::string balanceText(SaveData const& save)
{
    static LocalizeString const format{"所持ポイント {0}", "You have {0} points"};
    return StrManager::format(format.GetString(), {std::to_string(Util::getPoint(save))});
}

void PointBalance::update(float)
{
    GameController const* game = GameController::Instance;
    if (!game || !game->save_data)
        return;
    Label& label = object().require<Label>("Text");
    std::string text = balanceText(*game->save_data);
    // The text is built each frame but set only when it differs, so an unchanged balance leaves
    // the label untouched.
    if (label.text() != text)
        label.setText(std::move(text));
}

}
