/*
 * Makes sure that what the characters wear on a first start can be had for nothing. A fresh player
 * record is set up in memory, so no stored record is touched, and its outfit grid is read
 * character by character. Worn items, the room's wallpaper and the default tops and bottoms are
 * then looked up in the item lists, where they must have a row with price 0 and no release
 * condition.
 */
#include "Checks.h"
#include "Lookup.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "data/SaveData.h"
#include "platform/base/Log.h"
#include "platform/services/MemoryPreferenceStore.h"

namespace qm::content_check {
namespace {

constexpr char const* kSource = "first-start outfits";

// Where a first-start outfit is reported: the row it names when there is one, else the list.
void requireFree(Context& context, int owner, int kind, std::string_view id, std::string_view what)
{
    std::string const label = std::string(what) + " " + std::string(id);
    Row const* row = findItem(context, owner, kind, id);
    std::string_view const list_name = owner == -1 ? roomList(kind) : characterList(owner);
    List const& list = context.list(list_name);
    if (!row) {
        context.report(list.file, 0, std::string(kSource) + ": " + label + " has no row of kind " + std::to_string(kind));
        return;
    }
    // The price is compared as text, so an empty price or 00 is reported too.
    if (trim((*row)[PARA2]) != "0" || !trim((*row)[PARA6]).empty())
        context.report(list, *row, std::string(kSource) + ": " + label + " must be free (price 0) and released");
}

// The record's own first start: a fresh record in memory.
StringGrid firstStartOutfits()
{
    // The stores are declared before the record and so outlive it; the outfits are returned by
    // value because all three end with this function.
    MemoryPreferenceStore store;
    MemoryProtectedStore secrets;
    SaveData record(store, secrets, SavePlatform{"Other", [] { return std::string("00000000-0000-0000-0000-000000000000"); }, {}});
    log::setStderrEnabled(false);
    record.init();
    log::setStderrEnabled(true);
    return record.kisekae;
}

}

void checkDefaults(Context& context)
{
    StringGrid const outfits = firstStartOutfits();
    // Character numbers start at 1 and grid rows at 0. The second limit guards against a grid with
    // fewer rows than characters.
    for (int chara = 1; chara <= Const::CHARA_CNT && chara <= static_cast<int>(outfits.size()); ++chara) {
        auto const& row = outfits[static_cast<size_t>(chara - 1)];
        std::string const who = std::string(Const::CHARACTERS[static_cast<size_t>(chara - 1)].key);
        // The kind numbers serve twice: as columns of the outfit row and as the kind looked up in
        // the item list.
        for (int kind : {Const::SHOP_KBN_OUTER, Const::SHOP_KBN_TOPS, Const::SHOP_KBN_BOTTOMS, Const::SHOP_KBN_SHOES,
                         Const::SHOP_KBN_FACE, Const::SHOP_KBN_SETUP}) {
            std::string_view const id = trim(row[static_cast<size_t>(kind)]);
            if (id != "non")
                requireFree(context, chara, kind, id, who + " wears");
        }
        // Accessories share one cell, joined by dots: a.b gives a, then b, and non stands for
        // none.
        std::string_view accessories = row[Const::SHOP_KBN_ACCESSORIES];
        while (!accessories.empty()) {
            auto const dot = accessories.find('.');
            std::string_view const entry = accessories.substr(0, dot);
            if (entry != "non")
                requireFree(context, chara, Const::SHOP_KBN_ACCESSORIES, entry, who + " wears");
            accessories = dot == std::string_view::npos ? std::string_view() : accessories.substr(dot + 1);
        }
        std::string_view const wallpaper = trim(row[Const::SHOP_KBN_KABEGAMI]);
        if (wallpaper != "non")
            requireFree(context, -1, Const::SHOP_KBN_KABEGAMI, wallpaper, who + "'s room has the wallpaper");
        // Checked for each character whether or not the first outfit wears them.
        requireFree(context, chara, Const::SHOP_KBN_TOPS, Const::DEF_TOPS[static_cast<size_t>(chara - 1)], who + "'s default tops");
        requireFree(context, chara, Const::SHOP_KBN_BOTTOMS, Const::DEF_BOTTOMS[static_cast<size_t>(chara - 1)], who + "'s default bottoms");
    }
}

}
