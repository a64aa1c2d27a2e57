// The room branch of the item tile: the decoration editor's wallpapers, interiors and pets.

#include "room/U5_3_Item_One.h"

#include "content/Const.h"
#include "content/LocalizeString.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/PopUp.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3_PopUps.h"
#include "room/U5_4.h"
#include "room/U5_4_Item.h"
#include "room/UtilKisekae.h"

#include <algorithm>
#include <cctype>

namespace qm {

using room::game;
namespace Col = Util::KisekaeColumn;

namespace {

// Upper-cases the trimmed size so that the comparisons with "S", "L" and "T" hold for either case:
// " l " becomes "L". The lambda takes unsigned char because toupper is undefined for negative
// values.
std::string sizeClass(StrItem const& row)
{
    std::string size(trim(row.PARA5));
    std::transform(size.begin(), size.end(), size.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return size;
}

// "サイズL" / "Size L", as the help on sizes names them.
std::string sizeLabel(StrItem const& row)
{
    return LocalizeString("サイズ", "Size ").GetString() + std::string(trim(row.PARA5));
}

// The text is replaced even when the label is being hidden, so a hidden label keeps no earlier
// text.
void setLabel(Object& tile, std::string text, bool shown = true)
{
    if (Object* label = tile.find("Text")) {
        label->need<Label>().setText(std::move(text));
        label->setActive(shown);
    }
}

}

void U5_3_Item_One::init2(StrItem const& row, bool isOwned, bool set)
{
    // The kind comes from the list open in the game controller, not from the row, so
    // select_item_kbn must be set before the tiles are filled.
    GameController& gc = game();
    kbn = gc.select_item_kbn;
    w_item = row;
    setAvailable = set;
    Object& self = object();
    // On an owned tile the `set` argument is overruled: the flag then says whether the item's side
    // story has been purchased, and a row naming no story gives false.
    if (isOwned) {
        std::string_view const story = trim(row.PARA3);
        setAvailable = !story.empty() && gc.save_data->WasSubStoryPurchased(story);
    }
    if (Object* set_badge = self.find("Set"))
        set_badge->setActive(false);
    std::string picture;
    std::string const image = replaceAll(row.PARA4, ".png", "");
    if (kbn == Const::SHOP_KBN_PET) {
        picture = "Novel/Item/item/pet/Shop/" + image;
        setLabel(self, sizeLabel(row));
    } else if (kbn == Const::SHOP_KBN_INTERIOR) {
        // Only small interiors take their picture from the plain folder; the other sizes use
        // "Shop/". Table interiors ("T") show no size label.
        std::string const size = sizeClass(row);
        picture = (size == "S" ? "Novel/Item/item/interior/" : "Novel/Item/item/interior/Shop/") + image;
        if (size == "T")
            setLabel(self, "", false);
        else
            setLabel(self, sizeLabel(row));
    } else if (kbn == Const::SHOP_KBN_KABEGAMI) {
        picture = "Novel/Item/bg/" + image;
        setLabel(self, gc.getGengo() == 1 ? row.ENG : row.JP);
    }
    if (Object* item_picture = self.find("Item")) {
        Image& shown = item_picture->need<Image>();
        shown.preserve_aspect = true;
        shown.setSprite(picture);
    }
    if (Object* price = self.find("UnBuy/Text"))
        price->need<Label>().setText(std::string(trim(row.PARA2)));
    mark(U5_4::current().getHuku(kbn) == trim(self.name()));
    owned = isOwned;
    updateBadges();
}

// Acts as a toggle for pets and interiors: an item already in the room is taken out, otherwise it
// is put in or its placement starts. The tile must have its row, as w_item is read unchecked.
void U5_3_Item_One::selectRoomItem()
{
    U5_4& editor = U5_4::current();
    U5_4_Item& list = editor.list();
    StrItem const& row = *w_item;
    std::string const id(trim(row.ID));
    std::string_view const kind = trim(row.PARA1);
    std::string const size = sizeClass(row);
    if (kind == Util::getItemKbnStr(Const::SHOP_KBN_KABEGAMI)) {
        // The outgoing wallpaper's id is read before setKabegami gets the new one. Tapping the
        // worn wallpaper clears its mark and sets it again, so it stays chosen.
        if (Object* worn = list.tile(editor.getHuku(Col::KABEGAMI)))
            worn->need<U5_3_Item_One>().mark(false);
        editor.setKabegami(id);
        mark(true);
        game().save_data->saveAll();
        return;
    }
    bool const pet = kind == Util::getItemKbnStr(Const::SHOP_KBN_PET);
    if (!pet && kind != Util::getItemKbnStr(Const::SHOP_KBN_INTERIOR))
        return;
    // The record tells kinds apart by a prefix: with ID 12, a pet is "P12", a large interior "I12"
    // and a table interior "T12".
    std::string entry = id;
    if (pet)
        entry = "P" + id;
    else if (size == "L")
        entry = "I" + id;
    else if (size == "T")
        entry = "T" + id;
    // Pets are searched in slots 0 to 2 and interiors in 3 to 5, up to the first match; -1 means
    // not placed.
    std::string const slots = editor.getHuku(Col::ITEM_SLOTS);
    int const first = pet ? 0 : 3;
    int placed_at = -1;
    for (int n = first; n < first + 3 && placed_at < 0; ++n)
        if (Util::getAccessoriesStr(n, slots) == entry)
            placed_at = n;
    // Removal is tested before the sizes, so tapping a placed item never starts another placement.
    if (editor.getHuku(Col::ITEM_L) == entry) {
        editor.setHuku(Col::ITEM_L, "non");
    } else if (placed_at >= 0) {
        editor.emptySlot(placed_at);
    } else if (size == "L") {
        editor.setItemL(row);
    } else if (pet && size == "S") {
        editor.setItemS(row);
        // A placement has only begun here, so the redraw, the check marks and the save below are
        // skipped.
        return;
    } else if (!pet && size == "T") {
        editor.setItemT(row);
        return;
    } else {
        return;
    }
    editor.redrawItems();
    list.checkItem(!pet);
    game().save_data->saveAll();
}

}
