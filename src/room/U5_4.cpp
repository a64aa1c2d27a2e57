/*
 * Runs the room decoration screen: it sets up the stage, slides the menu against the item list,
 * writes the chosen decorations into the character's record, and opens, confirms or cancels a
 * placement. Choices go into the record at once and the items are drawn from there, so cancelling
 * a placement means writing the committed values mae_pet and mae_inte back. startScene fills these
 * bases on entry, and confirming renews them. While a placement runs, the list, the links to the
 * other editors and the back buttons are inactive until endPlacement restores them.
 */
#include "room/U5_4.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/LoadingScreen.h"
#include "core/PopUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectTweens.h"
#include "room/MainCharacter.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3_PopUps.h"
#include "room/U5_4_Item.h"
#include "room/UtilKisekae.h"

namespace qm {

using room::game;
namespace Col = Util::KisekaeColumn;

void U5_4::declare()
{
    field("item_pupup", item_pupup);
    field("item_pupup2", item_pupup2);
    field("save_popup", save_popup);
    field("itemBgRoot", itemBgRoot);
    field("itemBgItemSTRoots", itemBgItemSTRoots);
    field("itemSetRoot", itemSetRoot);
    field("itemSet2Root", itemSet2Root);
    field("itemSet3Root", itemSet3Root);
    field("itemSet4Root", itemSet4Root);
    field("KisekaeRoot", KisekaeRoot);
    field("TomodatiRoot", TomodatiRoot);
    field("backRoot", backRoot);
    field("menuTransform", menuTransform);
    field("itemTransform", itemTransform);
    handle("backButton", [this] { backButton(); });
    handle("goKisekae", [this] { goKisekae(); });
    handle("goTomodati", [this] { goTomodati(); });
    handle("selectItem", [this](HandlerCall const& call) { selectItem(call.intArg()); });
    handle("closeSelectItem", [this] { closeSelectItem(); });
    handle("saveKigae", [this] { saveKigae(); });
    handle("setItemOk", [this] { setItemOk(); });
    handle("setItemNo", [this] { setItemNo(); });
}

U5_4& U5_4::current() { return game().GetScene(SCENE_ID::U5_4).object().need<U5_4>(); }

U5_4_Item& U5_4::list() const { return itemTransform->need<U5_4_Item>(); }

MainCharacter& U5_4::host() const { return itemBgRoot->require<MainCharacter>("Chara"); }

void U5_4::startScene()
{
    current_char_no = game().select_char_no;
    // Home positions are read once, before endPlacement below sends the images to them. Dragging
    // moves these images, so reading again on a later entry could take a displaced position for
    // home.
    if (!homes_known_) {
        for (int slot = 0; slot < 6; ++slot)
            slot_home_[static_cast<size_t>(slot)] = slotImage(slot).localPosition();
        homes_known_ = true;
    }
    room::drawRoomWithoutVisitor(*itemBgRoot, current_char_no);
    setKabegami(getHuku(Col::KABEGAMI));
    mae_pet = mae_pet2 = mae_pet3 = getHuku(Col::ITEM_SLOTS);
    mae_inte = getHuku(Col::ITEM_L);
    endPlacement();
    commonScene();
    forgetPress();
    LoadingScreen::Instance().Hide();
}

void U5_4::commonScene()
{
    room::hideHeader();
    menuTransform->setLocalPosition({kMenuX, kMenuShownY});
    itemTransform->setLocalPosition({kListAwayX, 0});
}

// The item list picks its table by the controller's select_char_no, while getHuku and setHuku use
// current_char_no. Both must name the same character when this screen comes back.
void U5_4::Restore()
{
    Scene::Restore();
    game().select_char_no = current_char_no;
}

void U5_4::backButton() { game().startFade(7); }
void U5_4::goKisekae() { game().startFade(11); }
void U5_4::goTomodati() { game().startFade(12); }

void U5_4::onBack()
{
    if (placing())
        setItemNo();
    else if (backRoot->activeInHierarchy())
        backButton();
}

// Stops a slide still running on the menu first, so that two tweens do not pull it to different
// heights when the list is opened and closed quickly.
void U5_4::selectItem(int kind)
{
    TweenManager& tweens = engine()->tweens();
    killTweens(tweens, *menuTransform);
    moveLocalY(tweens, *menuTransform, kMenuAwayY, kSlideTime);
    list().show(kind);
}

void U5_4::closeSelectItem()
{
    TweenManager& tweens = engine()->tweens();
    killTweens(tweens, *menuTransform);
    moveLocalY(tweens, *menuTransform, kMenuShownY, kSlideTime);
    list().close();
}

std::string U5_4::getHuku(int column) const { return room::getHuku(current_char_no, column); }

void U5_4::setHuku(int column, std::string const& value) { room::setHuku(current_char_no, column, value); }

// Draws the wallpaper, remembers it for saveKigae and records it, so a tapped wallpaper is in the
// record before the save button is used.
void U5_4::setKabegami(std::string const& id)
{
    Util::setKabegami(*game().str_list, current_char_no, id, itemBgRoot->require<RawImage>("Bg"));
    kabegami = id;
    setHuku(Col::KABEGAMI, id);
}

void U5_4::saveKigae()
{
    setHuku(Col::KABEGAMI, kabegami);
    room::openSaveCheck(save_popup);
}

// The leading letter keeps the kind with the id: pet 12 is recorded as "P12", interior 12 as
// "I12". checkItem in the list relies on it to tell which kind the large item belongs to.
void U5_4::setItemL(StrItem const& row)
{
    std::string_view const kind = trim(row.PARA1);
    std::string const id(trim(row.ID));
    if (kind == Util::getItemKbnStr(Const::SHOP_KBN_PET))
        setHuku(Col::ITEM_L, "P" + id);
    else if (kind == Util::getItemKbnStr(Const::SHOP_KBN_INTERIOR))
        setHuku(Col::ITEM_L, "I" + id);
    else
        setHuku(Col::ITEM_L, id);
    redrawItems();
}

void U5_4::redrawItems()
{
    Str const& str = *game().str_list;
    Object& stage = *itemBgRoot;
    std::string const slots = getHuku(Col::ITEM_SLOTS);
    Util::setItemL(str, current_char_no, getHuku(Col::ITEM_L), stage);
    Util::setItemS(str, current_char_no, slots, stage);
    Util::setItemT(str, current_char_no, slots, stage);
}

// Nothing is put in the room yet; the item waits in select_item_id, as "P12" for pet 12, until a
// marker is tapped.
void U5_4::setItemS(StrItem const& row)
{
    showPlacement(true);
    if (trim(row.PARA1) == Util::getItemKbnStr(Const::SHOP_KBN_PET))
        select_item_id = "P" + std::string(trim(row.ID));
    select_item_no = -1;
}

// Table interiors carry "T" in a slot, unlike the "I" of a large one. mae_pet3 starts from the
// recorded slots, so a drag made before the first tap has an arrangement to work on.
void U5_4::setItemT(StrItem const& row)
{
    showPlacement(false);
    if (trim(row.PARA1) == Util::getItemKbnStr(Const::SHOP_KBN_INTERIOR))
        select_item_id = "T" + std::string(trim(row.ID));
    mae_pet3 = getHuku(Col::ITEM_SLOTS);
    select_item_no = -1;
}

void U5_4::showPlacement(bool pets)
{
    itemSetRoot->setActive(pets);
    itemSet2Root->setActive(pets);
    itemSet3Root->setActive(!pets);
    itemSet4Root->setActive(!pets);
    for (ObjectRef const& part : {itemTransform, KisekaeRoot, TomodatiRoot, backRoot})
        part->setActive(false);
    forgetPress();
}

void U5_4::endPlacement()
{
    for (ObjectRef const& part : {itemSetRoot, itemSet2Root, itemSet3Root, itemSet4Root})
        part->setActive(false);
    for (ObjectRef const& part : {itemTransform, KisekaeRoot, TomodatiRoot, backRoot})
        part->setActive(true);
    slotsHome(0);
    slotsHome(3);
    forgetPress();
}

// Testing one root of each pair is enough, because showPlacement and endPlacement switch both
// roots of a pair together.
bool U5_4::placing() const { return itemSetRoot->activeSelf() || itemSet3Root->activeSelf(); }

void U5_4::setItemOk()
{
    if (!placing())
        return;
    // The placement ends before the list is rebuilt, as endPlacement makes the list active again.
    // The slots already hold the result, so confirming takes them over as the new base.
    endPlacement();
    mae_pet = mae_pet2 = getHuku(Col::ITEM_SLOTS);
    mae_inte = getHuku(Col::ITEM_L);
    list().setItem();
    game().save_data->saveAll();
}

void U5_4::setItemNo()
{
    if (!placing())
        return;
    // Taps and drops have already changed the record, so the last committed slots and large item
    // are written back before the stage is redrawn and saved.
    endPlacement();
    setHuku(Col::ITEM_SLOTS, mae_pet);
    setHuku(Col::ITEM_L, mae_inte);
    redrawItems();
    game().save_data->saveAll();
}

}
