/*
 * Records the items, side stories and releases the player owns, and answers whether something is
 * owned. Items fill slots of existing lists: room kinds use a list shared by all characters, other
 * kinds the row for that kind in one character's grid. A side story is a "1" at its number in the
 * pair's list. The purchase checks read these same lists, so a mark shows at once. Among these
 * methods only addSubStory saves; after the others, the change stays in memory until saveAll runs.
 */
#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "data/SaveData.h"
#include "data/SaveText.h"
#include "platform/base/Log.h"

#include <algorithm>

namespace qm {
namespace {

// Guards the row index in addShopItem, which uses kind without another bound check.
bool isCharacterKind(int kind) { return (kind >= Const::SHOP_KBN_OUTER && kind <= Const::SHOP_KBN_FACE) || kind == Const::SHOP_KBN_SETUP; }

// Slots fill from the front and are never emptied: the text already present answers its own
// slot, otherwise the first free slot takes it.
int recordInSlots(StringList& slots, const std::string& text)
{
    // One pass is enough because there are no gaps before a used slot: with {"a", "", ""}, "b"
    // takes slot 1 and a second "a" answers slot 0.
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        if (slots[slot] == text)
            return static_cast<int>(slot);
        if (slots[slot].empty()) {
            slots[slot] = text;
            return static_cast<int>(slot);
        }
    }
    // Every slot holds some other text; the list is not enlarged.
    return -1;
}

// Only the stored cell is trimmed, so id must come without surrounding blanks to match.
bool holdsTrimmed(const StringList& slots, std::string_view id)
{
    return std::any_of(slots.begin(), slots.end(), [id](const std::string& cell) { return trim(cell) == id; });
}

// Accepts 0 to 99, so the result can index a side-story list directly: "7" gives 7, "100" gives
// nothing.
std::optional<int> subStoryNumber(std::string_view text)
{
    auto const number = parseInt(trim(text));
    if (!number || *number < 0 || *number >= SaveData::SUB_STORY_SIZE)
        return std::nullopt;
    return *number;
}

}

int SaveData::addShopItem(int character, int kind, std::string_view id, bool set)
{
    if (id.find_first_of(save_text::kSeparators) != std::string_view::npos) {
        // Stored, it would split its list and damage the record.
        log::error("addShopItem: the item id \"" + std::string(id) + "\" holds a separator and is not recorded");
        return -1;
    }
    std::string text = set ? std::string(Const::SETITEM_STR) : std::string();
    text += id;
    // Room kinds are tried first, and for them character plays no part.
    if (auto* shared = roomList(kind))
        return recordInSlots(*shared, text);
    if (!isCharacterKind(kind))
        return -1;
    auto* grid = shopGrid(character);
    if (!grid)
        return -1;
    int const slot = recordInSlots((*grid)[static_cast<size_t>(kind)], text);
    log::info("addShopItem " + text + " slot " + std::to_string(slot));
    return slot;
}

bool SaveData::markSubStory(std::string_view id)
{
    // Even an empty id yields one part, so parts[0] exists. In an id shaped like "x_y_12" the
    // first part selects the pair and the third the slot, here 12.
    auto const parts = save_text::split(id, '_');
    int pair = -1;
    for (int candidate = 1; candidate <= Const::PAIR_MAX; ++candidate)
        if (parts[0] == Const::PAIRS[static_cast<size_t>(candidate - 1)].sub_word)
            pair = candidate;
    // Without a matching sub_word, pair is still -1 and the lookup gives null.
    auto* list = subStoryList(pair);
    if (!list)
        return false;
    int const number = parts.size() > 2 ? parseInt(parts[2]).value_or(0) : 0;
    if (number < 0 || number >= SUB_STORY_SIZE) {
        log::warning("addSubStory: side-story number out of range in " + std::string(id));
        return false;
    }
    (*list)[static_cast<size_t>(number)] = "1";
    return true;
}

void SaveData::addSubStory(std::string_view id)
{
    // The result is not checked: saving and uploading follow even when the id was refused.
    markSubStory(id);
    saveAll();
    if (platform_.upload)
        platform_.upload();
}

bool SaveData::WasSubStoryPurchased(std::string_view id) const
{
    int const pair = Util::getPairFromSubStory(id);
    auto const* list = subStoryList(pair);
    if (!list)
        return false;
    std::string const prefix = Util::getStoryTop(pair, Const::STORY_KBN_SUB);
    // Once the pair's prefix is removed, what remains must parse as the slot number.
    auto const number = subStoryNumber(replaceAll(id, prefix, ""));
    return number && (*list)[static_cast<size_t>(*number)] == "1";
}

namespace {

bool ownedByCharacter(const SaveData& save, int owner, int kind, const StrItem& item)
{
    auto const* grid = save.shopGrid(owner);
    // kind comes from item data, so it is bounded before it selects a row.
    if (!grid || kind < 0 || kind >= SaveData::SHOP_KIND_ROWS)
        return false;
    return holdsTrimmed((*grid)[static_cast<size_t>(kind)], item.ID);
}

bool ownedByPlayer(const SaveData& save, int kind, const StrItem& item)
{
    auto const* list = save.roomList(kind);
    return list && holdsTrimmed(*list, item.ID);
}

}

bool SaveData::WasItemPurchased(const ItemReleaseData& entry) const
{
    // Owner -1 means the shared room lists; any other owner is looked up as a character.
    if (entry.owner_id == -1)
        return WasRoomItemPurchased(entry);
    return entry.item && ownedByCharacter(*this, entry.owner_id, entry.type, *entry.item);
}

bool SaveData::WasItemPurchased(const HitStrItem& hit) const
{
    if (hit.owner_id == -1)
        return WasRoomItemPurchased(hit);
    return ownedByCharacter(*this, hit.owner_id, Util::getItemKbnStr_2(hit.item.PARA1), hit.item);
}

bool SaveData::WasRoomItemPurchased(const ItemReleaseData& entry) const
{
    return entry.item && ownedByPlayer(*this, entry.type, *entry.item);
}

bool SaveData::WasRoomItemPurchased(const HitStrItem& hit) const
{
    return ownedByPlayer(*this, Util::getItemKbnStr_2(hit.item.PARA1), hit.item);
}

bool SaveData::checkKaihou(std::string_view, std::string_view condition) const
{
    return trim(condition).empty();
}

void SaveData::addRelease(std::string_view id)
{
    if (std::find(kaihou_item.begin(), kaihou_item.end(), id) == kaihou_item.end())
        kaihou_item.emplace_back(id);
}

}
