/*
 * Works out which cards the shop's item list shows and where a kind's pictures and owned ids are
 * found. planShopCards touches no screen object: it takes rows, owned ids and callbacks from a
 * ShopCardSource, builds the item and set cards in one pass and inserts the tip cards in a second.
 * Cards point into the caller's row table, which must therefore outlive them and not be
 * reallocated.
 */
#include "shop/ShopCards.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "platform/base/Log.h"

#include <algorithm>

namespace qm {
namespace {

constexpr size_t kCardsPerTip = 15;

bool holds(StringList const& list, std::string_view text)
{
    // Only the stored cell is trimmed, so the caller has to pass the text without surrounding
    // blanks.
    return std::any_of(list.begin(), list.end(), [text](std::string const& cell) { return trim(cell) == text; });
}

std::string withoutPng(std::string_view name) { return replaceAll(name, ".png", ""); }

}

bool isClothingKind(int kind)
{
    return (kind >= Const::SHOP_KBN_OUTER && kind <= Const::SHOP_KBN_FACE) || kind == Const::SHOP_KBN_SETUP;
}

bool isRoomKind(int kind)
{
    return kind == Const::SHOP_KBN_KABEGAMI || kind == Const::SHOP_KBN_INTERIOR || kind == Const::SHOP_KBN_PET
        || kind == Const::SHOP_KBN_FRIEND;
}

std::string shopPicturePath(int chara, int kind, StrItem const& row)
{
    switch (kind) {
    case Const::SHOP_KBN_KABEGAMI: return "Novel/Item/bg/" + withoutPng(row.PARA4);
    case Const::SHOP_KBN_INTERIOR: return "Novel/Item/item/interior/Shop/" + withoutPng(row.PARA4);
    case Const::SHOP_KBN_PET: return "Novel/Item/item/pet/Shop/" + withoutPng(row.PARA4);
    case Const::SHOP_KBN_FRIEND: return "Novel/Item/friends/Shop/" + withoutPng(row.PARA4);
    default: break;
    }
    if (!isClothingKind(kind))
        return {};
    // Clothing pictures lie in a folder per character; the room kinds above ignore `chara`.
    return "Novel/Item/" + Util::getKyaraName(chara, 1) + "/Shop/" + withoutPng(row.PARA4);
}

StringList shopOwnedList(SaveData const& save, int chara, int kind)
{
    if (StringList const* room = save.roomList(kind))
        return *room;
    // The kind doubles as the row index of the grid, so a setup (15) needs a grid of at least 16
    // rows.
    if (StringGrid const* grid = save.shopGrid(chara); grid && isClothingKind(kind))
        return (*grid)[static_cast<size_t>(kind)];
    return {};
}

std::vector<ShopCard> planShopCards(ShopCardSource const& source)
{
    std::vector<ShopCard> cards;
    auto const fails = [&](StrItem const& row, std::string const& what) {
        // Without a hasPicture callback every row counts as lacking its picture and is left out.
        if (source.hasPicture && source.hasPicture(row))
            return false;
        log::error(what);
        return true;
    };
    if (source.rows) {
        for (StrItem const& row : *source.rows) {
            if (trim(row.PARA1) != source.label || !trim(row.PARA6).empty())
                continue;
            std::string const story(trim(row.PARA3));
            // 0 means no side story, 1 a story not owned, 2 an owned one. Without a storyOwned
            // callback a row with a story is in state 1.
            int const set_state = story.empty() ? 0 : source.storyOwned && source.storyOwned(story) ? 2 : 1;
            bool set_card = false;
            if (set_state == 1) {
                if (fails(row, (source.roomKind ? "image load error3 : " : "image load error : ") + row.ENG))
                    continue;
                // A bought set is kept in the same owned list as single items, told apart by the
                // prefix before the id. It is then the row's only card.
                bool const set_bought = holds(source.owned, std::string(Const::SETITEM_STR) + row.ID);
                cards.push_back({ShopCard::Kind::Set, &row, set_bought, ShopCard::Story::Hidden});
                if (set_bought)
                    continue;
                // From here on the last card is this row's set card, which is what makes the
                // pop_back calls below remove the right one.
                set_card = true;
            }
            if (fails(row, source.roomKind ? "image load error4" + row.ID : "image load error2 : " + row.ENG)) {
                if (set_card)
                    cards.pop_back();
                continue;
            }
            ShopCard card{ShopCard::Kind::Item, &row, false, ShopCard::Story::Hidden};
            if (set_state != 0 && !set_card)
                card.story = ShopCard::Story::Inactive;
            // Owning the item withdraws the set card just added. The story button then follows the
            // state: active for an owned story, inactive for one not owned, hidden without a
            // story.
            if (holds(source.owned, row.ID)) {
                card.bought = true;
                card.story = set_state == 2 ? ShopCard::Story::Active : set_state == 1 ? ShopCard::Story::Inactive
                                                                                      : ShopCard::Story::Hidden;
                if (set_card)
                    cards.pop_back();
            }
            cards.push_back(card);
        }
    }
    std::vector<ShopCard> shown;
    shown.reserve(cards.size() + cards.size() / kCardsPerTip + 1);
    bool tip = false;
    for (size_t i = 0; i < cards.size(); ++i) {
        shown.push_back(cards[i]);
        // Only real cards are counted: 30 cards give 32 entries with tips in places 16 and 32,
        // while 14 cards, or none, get a single tip at the end.
        if ((i + 1) % kCardsPerTip == 0) {
            shown.push_back({ShopCard::Kind::Tip});
            tip = true;
        }
    }
    if (!tip)
        shown.push_back({ShopCard::Kind::Tip});
    return shown;
}

}
