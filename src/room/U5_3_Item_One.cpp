/*
 * Runs one tile of the room editors' item lists. init or initNon fills it from the item table, the
 * save data and the kind in select_item_kbn, which must be set beforehand. A tap is routed by kind
 * and ownership: an owned garment is written to the outfit record, put on the shown character and
 * saved, while an item not owned opens the purchase pop-up. The object's name is the item id, with
 * "non" for the tile that takes things off, and the check mark's own visibility is the only store
 * of the marked state.
 */
#include "room/U5_3_Item_One.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/PopUp.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "room/MainCharacter.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3.h"
#include "room/U5_3_Item.h"
#include "room/U5_3_PopUps.h"
#include "room/U5_4.h"
#include "room/U5_5.h"
#include "room/UtilKisekae.h"

namespace qm {

using room::game;
namespace Col = Util::KisekaeColumn;

namespace {

// Compared with the trimmed PARA1 of an item row, so it has to match the table's text exactly.
constexpr std::string_view kFaceKindName = "表情パーツ";

U5_3_Item& list() { return U5_3::current().itemTransform->need<U5_3_Item>(); }

void show(Object& tile, std::string_view part, bool on)
{
    // A tile without the named part is left as it is, so templates need not carry every badge.
    if (Object* child = tile.find(part))
        child->setActive(on);
}

// "non" is what the record stores for nothing worn.
bool setupWorn() { return U5_3::current().getHuku(Col::SETUP) != "non"; }

}

void U5_3_Item_One::declare()
{
    handle("selectItem", [this] { selectItem(); });
    handle("showInfo", [this] { showInfo(); });
}

void U5_3_Item_One::init(bool isOwned, bool set)
{
    GameController& gc = game();
    int const chara = gc.select_char_no;
    kbn = gc.select_item_kbn;
    std::string const id = object().name();
    StrItem const* row = StrManager::getItemStrItem(*gc.str_list, chara, kbn, id);
    // The row is copied into the tile. An empty w_item marks an id the table lacks, which
    // selectItem and showInfo check before using it.
    w_item = row ? std::optional<StrItem>(*row) : std::nullopt;
    setAvailable = set;
    Object& self = object();
    show(self, "Set", false);
    if (row) {
        std::string_view const story = trim(row->PARA3);
        // For an owned item the caller's set value is replaced: it holds only if the row names a
        // side story and that story was purchased.
        if (isOwned)
            setAvailable = !story.empty() && gc.save_data->WasSubStoryPurchased(story);
        if (Object* picture = self.find("Item"))
            picture->need<Image>().setSprite(
                "Novel/Item/" + Util::getKyaraName(chara, Const::KYARA_NAME_MINI_KOMOJI) + "/Shop/" + row->PARA4);
        if (Object* name = self.find("Text"))
            name->need<Label>().setText(StrManager::getStr(*row, 1));
        if (Object* price = self.find("UnBuy/Text"))
            price->need<Label>().setText(std::string(trim(row->PARA2)));
        // While a setup is worn the record still holds a top and bottoms, namely the character's
        // defaults. Without this test the default top's tile would be marked although the setup
        // covers it.
        bool const covered = (kbn == Const::SHOP_KBN_TOPS || kbn == Const::SHOP_KBN_BOTTOMS) && setupWorn();
        mark(!covered && U5_3::current().getHuku(kbn) == trim(id));
    } else {
        mark(false);
    }
    owned = isOwned;
    updateBadges();
}

void U5_3_Item_One::initNon()
{
    kbn = game().select_item_kbn;
    w_item.reset();
    setAvailable = false;
    owned = true;
    show(object(), "Set", false);
    // Accessories are left out because their column is a dotted list such as "non.non.non", which
    // never equals a single "non"; the list's setAcce marks this tile instead.
    mark(kbn != Const::SHOP_KBN_ACCESSORIES && U5_3::current().getHuku(kbn) == "non");
    // The nothing tile counts as owned yet shows neither badge, so updateBadges, which would turn
    // Info on, is not used.
    show(object(), "Info", false);
    show(object(), "UnBuy", false);
}

bool U5_3_Item_One::hasPicture() const
{
    Object* picture = object().find("Item");
    return picture && picture->need<Image>().hasPicture();
}

void U5_3_Item_One::updateBadges()
{
    show(object(), "Info", owned);
    show(object(), "UnBuy", !owned);
}

void U5_3_Item_One::mark(bool on) { show(object(), "Image", on); }

bool U5_3_Item_One::marked() const
{
    Object* check = object().find("Image");
    return check && check->activeSelf();
}

void U5_3_Item_One::setBuy(bool asSet)
{
    owned = true;
    // Buying the item alone ends its set offer, while a purchase as a set keeps the flag. Only the
    // tile is changed here; the item itself is not added to the save data by this method.
    if (setAvailable && !asSet) {
        show(object(), "Set", false);
        setAvailable = false;
    }
    game().save_data->saveAll();
    updateBadges();
}

bool U5_3_Item_One::roomKind() const
{
    return kbn == Const::SHOP_KBN_KABEGAMI || kbn == Const::SHOP_KBN_INTERIOR || kbn == Const::SHOP_KBN_PET;
}

void U5_3_Item_One::selectItem()
{
    // The order of these tests matters. A friend tile is handled even when it has no table row,
    // and the nothing tile must come before the w_item test because initNon leaves w_item empty.
    if (kbn == Const::SHOP_KBN_FRIEND) {
        selectFriend();
        return;
    }
    if (object().name() == "non") {
        selectNon();
        return;
    }
    if (!w_item)
        return;  // an owned id the item table no longer lists
    if (owned && roomKind()) {
        selectRoomItem();
        return;
    }
    if (owned) {
        selectOwned();
        // One save covers every branch of selectOwned, including the accessory branch that returns
        // early.
        game().save_data->saveAll();
        return;
    }
    // The pop-up template belongs to the editor on screen: the decoration editor for wallpaper,
    // interior and pet, the dress-up editor for the rest.
    ObjectPtr const& buy = roomKind() ? U5_4::current().item_pupup2 : U5_3::current().item_pupup2;
    if (auto* popup = openPopUp<U5_3_PupUpItem2>(buy, *game().pop_up_layer, "purchase pop-up"))
        popup->init(*w_item, kbn == Const::SHOP_KBN_SETUP ? 1 : 0, setAvailable);
}

void U5_3_Item_One::selectOwned()
{
    GameController& gc = game();
    Str const& str = *gc.str_list;
    int const chara = gc.select_char_no;
    // Character numbers start at 1 and the default tables at 0, so character 3 reads entry 2.
    auto const def = static_cast<size_t>(chara - 1);
    U5_3& editor = U5_3::current();
    MainCharacter& host = editor.host();
    std::string const id = object().name();
    // All marks go first and this tile's is set at the end, so a branch needs no knowledge of what
    // was worn before.
    list().unmarkAll();
    bool marked_now = true;
    // Tested ahead of the kinds, so a face part is written to the face column whatever kind the
    // list was opened for.
    if (trim(w_item->PARA1) == kFaceKindName) {
        editor.setItem(Col::FACE, id);
        Util::kigae(str, chara, Const::SHOP_KBN_FACE, id, host);
    } else if (kbn == Const::SHOP_KBN_SETUP) {
        // A setup puts the stored tops and bottoms back to the character's own.
        editor.setItem(Col::SETUP, id);
        editor.setItem(Col::TOPS, std::string(Const::DEF_TOPS[def]));
        editor.setItem(Col::BOTTOMS, std::string(Const::DEF_BOTTOMS[def]));
        Util::kigae(str, chara, Const::SHOP_KBN_TOPS, Const::DEF_TOPS[def], host);
        Util::kigae(str, chara, Const::SHOP_KBN_BOTTOMS, Const::DEF_BOTTOMS[def], host);
        Util::kigae(str, chara, Const::SHOP_KBN_SETUP, id, host);
    } else if ((kbn == Const::SHOP_KBN_TOPS || kbn == Const::SHOP_KBN_BOTTOMS) && setupWorn()) {
        // The setup comes off; the other half is the one the record holds.
        editor.setItem(Col::SETUP, "non");
        editor.setItem(kbn, id);
        // Both halves are redrawn from the record. Choosing a top while a setup is worn therefore
        // gives that top with the character's default bottoms, which were stored when the setup
        // went on.
        Util::kigae(str, chara, Const::SHOP_KBN_TOPS, editor.getHuku(Col::TOPS), host);
        Util::kigae(str, chara, Const::SHOP_KBN_BOTTOMS, editor.getHuku(Col::BOTTOMS), host);
    } else if ((kbn == Const::SHOP_KBN_OUTER || kbn == Const::SHOP_KBN_SHOES) && editor.getHuku(kbn) == id) {
        // Outerwear and shoes toggle: a tap on the worn one takes it off, moves the mark to the
        // nothing tile and leaves this tile unmarked.
        editor.setItem(kbn, "non");
        Util::kigae(str, chara, kbn, "non", host);
        if (auto* non = list().tile("non"))
            non->need<U5_3_Item_One>().mark(true);
        marked_now = false;
    } else if (kbn == Const::SHOP_KBN_ACCESSORIES) {
        std::string_view const place = trim(w_item->PARA5);
        // The place number becomes a kind above 103, so "2" gives 105. Text that is no number
        // counts as 1 and gives 104, and an empty place takes the first accessory kind.
        editor.setItem(place.empty() ? Util::KIND_ACCESS1 : 103 + parseInt(place).value_or(1), id);
        Util::kigaeAce(str, gc.save_data->kisekae, chara, host);
        // The tap may have taken the accessory off or changed others, so the marks are read back
        // from the record instead of simply marking this tile.
        list().setAcce();
        return;
    } else {
        editor.setItem(kbn, id);
        Util::kigae(str, chara, kbn, id, host);
    }
    mark(marked_now);
}

void U5_3_Item_One::selectNon()
{
    GameController& gc = game();
    U5_3& editor = U5_3::current();
    MainCharacter& host = editor.host();
    int const chara = gc.select_char_no;
    if (kbn == Const::SHOP_KBN_ACCESSORIES) {
        // Writes the whole column, emptying all three places at once, where a single accessory
        // would go through its own kind.
        editor.setItem(Col::ACCESSORIES, "non.non.non");
        Util::kigaeAce(*gc.str_list, gc.save_data->kisekae, chara, host);
        list().setAcce();
    } else {
        // The worn item's tile has to be found before the record changes, because getHuku answers
        // "non" afterwards. An item not in this list has no tile to unmark.
        if (auto* worn = list().tile(editor.getHuku(kbn)))
            worn->need<U5_3_Item_One>().mark(false);
        editor.setItem(kbn, "non");
        Util::kigae(*gc.str_list, chara, kbn, "non", host);
        mark(true);
    }
    gc.save_data->saveAll();
}

void U5_3_Item_One::showInfo()
{
    if (kbn == Const::SHOP_KBN_FRIEND) {
        // The friend pop-up receives the optional row together with the id, so it opens even when
        // the table has no row, unlike the other kinds below.
        if (auto* popup = openPopUp<U5_3_PupUpItem>(U5_5::current().item_pupup, *game().pop_up_layer, "item pop-up"))
            popup->init5(w_item, object().name(), setAvailable);
        return;
    }
    if (!w_item)
        return;
    ObjectPtr const& info = roomKind() ? U5_4::current().item_pupup : U5_3::current().item_pupup;
    if (auto* popup = openPopUp<U5_3_PupUpItem>(info, *game().pop_up_layer, "item pop-up"))
        popup->init(*w_item, kbn == Const::SHOP_KBN_SETUP ? 1 : 0, setAvailable);
}

}
