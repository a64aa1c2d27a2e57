/*
 * Tells the player that a side story was bought and leads on to the story or to the room. init3()
 * picks one of two layouts by whether an item came with the story, and the buttons end in
 * closeDialog.
 */
#include "story/U5_3_PopUpBuy.h"

#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/PopUp.h"
#include "platform/engine/Label.h"
#include "room/UtilKisekae.h"
#include "shop/ShopDialog.h"
#include "shop/U4_3_PopUpBuy.h"
#include "story/U3_2.h"

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

}

void U5_3_PopUpBuy::declare()
{
    field("setObj", setObj);
    field("nonSetObj", nonSetObj);
    field("setButtonText", setButtonText);
    handle("goStory3", [this] { goStory3(); });
    handle("goRoom", [this] { goRoom(); });
    handle("close", [this] { close(); });
}

void U5_3_PopUpBuy::init3(std::string const& story, StrItem const& row, bool set)
{
    fadeInThenTakeTaps(*this);
    w_name = story;
    mode = 3;
    setItem = row;
    setObj->setActive(set);
    nonSetObj->setActive(!set);
    if (!set)
        return;
    // PARA2 is the key of the item. When no set item is found, transitionFor still gets an empty
    // string, so the button is labelled either way.
    auto const item = Util::getSerchSetItem(*game().str_list, trim(row.PARA2));
    setButtonText->need<Label>().setText(U4_3_PopUpBuy::transitionFor(item ? trim(item->item.PARA1) : "").GetString());
}

void U5_3_PopUpBuy::goStory3()
{
    // The gate is tested here because goStory runs before closeDialog is reached.
    if (!flg)
        return;
    game().GetScene(SCENE_ID::U3_2).object().need<U3_2>().goStory(w_name);
    closeDialog(*this);
}

void U5_3_PopUpBuy::goRoom()
{
    // The fade starts only when closeDialog returns true, so a tap it turns down does not change
    // the scene.
    if (!closeDialog(*this))
        return;
    game().startFade(16);
}

void U5_3_PopUpBuy::close() { closeDialog(*this); }

}
