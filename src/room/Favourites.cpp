/*
 * Keeps a character's favourite outfits as rows of text cells in the save data, copying them to
 * and from the current outfit row. Character ids count from 1 and slots from 0, so lookups go
 * through one bounds check before chara - 1 becomes an index. An empty cell 0, after trimming,
 * marks a slot as free. Saving, clearing and wearing change only memory, while buying slots also
 * writes the record.
 */
#include "room/Favourites.h"

#include "content/TextParse.h"
#include "data/UtilPoint.h"
#include "platform/base/Log.h"

#include <algorithm>

namespace qm::Util {

namespace {

// Both lists must reach the id, so chara - 1 can index either one; zero and negative ids fail
// before the cast to size_t.
bool isCharacter(SaveData const& save, int chara)
{
    return chara >= 1 && static_cast<size_t>(chara) <= save.kisekae_okini.size()
        && static_cast<size_t>(chara) <= save.kisekae_okini_cnt.size();
}

StringList* slotCells(SaveData& save, int chara, int slot)
{
    return const_cast<StringList*>(okiniSlot(save, chara, slot));
}

std::string cell(StringList const& cells, size_t index)
{
    return index < cells.size() ? std::string(trim(cells[index])) : std::string();
}

}

int okiniSlotCount(SaveData const& save, int chara)
{
    if (!isCharacter(save, chara))
        return 0;
    int const slots = static_cast<int>(save.kisekae_okini[static_cast<size_t>(chara - 1)].size());
    // A negative stored count reads as 0, and 50 with 30 rows present reads as at most 30.
    return std::clamp(save.kisekae_okini_cnt[static_cast<size_t>(chara - 1)], 0, std::min(slots, SaveData::OKINI_SLOTS));
}

StringList const* okiniSlot(SaveData const& save, int chara, int slot)
{
    if (!isCharacter(save, chara) || slot < 0)
        return nullptr;
    StringGrid const& slots = save.kisekae_okini[static_cast<size_t>(chara - 1)];
    return static_cast<size_t>(slot) < slots.size() ? &slots[static_cast<size_t>(slot)] : nullptr;
}

std::string okiniPhotoNo(SaveData const& save, int chara, int slot)
{
    StringList const* cells = okiniSlot(save, chara, slot);
    return cells ? cell(*cells, kOkiniPhotoCell) : std::string();
}

std::optional<int> firstEmptyOkini(SaveData const& save, int chara)
{
    if (!isCharacter(save, chara))
        return std::nullopt;
    StringGrid const& slots = save.kisekae_okini[static_cast<size_t>(chara - 1)];
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        if (cell(slots[slot], 0).empty()) {
            // The first empty slot settles the answer, since later ones lie further out. With a
            // count of 5 and slots 0 to 4 filled, slot 5 is found and gives nullopt.
            if (static_cast<int>(slot) < okiniSlotCount(save, chara))
                return static_cast<int>(slot);
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool checkAki(SaveData const& save, int chara) { return firstEmptyOkini(save, chara).has_value(); }

bool saveOkiniInto(SaveData& save, int chara, int slot)
{
    StringList* cells = slotCells(save, chara, slot);
    if (!cells || slot >= okiniSlotCount(save, chara) || static_cast<size_t>(chara) > save.kisekae.size())
        return false;
    StringList const& outfit = save.kisekae[static_cast<size_t>(chara - 1)];
    // Starts with all cells empty, so a short outfit row leaves blanks and nothing of the slot's
    // previous contents survives.
    StringList copy(SaveData::OKINI_CELLS);
    for (size_t column = 0; column < SaveData::KISEKAE_COLUMNS && column < outfit.size(); ++column)
        copy[column] = outfit[column];
    copy[kOkiniPhotoCell] = std::to_string(save.kisekae_okini_no);
    *cells = std::move(copy);
    ++save.kisekae_okini_no;
    return true;
}

std::string clearOkini(SaveData& save, int chara, int slot)
{
    StringList* cells = slotCells(save, chara, slot);
    if (!cells || cell(*cells, 0).empty())
        return {};
    // The number must be read before the row is replaced, or it would be lost.
    std::string photo = cell(*cells, kOkiniPhotoCell);
    *cells = StringList(SaveData::OKINI_CELLS);
    return photo;
}

bool putOnOkini(SaveData& save, int chara, int slot)
{
    StringList const* cells = okiniSlot(save, chara, slot);
    if (!cells || cell(*cells, 0).empty() || static_cast<size_t>(chara) > save.kisekae.size())
        return false;
    StringList& outfit = save.kisekae[static_cast<size_t>(chara - 1)];
    outfit.resize(std::max<size_t>(outfit.size(), SaveData::KISEKAE_COLUMNS));
    // A short slot row writes empty text into the remaining columns, so the old outfit never shows
    // through.
    for (size_t column = 0; column < SaveData::KISEKAE_COLUMNS; ++column)
        outfit[column] = column < cells->size() ? (*cells)[column] : std::string();
    return true;
}

int okiniSlotPrice(int count)
{
    switch (count) {
    case 5: return 300;
    case 10: return 550;
    case 15: return 700;
    default: return 0;
    }
}

SlotPurchase buyOkiniSlots(SaveData& save, int chara, int count)
{
    int const price = okiniSlotPrice(count);
    if (price == 0 || !isCharacter(save, chara) || okiniSlotCount(save, chara) + count > kOkiniSlotsMax) {
        log::error("Favourite slots: " + std::to_string(count) + " more for character " + std::to_string(chara)
            + " are not sold");
        return SlotPurchase::Refused;
    }
    // Points are taken only after the other checks pass, so a refused purchase costs nothing.
    if (!delPoint(save, price))
        return SlotPurchase::NotEnough;
    // Adds to the clamped count, not the stored one: a stored -3 plus 5 bought slots gives 5.
    save.kisekae_okini_cnt[static_cast<size_t>(chara - 1)] = okiniSlotCount(save, chara) + count;
    save.saveAll();
    return SlotPurchase::Bought;
}

}
