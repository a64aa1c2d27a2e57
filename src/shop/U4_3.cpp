/*
 * Shows the shop's item list for the character and kind selected in the controller. commonScene()
 * rebuilds it from nothing: it clears the old cards, grants the free items, fills a
 * ShopCardSource, and creates one object for each entry that planShopCards() returns. Restore()
 * keeps the cards and only puts back the selection, header and background.
 */
#include "shop/U4_3.h"

#include "content/StrManager.h"
#include "content/StringTable.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/media/Resources.h"
#include "shop/ShopCards.h"
#include "shop/ShopHeader.h"
#include "shop/U4_3_Item.h"

#include <string>

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

const LocalizeString characterKindFmt{"{0}の{1}", "{0}'s {1}"};

// The kind, with the character's name for the kinds that are the character's own (room items
// are everyone's).
std::string kindTitle(int kind, int character)
{
    StringTable const& table = StringTable::Instance();
    auto const& names = table.itemNames;
    if (kind < 0 || kind >= static_cast<int>(names.size()))
        return "";
    std::string const name = names[static_cast<size_t>(kind)].GetString();
    // Character ids start at 1, so index 0 of charaNames is not used here. Room kinds and ids
    // outside the table get the bare kind name.
    if (isRoomKind(kind) || character < 1 || character >= static_cast<int>(table.charaNames.size()))
        return name;
    return StrManager::format(characterKindFmt.GetString(), {table.charaNames[static_cast<size_t>(character)].GetString(), name});
}

}

void U4_3::declare()
{
    field("item_obj", item_obj);
    field("item_tip", item_tip);
    field("cont_layer", cont_layer);
    handle("backButton", [this] { backButton(); });
}

void U4_3::Restore()
{
    Scene::Restore();
    // Reading a side story changes select_char_no to the story's pair, so the character this list
    // was built for is put back.
    game().select_char_no = current_char_no;
    showShopHeader(kindTitle(game().select_item_kbn, current_char_no));
    game().ShowBg(true);
}

void U4_3::commonScene()
{
    GameController& g = game();
    SaveData& save = *g.save_data;
    Object& content = *cont_layer;
    // The old cards leave the tree at the end of the frame: their names go at once, so that the
    // new cards are the ones found by name.
    for (ObjectPtr const& card : content.children()) {
        card->setName("");
        destroy(*card);
    }
    // Scrolls the new list to its top and keeps the horizontal place.
    content.setLocalPosition({content.localPosition().x, 0});
    int const k = g.select_item_kbn;
    std::string const label = Util::getItemKbnStr(k);
    current_char_no = g.select_char_no;
    int const c = current_char_no;
    StrList const* rows = StrManager::getItemList(*g.str_list, c, k);

    // Rows with "0" in PARA2 and an empty PARA6 are granted without a purchase. This has to come
    // before shopOwnedList() is read below, or their cards would not count as bought on this
    // showing.
    if (rows)
        for (StrItem const& row : *rows)
            if (trim(row.PARA1) == label && trim(row.PARA2) == "0" && trim(row.PARA6).empty())
                save.addShopItem(c, k, row.ID, false);

    Resources& resources = engine()->resources();
    ShopCardSource source;
    source.rows = rows;
    source.label = label;
    source.owned = shopOwnedList(save, c, k);
    // The callbacks hold references to locals of this call, so `source` must not outlive it.
    source.storyOwned = [&save](std::string_view story) { return save.WasSubStoryPurchased(story); };
    source.hasPicture = [&](StrItem const& row) { return resources.texture(shopPicturePath(c, k, row)) != nullptr; };
    source.roomKind = isRoomKind(k);

    int tips = 0;
    for (ShopCard const& card : planShopCards(source)) {
        // Tips are numbered in the order shown, Tip1, Tip2 and so on. They are handled first
        // because the code below dereferences `row`, which a tip does not need to have.
        if (card.kind == ShopCard::Kind::Tip) {
            instantiate(*item_tip, content).setName("Tip" + std::to_string(++tips));
            continue;
        }
        auto& item = instantiate(*item_obj, content).need<U4_3_Item>();
        bool const set_card = card.kind == ShopCard::Kind::Set;
        item.setItem2(*card.row, set_card ? 1 : 0, source.roomKind ? k : 1, set_card);
        if (card.story != ShopCard::Story::Hidden)
            item.SetSubStory(card.story == ShopCard::Story::Active);
        // A bought set gets its story button active whatever the plan says, even when `story` is
        // Hidden; a bought ordinary card keeps the planned state.
        if (card.bought) {
            item.setBuy();
            if (set_card)
                item.SetSubStory(true);
        }
    }
    // One save covers all the free items granted above.
    save.saveAll();
    showShopHeader(kindTitle(k, c));
    LoadingScreen::Instance().Hide();
}

void U4_3::UpdateText()
{
    // A hidden list is not rebuilt, so its cards keep their old texts until commonScene() next
    // runs.
    if (object().activeSelf())
        commonScene();
}

void U4_3::backButton()
{
    fadeShopHeaderOut();
    game().startFade(4342);
}

}
