/*
 * Fills the decoration editor's item list for one room kind and shows which items stand in the
 * room. show sets the kind and has setItem rebuild the tiles before the list slides in; the editor
 * calls setItem again after a confirmed placement. For pets and interiors, setItem ends in
 * checkItem, which compares tile names with the ids in the record and hands the recorded state to
 * the editor as its committed base. The size-help modal opened from the list is here too.
 */
#include "room/U5_4_Item.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/PopUp.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/ScrollView.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3_Item_One.h"
#include "room/U5_4.h"
#include "room/UtilKisekae.h"

#include <algorithm>
#include <vector>

namespace qm {

using room::game;
namespace Col = Util::KisekaeColumn;

namespace {

constexpr std::string_view kNon = "non";

// The id of a room entry without its letter ("P", "I", "T"); "non" for an entry of another letter.
std::string entryId(std::string_view entry, std::string_view letters)
{
    entry = trim(entry);
    if (entry.empty() || letters.find(entry.front()) == std::string_view::npos)
        return std::string(kNon);
    return std::string(entry.substr(1));
}

}

void U5_4_Item::declare()
{
    field("cont_layer", cont_layer);
    field("itemScrollView", itemScrollView);
    field("kindText", kindText);
    field("aboutBtnObj", aboutBtnObj);
    field("item", item);
    field("item_non", item_non);
    field("aboutSizeModalTemplate", aboutSizeModalTemplate);
    handle("OnAboutSizeBtnClicked", [this] { OnAboutSizeBtnClicked(); });
}

void U5_4_Item::show(int kind)
{
    aboutBtnObj->setActive(kind != Const::SHOP_KBN_KABEGAMI);
    // The kind is stored before setItem, which chooses the item table and the owned list by it.
    // The controller gets it as well, since the pop-ups go by select_item_kbn.
    kbn = kind;
    game().select_item_kbn = kind;
    kindText->need<Label>().setText(StrManager::getU4Str(*game().str_list, "STR_U4_ITEM_KBN_" + std::to_string(kind)));
    setItem();
    room::slideListIn(object(), kShownX, *itemScrollView);
}

void U5_4_Item::close() { room::slideListOut(object(), U5_4::kListAwayX); }

void U5_4_Item::OnAboutSizeBtnClicked()
{
    if (!aboutSizeModalTemplate) {
        log::error("U5_4_Item: no size-help template");
        return;
    }
    instantiate(*aboutSizeModalTemplate, *game().pop_up_layer);
}

void U5_4_Item::setItem()
{
    for (ObjectPtr const& child : cont_layer->children())
        destroy(*child);
    GameController& gc = game();
    SaveData& save = *gc.save_data;
    StrList const* list = StrManager::getItemList(*gc.str_list, gc.select_char_no, kbn);
    StringList* owned = save.roomList(kbn);
    // Without an item table or an owned list, the layer stays empty and the editor's bases are not
    // touched.
    if (!list || !owned)
        return;
    std::vector<StrItem const*> const released = room::releasedRows(*list);
    auto isOwned = [owned](std::string_view id) { return std::find(owned->begin(), owned->end(), id) != owned->end(); };

    bool added = false;
    for (StrItem const* row : released)
        if (trim(row->PARA2) == "0" && !isOwned(trim(row->ID)))
            added = save.addShopItem(0, kbn, trim(row->ID), false) >= 0 || added;
    if (added)
        save.saveAll();

    Object& content = *cont_layer;
    auto addTile = [&](StrItem const& row, bool bought, bool set) {
        Object& tile = instantiate(*item, content);
        // The trimmed ID as the tile's name is what checkItem and tile() look for.
        tile.setName(std::string(trim(row.ID)));
        auto& one = tile.need<U5_3_Item_One>();
        one.init2(row, bought, set);
        // Whether there is a picture is known after init2, so the tile is made first and removed
        // again if it has none.
        if (!one.hasPicture())
            destroy(tile);
    };
    room::listOwnedFirst(released, *owned, addTile);
    if (kbn == Const::SHOP_KBN_INTERIOR || kbn == Const::SHOP_KBN_PET)
        checkItem(kbn == Const::SHOP_KBN_INTERIOR);
}

void U5_4_Item::checkItem(bool interior)
{
    U5_4& editor = U5_4::current();
    std::string const large(trim(editor.getHuku(Col::ITEM_L)));
    std::string const slots = editor.getHuku(Col::ITEM_SLOTS);
    std::vector<std::string> placed;
    std::string const large_id = entryId(large, "PI");
    // The large item counts if its letter fits the list shown: "I4" marks tile "4" among the
    // interiors but nothing among the pets, where another item may have the same number.
    if (!large.empty() && large.front() == (interior ? 'I' : 'P'))
        placed.push_back(large_id);
    // Slots 0 to 2 hold pets, 3 to 5 interiors. With "T7" in slot 3 and the other two empty, this
    // adds "7", "non" and "non".
    for (int n = interior ? 3 : 0, end = n + 3; n < end; ++n)
        placed.push_back(entryId(Util::getAccessoriesStr(n, slots), "PT"));
    for (ObjectPtr const& child : cont_layer->children())
        if (auto* one = child->get<U5_3_Item_One>(); one && !child->destroyed())
            one->mark(std::find(placed.begin(), placed.end(), child->name()) != placed.end());
    editor.mae_pet = editor.mae_pet2 = slots;
    editor.mae_inte = large;
}

Object* U5_4_Item::tile(std::string_view id) const { return room::tileNamed(*cont_layer, id); }

void U5_AboutSize::declare() { handle("close", [this] { close(); }); }

void U5_AboutSize::start() { fadeInThenTakeTaps(*this); }

void U5_AboutSize::close() { closeDialog(*this); }

}
