/*
 * Works out from the words in an item or release name which list, folder, owner and kind it
 * belongs to. getSetItemPlace picks the list and folder, and getSerchSetItem then looks for the
 * picture's row in that list; getReleaseTarget applies similar word rules but yields only an owner
 * and a kind. Screenshot names are handled separately and map straight to a file in the data
 * folder.
 */
#include "room/UtilKisekae.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "platform/services/DataFolder.h"
#include "room/OutfitRecord.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qm::Util {
namespace {

using kisekae::splitAt;

// Character numbers start at 1, which leaves 0 free for "no such key" and lets callers test the
// result directly in an if.
int charaOfKey(std::string_view key)
{
    for (size_t i = 0; i < Const::CHARACTERS.size(); ++i)
        if (Const::CHARACTERS[i].key == key)
            return static_cast<int>(i) + 1;
    return 0;
}

}

std::optional<SetItemPlace> getSetItemPlace(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    auto const parts = splitAt(name, "-");
    std::string_view const first = parts[0];
    std::optional<std::string_view> const second = parts.size() > 1 ? std::optional(parts[1]) : std::nullopt;
    if (int const chara = charaOfKey(first))
        return SetItemPlace{Const::characterItemList(chara), "Novel/Item/" + std::string(first) + "/Shop/", chara};
    if (first == "r" || first == "bg")
        return SetItemPlace{Const::roomItemList(Const::SHOP_KBN_KABEGAMI), "Novel/Item/bg/", -1};
    // Character and wallpaper names are settled by their first word alone; the rest need a second
    // one. A bare "sub" therefore has no place, and "sub-cake" goes to the interior list because
    // "cake" is tested before "sub".
    if (!second)
        return std::nullopt;
    if (*second == "pets")
        return SetItemPlace{Const::roomItemList(Const::SHOP_KBN_PET), "Novel/Item/item/pet/Shop/", -1};
    if (*second == "cake")
        return SetItemPlace{Const::roomItemList(Const::SHOP_KBN_INTERIOR), "Novel/Item/item/interior/Shop/", -1};
    if (first == "sub")
        return SetItemPlace{Const::roomItemList(Const::SHOP_KBN_FRIEND), "Novel/Item/friends/Shop/", -1};
    return std::nullopt;
}

std::optional<HitStrItem> getSerchSetItem(Str const& str, std::string_view name)
{
    auto const place = getSetItemPlace(name);
    if (!place)
        return std::nullopt;
    // The extension is removed on both sides, so "bg-1" and "bg-1.png" find the same row. The
    // first match is returned, and its path uses PARA4 as written in the row.
    std::string const wanted = replaceAll(name, ".png", "");
    for (StrItem const& row : *str.list(place->list)) {
        if (replaceAll(row.PARA4, ".png", "") != wanted)
            continue;
        HitStrItem hit;
        hit.item = row;
        hit.owner_id = place->owner_id;
        hit.pass = place->folder + row.PARA4;
        return hit;
    }
    return std::nullopt;
}

ReleaseTarget getReleaseTarget(std::string_view id)
{
    auto const parts = splitAt(id, "_-");
    std::string_view const first = parts[0];
    std::string_view const second = parts.size() > 1 ? parts[1] : std::string_view();
    ReleaseTarget target;
    // Here the first word names a pair, not a character, and owner_id carries the pair number
    // counted from 1. Returning at once keeps the later rules from reading that word as a
    // character key.
    if (second == "sub") {
        for (int pair = 1; pair <= Const::PAIR_MAX; ++pair)
            if (first == Const::PAIRS[static_cast<size_t>(pair - 1)].sub_word)
                target.owner_id = pair;
        return target;
    }
    if (int const chara = charaOfKey(first)) {
        target.owner_id = chara;
    } else if (first == "bg" || first == "r") {
        target = {-1, Const::SHOP_KBN_KABEGAMI};
    } else if (first == "sub") {
        target = {-1, Const::SHOP_KBN_FRIEND};
    }
    static constexpr std::array<std::pair<std::string_view, int>, 7> kind_words{{
        {"outer", Const::SHOP_KBN_OUTER}, {"tops", Const::SHOP_KBN_TOPS}, {"bottoms", Const::SHOP_KBN_BOTTOMS},
        {"shoes", Const::SHOP_KBN_SHOES}, {"acces", Const::SHOP_KBN_ACCESSORIES}, {"face", Const::SHOP_KBN_FACE},
        {"setup", Const::SHOP_KBN_SETUP},
    }};
    // A kind word replaces whatever type was set above, while a second word that isn't in the
    // table leaves it alone.
    for (auto const& [word, kind] : kind_words)
        if (second == word)
            target.type = kind;
    // Tested last so that it overrides the owner and type found so far. Every "item" name that
    // isn't "pets" counts as interior, even one with no second word.
    if (first == "item")
        target = {-1, second == "pets" ? Const::SHOP_KBN_PET : Const::SHOP_KBN_INTERIOR};
    return target;
}

std::optional<std::filesystem::path> GetScreenShotPath(DataFolder const& data, std::string_view name)
{
    // Only the digits 0 to 9 are accepted, so a name can't bring its own folder or extension: "12"
    // becomes "12.png", while "12.png" and an empty name give no path.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return data.file(std::string(name) + ".png");
}

}
