/*
 * Shows one item, or an item with its side story, together with its price and the player's
 * balance, and spends the points when the buy button is tapped. Either init (from the shop) or
 * init3 (from the side-story screen) has to run first, because they fill item, point, set and kbn,
 * from which buy picks its path and builds the Purchase. A purchase that fails returns after a
 * notice, with the fields unchanged. One that succeeds saves the game, shows the loading screen,
 * reports the result and fades the dialog out.
 */
#include "shop/U4_3_PopUpItem.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "data/UtilPoint.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "room/UtilKisekae.h"
#include "shop/ShopCards.h"
#include "shop/ShopDialog.h"
#include "data/Purchase.h"
#include "shop/U4_3_PopUpBuy.h"

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

void setLabel(ObjectRef const& ref, std::string text) { ref->need<Label>().setText(std::move(text)); }

Vec2 dialogPictureSize(StrItem const& item, int kind)
{
    // Tested before the kind, so a row whose PARA1 is セットアップ gets 190 by 350 whatever its kind.
    if (trim(item.PARA1) == "セットアップ")
        return {190, 350};
    if (kind == Const::SHOP_KBN_KABEGAMI)
        return {201.6f, 358.4f};
    return {290, 350};
}

// The side story's title as the set note names it.
std::string storyTitle(StrItem const& story)
{
    // Only the Japanese name is rewritten, so that 菓子探偵 reads お菓子探偵; the ENG cell is returned as
    // it stands.
    if (game().getGengo() == 1)
        return story.ENG;
    return replaceAll(story.JP, "菓子探偵", "お菓子探偵");
}

}

void U4_3_PopUpItem::declare()
{
    field("popup_buy", popup_buy);
    field("pointText", pointText);
    field("titleText", titleText);
    field("descText", descText);
    field("subText", subText);
    field("priceText", priceText);
    field("thumbImage", thumbImage);
    field("substoryObj", substoryObj);
    field("subMarkObj", subMarkObj);
    handle("buy", [this] { buy(); });
    handle("close", [this] { close(); });
}

// Reads the balance afresh on every call, so the label follows points spent while the dialog is
// open. init and init3 call it once with 0 to fill the label at once.
void U4_3_PopUpItem::update(float)
{
    if (Object* label = pointText.get())
        label->need<Label>().setText(
            StrManager::format(ownedPointsFmt.GetString(), {std::to_string(Util::getPoint(*game().save_data))}));
}

void U4_3_PopUpItem::setDescription(StrItem const& row)
{
    std::string const description = StrManager::getStr(row, 2);
    setLabel(descText, description);
    descText->setActive(!description.empty());
}

// Looks the story up by its ID and hides both the note and the mark when there is no such row; the
// note's text is then left as it was.
void U4_3_PopUpItem::showStoryNote(std::string const& story)
{
    auto const row = Util::getSerchSetStory(*game().str_list, story);
    bool const shown = row.has_value();
    substoryObj->setActive(shown);
    subMarkObj->setActive(shown);
    if (row)
        setLabel(subText, StrManager::format(subStorySetFmt.GetString(), {storyTitle(row->item)}));
}

void U4_3_PopUpItem::init(StrItem const& _item, int _kbn, int _kbn2, bool _set)
{
    GameController& g = game();
    item = _item;
    set = _set;
    // Any value but 3 makes buy take the shop's path. The _kbn argument is not stored; it only
    // helps decide below whether this is a set.
    kbn = 0;
    kbn2 = _kbn2;
    fadeInThenTakeTaps(*this);
    setLabel(titleText, StrManager::getStr(item, 1));
    setDescription(item);
    update(0);

    // A kbn2 of 1 means the kind comes from the shop's current selection; any other value is
    // itself the kind, so 5 gives kind 5 for both picture size and path.
    int const kind = kbn2 == 1 ? g.select_item_kbn : kbn2;
    thumbImage->setSize(dialogPictureSize(item, kind));
    thumbImage->need<Image>().setSprite(shopPicturePath(g.select_char_no, kind, item));

    std::string const story(trim(item.PARA3));
    substoryObj->setActive(false);
    subMarkObj->setActive(false);
    // In an item's row PARA2 is its own price and PARA3 the ID of its side story. A set replaces
    // this price with the story's set price below.
    point = item.PARA2;
    if (_kbn == 1 && set) {
        auto const row = Util::getSerchSetStory(*g.str_list, story);
        // Without the story's row there is no set price, so the dialog is removed instead of
        // offering the set at the item's own price.
        if (!row) {
            log::error("The set of " + item.ID + " names the side story \"" + story + "\", which is not there");
            destroy(object());
            return;
        }
        point = row->item.PARA3;
        showStoryNote(story);
    } else {
        // Clears a set flag that came without _kbn 1; otherwise buyInShop would send the story's
        // ID along with the single item's price.
        set = false;
    }
    point = std::string(trim(point));
    setLabel(priceText, StrManager::format(buyPointFmt.GetString(), {point}));
}

void U4_3_PopUpItem::init3(std::string const&, StrItem const& _item, std::function<void()> bought)
{
    GameController& g = game();
    item = _item;
    onSetBought = std::move(bought);
    // From here on item holds a side story's row, not an item's, and kbn 3 makes buy use
    // buySetOfStory, which reads it that way.
    kbn = 3;
    set = true;
    object().setName("U4_3_PopUpItem");
    // The columns mean something else in a story's row: PARA2 is the ID of the item in the set and
    // PARA3 the price of the set.
    auto const set_item = Util::getSerchSetItem(*g.str_list, trim(item.PARA2));
    if (!set_item) {
        log::error("The side story " + item.ID + " names the set item \"" + item.PARA2 + "\", which is not there");
        destroy(object());
        return;
    }
    fadeInThenTakeTaps(*this);
    setLabel(titleText, StrManager::getStr(set_item->item, 1));
    // Sized as the shop's own dialog sizes it: a picture at its native size runs over the text below.
    Image& picture = thumbImage->need<Image>();
    picture.preserve_aspect = true;
    // The kind is worked out from the item's own PARA1, not from select_item_kbn, which init uses
    // for the shop's selection.
    thumbImage->setSize(dialogPictureSize(set_item->item, Util::getItemKbnStr_2(trim(set_item->item.PARA1))));
    picture.setSprite(replaceAll(set_item->pass, ".png", ""));
    point = std::string(trim(item.PARA3));
    setLabel(priceText, StrManager::format(buyPointFmt.GetString(), {point}));
    update(0);
    setDescription(set_item->item);
    showStoryNote(item.ID);
}

void U4_3_PopUpItem::buy()
{
    // Cleared once a purchase goes through, so a second tap while the dialog fades out does not
    // buy again.
    if (!flg)
        return;
    if (kbn == 3)
        buySetOfStory();
    else
        buyInShop();
}

// The result can be null, so callers test it before use; the purchase itself does not depend on
// the notice.
U4_3_PopUpBuy* U4_3_PopUpItem::openNotice()
{
    return openPopUp<U4_3_PopUpBuy>(popup_buy, *game().pop_up_layer, "purchase notice");
}

void U4_3_PopUpItem::showRefusal()
{
    // The dialog stays open under the message.
    if (auto* notice = openNotice()) {
        // The value 3 keeps the notice from taking this dialog down with it, so it is used here
        // for the shop's path too.
        notice->kbn = 3;
        notice->initMessage(refusedStr.GetString());
    }
}

void U4_3_PopUpItem::buyInShop()
{
    GameController& g = game();
    // The fourth value is the side story's ID, left empty for a single item. The price is the same
    // string the label shows.
    Purchase const what{g.select_char_no, g.select_item_kbn, item.ID, set ? std::string(trim(item.PARA3)) : "", point};
    switch (purchase(*g.save_data, what)) {
    case PurchaseResult::NotEnough:
        if (auto* notice = openNotice())
            notice->init2();
        // flg stays true here, so the buy button keeps working after the notice.
        return;
    case PurchaseResult::Refused: showRefusal(); return;
    case PurchaseResult::Bought: break;
    }
    flg = false;
    g.SaveOnline(false);
    LoadingScreen::Instance().ShowInstantly();
    // Rebuilds the cards only after the purchase, so that they are drawn from the changed save
    // data.
    g.GetScene(SCENE_ID::U4_3).commonScene();
    if (auto* notice = openNotice())
        notice->init(item, set);
    fadeOutAndDestroy(object());
    AnalyticsManager::LogEvent("U_4_3", "Shop_BuyItem", item.PARA4);
}

void U4_3_PopUpItem::buySetOfStory()
{
    GameController& g = game();
    // Looked up again because item is the story's row here. The owner and the kind come from the
    // found item, not from the shop's selection as in buyInShop.
    auto const set_item = Util::getSerchSetItem(*g.str_list, trim(item.PARA2));
    Purchase const what{set_item->owner_id, Util::getItemKbnStr_2(set_item->item.PARA1), set_item->item.ID, item.ID, point};
    switch (purchase(*g.save_data, what)) {
    case PurchaseResult::NotEnough:
        // Tells the notice that the side-story screen is behind it, where buyInShop uses init2.
        if (auto* notice = openNotice())
            notice->init3(3);
        return;
    case PurchaseResult::Refused: showRefusal(); return;
    case PurchaseResult::Bought: break;
    }
    flg = false;
    g.SaveOnline(false);
    LoadingScreen::Instance().ShowInstantly();
    // Runs before the fade-out starts, while this dialog, which holds the callback, still exists.
    if (onSetBought)
        onSetBought();
    else if (auto* notice = openNotice())
        notice->init(set_item->item, true);
    fadeOutAndDestroy(object());
    AnalyticsManager::LogEvent("U_3_2", "SubStory_BuyStoryWithItem", item.ID);
    AnalyticsManager::LogEvent("U_3_2", "SubStory_BuyItem", item.PARA2);
}

void U4_3_PopUpItem::close() { closeDialog(*this); }

}
