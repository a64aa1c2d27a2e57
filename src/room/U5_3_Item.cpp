/*
 * Builds the tile list for one item kind of the dress-up editor. show() is the entry: it empties
 * the layer, publishes the kind in the shared game state and calls setItem(), which grants free
 * items, then adds owned tiles and tiles for sale. Each tile is an object named after its item id,
 * and that name is how tiles find their row and how the marking code finds tiles. Accessories get
 * an extra pass in setAcce(), since three can be worn at once.
 */
#include "room/U5_3_Item.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/ScrollView.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3.h"
#include "room/U5_3_Item_One.h"
#include "room/UtilKisekae.h"

#include <algorithm>

namespace qm {

using room::game;

namespace {

bool ofKind(StrItem const& row, std::string_view kind_name) { return trim(row.PARA1) == kind_name; }

// Asked both when granting free items and when offering items for sale, but not for owned ids,
// which are listed regardless.
bool released(StrItem const& row)
{
    return game().save_data->checkKaihou(trim(row.ID), trim(row.PARA6));
}

}

void U5_3_Item::declare()
{
    field("cont_layer", cont_layer);
    field("itemScrollView", itemScrollView);
    field("kindText", kindText);
    field("item", item);
    field("item_non", item_non);
}

void U5_3_Item::show(int kind)
{
    for (ObjectPtr const& child : cont_layer->children())
        destroy(*child);
    kbn = kind;
    // Must be set before setItem(), because the tiles read their kind from here and not from this
    // list.
    game().select_item_kbn = kind;
    kindText->need<Label>().setText(StrManager::getU4Str(*game().str_list, "STR_U4_ITEM_KBN_" + std::to_string(kind)));
    setItem();
    if (kind == Const::SHOP_KBN_ACCESSORIES)
        setAcce();
    room::slideListIn(object(), kShownX, *itemScrollView);
}

void U5_3_Item::close() { room::slideListOut(object(), U5_3::kListAwayX); }

void U5_3_Item::setItem()
{
    GameController& gc = game();
    SaveData& save = *gc.save_data;
    int const chara = gc.select_char_no;
    std::string const kind_name = Util::getItemKbnStr(kbn);
    StrList const* list = StrManager::getItemList(*gc.str_list, chara, kbn);
    StringGrid* grid = save.shopGrid(chara);
    // kbn is used below as the row index into the grid, so a kind outside it leaves the list
    // empty.
    if (!list || !grid || kbn < 0 || static_cast<size_t>(kbn) >= grid->size())
        return;
    Object& content = *cont_layer;
    if (kbn == Const::SHOP_KBN_OUTER || kbn == Const::SHOP_KBN_SHOES || kbn == Const::SHOP_KBN_ACCESSORIES) {
        Object& non = instantiate(*item_non, content);
        non.setName("non");
        non.need<U5_3_Item_One>().initNon();
    }

    bool added = false;
    for (StrItem const& row : *list) {
        StringList const& owned = (*grid)[static_cast<size_t>(kbn)];
        std::string_view const id = trim(row.ID);
        if (!ofKind(row, kind_name) || trim(row.PARA2) != "0" || !released(row))
            continue;
        // The call stands left of the || so that it runs for each missing item; with `added`
        // first, the second free item would be skipped.
        if (std::find(owned.begin(), owned.end(), id) == owned.end())
            added = save.addShopItem(chara, kbn, id, false) >= 0 || added;
    }
    if (added)
        save.saveAll();

    std::vector<std::string> listed;
    for (std::string const& cell : (*grid)[static_cast<size_t>(kbn)]) {
        std::string_view const id = trim(cell);
        if (id.empty() || id.find(Const::SETITEM_STR) != std::string_view::npos)
            continue;
        Object& tile = instantiate(*item, content);
        // The name has to be set before init(), which looks up the item row by it.
        tile.setName(std::string(id));
        tile.need<U5_3_Item_One>().init(true, false);
        listed.emplace_back(id);
    }
    for (StrItem const& row : *list) {
        std::string const id(trim(row.ID));
        if (!ofKind(row, kind_name) || !released(row) || std::find(listed.begin(), listed.end(), id) != listed.end())
            continue;
        Object& tile = instantiate(*item, content);
        tile.setName(id);
        std::string_view const story = trim(row.PARA3);
        // True while the item has a side story that can still be bought together with it.
        bool const set = !story.empty() && !save.WasSubStoryPurchased(story);
        auto& one = tile.need<U5_3_Item_One>();
        one.init(false, set);
        // Can only be asked after init(), which sets the sprite.
        if (!one.hasPicture())
            destroy(tile);
    }
}

void U5_3_Item::setAcce()
{
    std::string const list = U5_3::current().getHuku(Util::KisekaeColumn::ACCESSORIES);
    for (int n = 0; n < 3; ++n)
        ace[static_cast<size_t>(n)] = Util::getAccessoriesStr(n, list);
    bool const none = std::all_of(ace.begin(), ace.end(), [](std::string const& entry) { return entry == "non"; });
    for (ObjectPtr const& child : cont_layer->children()) {
        if (!child->activeSelf())
            continue;
        auto* one = child->get<U5_3_Item_One>();
        if (!one)
            continue;
        // The nothing tile needs its own test: with slots "5", "non", "non" a plain name search
        // would mark it although an accessory is worn.
        bool const worn = child->name() == "non" ? none
                                                 : std::find(ace.begin(), ace.end(), child->name()) != ace.end();
        one->mark(worn);
    }
}

void U5_3_Item::unmarkAll()
{
    for (ObjectPtr const& child : cont_layer->children())
        if (auto* one = child->get<U5_3_Item_One>())
            one->mark(false);
}

Object* U5_3_Item::tile(std::string_view id) const { return room::tileNamed(*cont_layer, id); }

}
