/*
 * Turns the item and wallpaper columns of an outfit record into pictures in the room. setRoom
 * reads the columns and hands them to the setters; a room entry is one letter for the kind
 * followed by an item id, which is looked up in the shared lists and leads to a picture in the pet
 * or interior folder. Each setter deals with its own bad entries, so one damaged column does not
 * stop the next. kisekaeRoom draws the people first and then calls setRoom.
 */
#include "room/UtilKisekae.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/media/Resources.h"
#include "room/MainCharacter.h"
#include "room/OutfitRecord.h"

#include <stdexcept>

namespace qm::Util {
namespace {

using kisekae::isEmptyEntry;
using kisekae::logDamage;

// The shared pet and interior lists are owner 200 in item lookups.
constexpr int SHARED_OWNER = 200;

constexpr std::string_view pet_folder = "Novel/Item/item/pet/";
constexpr std::string_view interior_folder = "Novel/Item/item/interior/";

// Returns what setSprite reports; both callers hide the image on false, because they have
// activated it beforehand.
bool load(Image& image, std::string_view folder, StrItem const& row)
{
    // A PARA4 of "x" in the pet folder gives "Novel/Item/item/pet/x-b".
    return image.setSprite(std::string(folder) + row.PARA4 + "-b");
}

void hide(Image& image) { image.object().setActive(false); }

// An entry that is neither empty nor of the letters a slot takes is not drawn: the slot is
// hidden, so that no picture of an earlier record stays in the room.
void hideUnknown(Image& image, int chara, int column, std::string_view entry)
{
    hide(image);
    logDamage(chara, column, "\"" + std::string(entry) + "\" is no room item; not drawn");
}

// A pet ("P") or interior ("T") slot of the slot list.
void fillSlot(Str const& str, int chara, std::string_view entry, Image& image, char letter, int kind,
              std::string_view folder)
{
    // Trimmed first because the letter is read at position 0 and the id from position 1; a leading
    // blank would shift both.
    entry = trim(entry);
    if (isEmptyEntry(entry)) {
        hide(image);
        return;
    }
    // front() needs a non-empty view, so the empty-entry test has to come before this one.
    if (entry.front() != letter) {
        hideUnknown(image, chara, KisekaeColumn::ITEM_SLOTS, entry);
        return;
    }
    StrItem const* row = StrManager::getItemStrItem(str, SHARED_OWNER, kind, entry.substr(1));
    if (!row) {
        hide(image);
        logDamage(chara, KisekaeColumn::ITEM_SLOTS, "no " + getItemKbnStr(kind) + " " + std::string(entry.substr(1)) + "; not drawn");
        return;
    }
    // An earlier record may have left the object inactive, so it is activated before loading. An
    // interior picture then takes its native size, while a pet keeps the size its object already
    // has.
    image.object().setActive(true);
    if (!load(image, folder, *row))
        hide(image);
    else if (kind == Const::SHOP_KBN_INTERIOR)
        image.object().setSize(image.nativeSize());
}

// The number n is both the position in the list and the end of the child's name: first = 3 with
// "ItemT/" puts entries 3, 4 and 5 into "ItemT/3", "ItemT/4" and "ItemT/5". A missing child is not
// skipped here, as require is called for all three.
void fillSlots(Str const& str, int chara, std::string_view slots, Object& holder, int first, std::string_view group,
               char letter, int kind, std::string_view folder)
{
    for (int n = first; n < first + 3; ++n)
        fillSlot(str, chara, getAccessoriesStr(n, slots), holder.require<Image>(std::string(group) + std::to_string(n)),
                 letter, kind, folder);
}

}

void setItemL(Str const& str, int chara, std::string_view entry, Object& holder)
{
    auto& image = holder.require<Image>("ItemL");
    Object& item = image.object();
    entry = trim(entry);
    if (isEmptyEntry(entry)) {
        // The sprite is cleared as well as hidden, unlike in the small slots, which are only
        // hidden.
        image.setSprite("");
        hide(image);
        return;
    }
    // The large item has its own letters: an interior is 'I' here but 'T' in the slot list, so
    // entries cannot be moved between the two columns unchanged.
    bool const pet = entry.front() == 'P';
    if (!pet && entry.front() != 'I') {
        hideUnknown(image, chara, KisekaeColumn::ITEM_L, entry);
        return;
    }
    int const kind = pet ? Const::SHOP_KBN_PET : Const::SHOP_KBN_INTERIOR;
    StrItem const* row = StrManager::getItemStrItem(str, SHARED_OWNER, kind, entry.substr(1));
    if (!row) {
        hide(image);
        logDamage(chara, KisekaeColumn::ITEM_L, "no " + getItemKbnStr(kind) + " " + std::string(entry.substr(1)) + "; not drawn");
        return;
    }
    item.setActive(true);
    if (pet) {
        // A large pet hangs from its top edge, so that tall and short animals stand on one floor.
        item.setSize({512, 1024});
        // With the pivot on the top edge at y = 427, the 1024 high box reaches down to -597. Both
        // branches set size, pivot and position, because the same object serves pets and interiors
        // and would otherwise keep the other kind's layout.
        item.rect().pivot = {0.5f, 1.0f};
        item.setLocalPosition({0, 427});
    } else {
        item.setSize({768, 768});
        item.rect().pivot = {0.5f, 0.5f};
        item.setLocalPosition({0, -305});
    }
    if (!load(image, pet ? pet_folder : interior_folder, *row))
        hide(image);
}

void setItemS(Str const& str, int chara, std::string_view slots, Object& holder)
{
    fillSlots(str, chara, slots, holder, 0, "ItemS/", 'P', Const::SHOP_KBN_PET, pet_folder);
}

void setItemT(Str const& str, int chara, std::string_view slots, Object& holder)
{
    // Checked here and not in setItemS, which reads the same list, so a wrong count is logged once
    // per room. Drawing goes on regardless.
    if (size_t const entries = kisekae::splitEntries(slots).size(); entries != 6)
        logDamage(chara, KisekaeColumn::ITEM_SLOTS,
                  "the slot list \"" + std::string(slots) + "\" has " + std::to_string(entries) + " entries instead of 6; " +
                      (entries < 6 ? "the missing ones are drawn empty" : "only the first six are drawn"));
    fillSlots(str, chara, slots, holder, 3, "ItemT/", 'T', Const::SHOP_KBN_INTERIOR, interior_folder);
}

void setKabegami(Str const& str, int chara, std::string_view id, RawImage& background)
{
    // Textures are reached through the engine of the background's object, so the object must
    // already be in the scene; otherwise this throws before the background is changed.
    Engine* engine = background.object().engine();
    if (!engine)
        throw std::logic_error("the room background \"" + background.object().path() + "\" is not in the scene");
    std::string path = "Novel/Texture/BG/";
    if (StrItem const* row = getIdToStrItem(str.ItemKabegami, id))
        path += replaceAll(row->PARA4, ".png", "");
    else if (!isEmptyEntry(id))
        logDamage(chara, KisekaeColumn::KABEGAMI, "no wallpaper " + std::string(id) + "; the room shows none");
    // Assigned even when no row was found, with the bare folder as path, so the wallpaper of an
    // earlier record is not kept.
    background.texture = engine->resources().texture(path);
}

void kisekaeRoom(Str const& str, StringGrid const& kisekae, int chara, RoomDisplay const& room)
{
    kisekaeChara(str, kisekae, chara, room.host);
    // Runs after kisekaeChara, which puts the host at its normal room offset; in the reverse order
    // that would undo the step aside for a visitor. The row is 0-based, so character 3 passes 2.
    friend_(str, kisekae, chara - 1, room.host, room.guestMain, room.guestSub);
    setRoom(str, kisekae, chara, room.items, room.background);
}

void setRoom(Str const& str, StringGrid const& kisekae, int chara, Object& items, RawImage& background)
{
    kisekae::OutfitRecord const record(kisekae, chara);
    setItemL(str, chara, record[KisekaeColumn::ITEM_L], items);
    setItemS(str, chara, record[KisekaeColumn::ITEM_SLOTS], items);
    setItemT(str, chara, record[KisekaeColumn::ITEM_SLOTS], items);
    setKabegami(str, chara, record[KisekaeColumn::KABEGAMI], background);
}

}
