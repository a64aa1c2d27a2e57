/*
 * One class serves several small dialogs, and the init method that is called picks which: init
 * shows the bought notice, init2, init3 and initMessage show the message layout, and init4 sets up
 * the chooser of room kinds. Each of them ends up in fadeInThenTakeTaps, and flg holds back most
 * of the buttons until taps are allowed. `kbn` tells close which dialog beneath goes away with
 * this one.
 */
#include "shop/U4_3_PopUpBuy.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "core/GameController.h"
#include "home/ItemCategoryButton.h"
#include "platform/engine/Label.h"
#include "shop/ShopDialog.h"
#include "shop/U4_2.h"

#include <typeinfo>

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

// The room screen is there once a screen class of its own stands in the panel's place.
bool roomScreenBuilt()
{
    // typeid on a reference to a polymorphic class gives the type of the actual object, so a plain
    // Scene standing in as placeholder counts as not built.
    Scene& room = game().GetScene(SCENE_ID::U5_2);
    return typeid(room) != typeid(Scene);
}

}

void U4_3_PopUpBuy::declare()
{
    field("interiorButton", interiorButton);
    field("petButton", petButton);
    field("bgButton", bgButton);
    field("friendButton", friendButton);
    field("bgObj", bgObj);
    field("bgObj2", bgObj2);
    field("subObj", subObj);
    field("titleText", titleText);
    field("titleText2", titleText2);
    field("transitionText", transitionText);
    field("roomButton", roomButton);
    field("storyButton", storyButton);
    handle("close", [this] { close(); });
    handle("close2", [this] { close2(); });
    handle("goRoom", [this] { goRoom(); });
    handle("goStory", [this] { goStory(); });
    handle("goU4_3", [this](HandlerCall const& call) { goU4_3(call.intArg()); });
}

// The comparison is exact, so the caller passes the name trimmed. Any name not listed, an empty
// one included, gets the clothing label.
LocalizeString const& U4_3_PopUpBuy::transitionFor(std::string_view kind)
{
    if (kind == "サブキャラ")
        return friendStr;
    if (kind == "壁紙" || kind == "インテリア" || kind == "ペット")
        return roomStr;
    return clothStr;
}

void U4_3_PopUpBuy::init(StrItem const& _item, bool _set)
{
    bgObj->setActive(true);
    bgObj2->setActive(false);
    item = _item;
    set = _set;
    subObj->setActive(set);
    titleText->need<Label>().setText(boughtStr.GetString());
    transitionText->need<Label>().setText(transitionFor(trim(item.PARA1)).GetString());
    roomButton->setActive(roomScreenBuilt());
    // The story button needs both a set and readable side stories; goStory later takes the story
    // from the item's PARA3.
    storyButton->setActive(set && sideStoryReadable());
    fadeInThenTakeTaps(*this);
}

void U4_3_PopUpBuy::init2() { initMessage(pointLackStr.GetString()); }

// Leaves kbn alone, so a caller that wants something other than the default must set it itself, as
// init3 and U4_3_PopUpItem::showRefusal do.
void U4_3_PopUpBuy::initMessage(std::string const& text)
{
    bgObj->setActive(false);
    bgObj2->setActive(true);
    titleText2->need<Label>().setText(text);
    fadeInThenTakeTaps(*this);
}

void U4_3_PopUpBuy::init3(int _kbn)
{
    kbn = _kbn;
    init2();
}

void U4_3_PopUpBuy::init4()
{
    GameController& g = game();
    fadeInThenTakeTaps(*this);
    std::pair<ObjectRef*, int> const buttons[] = {{&interiorButton, Const::SHOP_KBN_INTERIOR},
        {&petButton, Const::SHOP_KBN_PET}, {&bgButton, Const::SHOP_KBN_KABEGAMI}, {&friendButton, Const::SHOP_KBN_FRIEND}};
    // A button that this dialog's layout does not bind is skipped.
    for (auto const& [button, kind] : buttons)
        if (Object* shown = button->get())
            shown->need<ItemCategoryButton>().SetNewMark(g.CheckCharaItemRelease(-1, kind));
}

void U4_3_PopUpBuy::close()
{
    if (!flg)
        return;
    // The dialog beneath is found by object name, so these strings must match the names set
    // elsewhere. After init3(2), for example, "U4_3_PopUpTipOk" goes, while the choice of amounts
    // under it stays open.
    switch (kbn) {
    case 2: destroyPopUp("U4_3_PopUpTipOk"); break;
    case 1: destroyPopUp("U5_3_PopUpItem2"); break;
    case 3: break;
    default: destroyPopUp("U4_3_PopUpItem"); break;
    }
    closeDialog(*this);
}

void U4_3_PopUpBuy::close2() { closeDialog(*this); }

void U4_3_PopUpBuy::goRoom()
{
    if (!flg)
        return;
    // Cleared before the fade starts, so that a second tap cannot start another one. This dialog
    // and the item dialog are destroyed at once here, without a fade of their own.
    flg = false;
    game().startFade(15);
    destroyPopUp("U4_3_PopUpItem");
    destroy(object());
}

void U4_3_PopUpBuy::goStory()
{
    if (!flg)
        return;
    readSideStoryFromShop(std::string(trim(item.PARA3)));
    closeDialog(*this);
}

void U4_3_PopUpBuy::goU4_3(int _kbn)
{
    // Checked here because close2 makes no check of flg itself.
    if (!flg)
        return;
    game().GetScene(SCENE_ID::U4_2).object().need<U4_2>().goU4_3(_kbn);
    game().u4ChangeRoomFlag = true;
    close2();
}

}
