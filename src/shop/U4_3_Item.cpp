/*
 * Turns one table row into a card and answers its taps. U4_3 calls setItem2 first, then
 * SetSubStory and setBuy as the card's state requires; the row and the two kind numbers are kept
 * so that a later tap can hand them to the item dialog. The buy button leads to that dialog, and
 * the story button leads there too until setBuy has marked the card as purchased.
 */
#include "shop/U4_3_Item.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "shop/ShopCards.h"
#include "shop/ShopDialog.h"
#include "shop/U4_3_PopUpItem.h"

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

// The row's own kind name is tested before the kind number. The sizes keep nearly the proportions
// of dialogPictureSize in the item dialog: 108 x 192 here and 201.6 x 358.4 there are both 9:16.
Vec2 cardPictureSize(StrItem const& item, int kind)
{
    if (trim(item.PARA1) == "セットアップ")
        return {109, 200};
    if (kind == Const::SHOP_KBN_KABEGAMI)
        return {108, 192};
    return {166, 200};
}

}

void U4_3_Item::declare()
{
    field("titleText", titleText);
    field("descText", descText);
    field("buyButton", buyButton);
    field("buyButtonText", buyButtonText);
    field("thumbImage", thumbImage);
    field("storyObj", storyObj);
    field("newMark", newMark);
    field("setMark", setMark);
    field("popup_obj", popup_obj);
    handle("selectItem", [this] { selectItem(); });
    handle("ReadStory", [this] { ReadStory(); });
}

bool U4_3_Item::setItem2(StrItem const& _item, int _kbn1, int _kbn2, bool _set)
{
    GameController& g = game();
    str_item = _item;
    kbn = _kbn1;
    kbn2 = _kbn2;
    set = _set;
    // The prefix keeps a set card's name apart from the plain card of the same item ID; selectItem
    // passes this name on as the selected item.
    object().setName(kbn == 1 ? std::string(Const::SETITEM_STR) + _item.ID : _item.ID);
    titleText->need<Label>().setText(StrManager::getStr(_item, 1));
    descText->need<Label>().setText(StrManager::getStr(_item, 2));
    setMark->setActive(kbn == 1);

    // A set is priced by its side story's row, not by the item: with PARA2 "300" on the item and
    // PARA3 "500" on the story, the card shows 500. If the story is not found the price is empty,
    // which differs from "0", so the button is not greyed out; the dialog then logs the missing
    // story and closes itself.
    std::string price = _item.PARA2;
    if (kbn == 1) {
        auto const story = Util::getSerchSetStory(*g.str_list, trim(_item.PARA3));
        price = story ? story->item.PARA3 : std::string();
    } else {
        storyObj->setActive(false);
    }
    auto& label = buyButtonText->need<Label>();
    if (trim(price) == "0") {
        buyButton->need<Image>().setSprite(std::string(disabledButtonSprite));
        label.setText(purchasedStr.GetString());
        buyButton->need<Button>().interactable = false;
    } else {
        label.setText(priceLabel(std::string(trim(price))));
    }

    // A kbn2 of 1 means that the card carries no room kind, so the kind selected in the shop
    // applies.
    int const kind = kbn2 == 1 ? g.select_item_kbn : kbn2;
    Object& thumb = *thumbImage;
    thumb.setSize(cardPictureSize(_item, kind));
    bool const loaded = thumb.need<Image>().setSprite(shopPicturePath(g.select_char_no, kind, _item));

    // Releases of room items are looked up by picture name without ".png", those of clothing by
    // PARA4 as it stands. The result is the date text for the mark, or nothing when the item is
    // not new.
    auto const release = g.CheckCharaItemRelease(isRoomKind(kind) ? replaceAll(_item.PARA4, ".png", "") : _item.PARA4);
    newMark->setActive(release.has_value());
    if (release)
        newMark->require<Label>("Date").setText(*release + " NEW!");
    return loaded;
}

void U4_3_Item::setBuy()
{
    auto& button = buyButton->need<Button>();
    button.interactable = false;
    buyButtonText->need<Label>().setText(purchasedStr.GetString());
    buyButton->need<Image>().setSprite(std::string(disabledButtonSprite));
    newMark->setActive(false);
    game().RemoveReleaseItem(str_item.PARA4);
    purchased = true;
}

void U4_3_Item::SetSubStory(bool active)
{
    // Visibility depends on whether side stories can be read at all, while `active` just decides
    // whether the button responds.
    storyObj->setActive(sideStoryReadable());
    storyObj->need<Button>().interactable = active;
}

void U4_3_Item::selectItem()
{
    GameController& g = game();
    if (g.dialogShown())
        return;
    g.select_item_no = object().name();
    if (auto* dialog = openPopUp<U4_3_PopUpItem>(popup_obj, *g.pop_up_layer, "item dialog"))
        dialog->init(str_item, kbn, kbn2, set);
}

void U4_3_Item::ReadStory()
{
    // Before the purchase the story button acts as a buy button.
    if (!purchased) {
        selectItem();
        return;
    }
    if (game().dialogShown())
        return;
    readSideStoryFromShop(std::string(trim(str_item.PARA3)));
}

}
