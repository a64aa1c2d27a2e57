#pragma once

#include "data/SaveData.h"

#include <optional>
#include <string>

namespace qm::Util {

// Favourite outfits in the player record: per character 30 slots of 17 cells, cells 0-15 a
// copy of the outfit record, cell 16 the photo number ("" for a slot not in use). A character
// may use the first `kisekae_okini_cnt` slots: 5 at first, up to 20 by buying more.
inline constexpr int kOkiniPhotoCell = 16;
inline constexpr int kOkiniSlotsMax = 20;

// The character's usable slots, 0 for a character outside 1..8; a damaged count is held within
// the 30 slots the record has.
int okiniSlotCount(SaveData const& save, int chara);
// The slot's cells, or null outside the character's 30 slots.
StringList const* okiniSlot(SaveData const& save, int chara, int slot);
// The slot's photo number, trimmed; empty for a slot not in use.
std::string okiniPhotoNo(SaveData const& save, int chara, int slot);

// The first slot whose outfit cell is empty, when it lies below the slot count.
std::optional<int> firstEmptyOkini(SaveData const& save, int chara);
bool checkAki(SaveData const& save, int chara);

// Copies the character's outfit into the slot with the next photo number, which then moves on
// (photo numbers are never reused). False, with nothing changed, for a slot at or beyond the
// slot count. The record is not written here.
bool saveOkiniInto(SaveData& save, int chara, int slot);
// Empties the slot and returns the photo number it named ("" for a slot not in use, which is
// left as it is). The record is not written here; the photo goes once it is (U5_2).
std::string clearOkini(SaveData& save, int chara, int slot);
// Puts the slot's outfit back on (every column: clothes, wallpaper, room items, visitor). False,
// with nothing changed, for a slot not in use.
bool putOnOkini(SaveData& save, int chara, int slot);

// The three offers of more slots and their price in points; 0 for any other count.
int okiniSlotPrice(int count);
enum class SlotPurchase { Bought, NotEnough, Refused };
// Spends the price and adds the slots, then writes the record; nothing changes when the
// balance is short, or when the count has no price or would take the character past 20 slots.
SlotPurchase buyOkiniSlots(SaveData& save, int chara, int count);

}
