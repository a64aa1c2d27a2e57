/*
 * Shows one character's shop page: the dressed figure, a description, and NEW marks on the
 * category buttons. commonScene copies the character selected in GameController and draws
 * everything from that copy, which Restore later writes back. A category button leads to the item
 * list, while the room button opens a chooser over this page; u4ChangeRoomFlag makes that chooser
 * open on the way back.
 */
#include "shop/U4_2.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/StringTable.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "home/ItemCategoryButton.h"
#include "core/PopUp.h"
#include "platform/engine/Label.h"
#include "room/MainCharacter.h"
#include "room/UtilKisekae.h"
#include "shop/ShopHeader.h"
#include "shop/U4_3_PopUpBuy.h"

#include <string>

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

}

void U4_2::declare()
{
    field("room", room);
    field("setupNewMark", setupNewMark);
    field("topsNewMark", topsNewMark);
    field("bottomsNewMark", bottomsNewMark);
    field("outerNewMark", outerNewMark);
    field("shoesNewMark", shoesNewMark);
    field("accessNewMark", accessNewMark);
    field("faceNewMark", faceNewMark);
    field("roomNewMark", roomNewMark);
    field("hostChara", hostChara);
    field("descText", descText);
    // A button under a dialog waits for it.
    handle("goU4_3", [this](HandlerCall const& call) {
        if (!game().dialogShown())
            goU4_3(call.intArg());
    });
    handle("selectRomm", [this] {
        if (!game().dialogShown())
            selectRomm();
    });
    handle("backButton", [this] { backButton(); });
}

void U4_2::backScene()
{
    commonScene();
    if (game().u4ChangeRoomFlag) {
        // Cleared before the chooser opens, so one request opens it once.
        game().u4ChangeRoomFlag = false;
        selectRomm();
    }
}

void U4_2::Restore()
{
    Scene::Restore();
    // Has to precede commonScene, which copies select_char_no into current_char_no; otherwise a
    // selection made elsewhere would replace this page's character.
    game().select_char_no = current_char_no;
    commonScene();
}

void U4_2::commonScene()
{
    GameController& g = game();
    current_char_no = g.select_char_no;
    int const c = current_char_no;
    // Needs current_char_no, which is the key of the description row, so it follows the assignment
    // above.
    setText();
    auto const& names = StringTable::Instance().charaNames;
    // Names are indexed by character id from 1; with an id outside the table the title is just the
    // postfix.
    std::string const name = c >= 1 && c < static_cast<int>(names.size()) ? names[static_cast<size_t>(c)].GetString() : "";
    showShopHeader(name + StringTable::Instance().shopTitlePostFix.GetString());
    g.ShowBg(true);
    if (Object* figure = hostChara.get()) {
        auto& display = figure->need<MainCharacter>();
        // The display is bound before kisekaeChara draws into it.
        display.bind();
        Util::kisekaeChara(*g.str_list, g.save_data->kisekae, c, display);
    }

    std::pair<ObjectRef*, int> const marks[] = {{&setupNewMark, Const::SHOP_KBN_SETUP},
        {&topsNewMark, Const::SHOP_KBN_TOPS}, {&bottomsNewMark, Const::SHOP_KBN_BOTTOMS},
        {&outerNewMark, Const::SHOP_KBN_OUTER}, {&shoesNewMark, Const::SHOP_KBN_SHOES},
        {&accessNewMark, Const::SHOP_KBN_ACCESSORIES}, {&faceNewMark, Const::SHOP_KBN_FACE}};
    // CheckCharaItemRelease is asked per character and kind, and its result is passed on even when
    // empty, so a mark can also go out. Marks without an object are skipped.
    for (auto const& [mark, kind] : marks)
        if (Object* button = mark->get())
            button->need<ItemCategoryButton>().SetNewMark(g.CheckCharaItemRelease(c, kind));
    // Asked without a character, because room items are kept in lists shared by all characters.
    if (Object* button = roomNewMark.get())
        button->need<ItemCategoryButton>().SetNewMark(g.CheckCharaRoomItemRelease());
}

void U4_2::setText()
{
    if (Object* label = descText.get())
        label->need<Label>().setText(
            StrManager::getPara(game().str_list->U4, std::to_string(current_char_no), 1));
}

void U4_2::selectRomm()
{
    // init4 fills the chooser only if openPopUp returned one; otherwise the page stays as it is.
    if (auto* chooser = openPopUp<U4_3_PopUpBuy>(room, *game().pop_up_layer, "room-item chooser"))
        chooser->init4();
}

void U4_2::goU4_3(int kbn)
{
    GameController& g = game();
    g.select_item_kbn = kbn;
    fadeShopHeaderOut();
    g.changeScene(1, SCENE_ID::U4_2, SCENE_ID::U4_3, -1);
    // Reset on leaving, so backScene reopens the chooser only when the flag is set after this
    // point.
    g.u4ChangeRoomFlag = false;
    LoadingScreen::Instance().Show(true);
}

void U4_2::backButton()
{
    fadeShopHeaderOut();
    game().startFade(4241);
}

}
