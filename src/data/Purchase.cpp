/*
 * Carries out a purchase as all or nothing. The price and the balance are checked first; then a
 * Snapshot is taken, the points are spent and the goods recorded. If spending or recording fails,
 * the snapshot is put back, and saveAll runs only when both have succeeded.
 */
#include "data/Purchase.h"

#include "content/TextParse.h"
#include "data/UtilPoint.h"
#include "platform/base/Log.h"

#include <optional>

namespace qm {
namespace {

// The parts of the record a purchase may change, to put back when it cannot complete.
class Snapshot {
public:
    // Copies the room list of the kind if there is one, otherwise the owner's grid, and the story
    // list when a story is named. A lookup that finds no list leaves its optional empty, and
    // restore skips it.
    Snapshot(SaveData& save, Purchase const& what) : save_(save), free_(save.point_free), buy_(save.point_buy)
    {
        if (StringList* room = save.roomList(what.kind))
            room_ = *room;
        else if (StringGrid* grid = save.shopGrid(what.owner))
            grid_ = *grid;
        story_pair_ = what.story;
        if (StringList* stories = story_pair_.empty() ? nullptr : Util::getIdToSubItemList(save, what.story))
            stories_ = *stories;
        kind_ = what.kind;
        owner_ = what.owner;
    }

    // Repeats the constructor's lookups with the same kind, owner and story, so a filled optional
    // means that the pointer is not null here either.
    void restore()
    {
        save_.point_free = free_;
        save_.point_buy = buy_;
        if (room_)
            *save_.roomList(kind_) = *room_;
        if (grid_)
            *save_.shopGrid(owner_) = *grid_;
        if (stories_)
            *Util::getIdToSubItemList(save_, story_pair_) = *stories_;
    }

private:
    SaveData& save_;
    int32_t free_;
    int32_t buy_;
    int kind_ = 0;
    int owner_ = 0;
    std::string story_pair_;
    std::optional<StringList> room_;
    std::optional<StringGrid> grid_;
    std::optional<StringList> stories_;
};

std::string const& name(Purchase const& what) { return what.id.empty() ? what.story : what.id; }

bool record(SaveData& save, Purchase const& what)
{
    if (what.id.empty())
        return save.markSubStory(what.story);
    if (what.story.empty())
        return save.addShopItem(what.owner, what.kind, what.id, false) >= 0;
    // A set makes three entries. The chain stops at the first failure, and the caller's restore
    // removes the entries already made.
    return save.addShopItem(what.owner, what.kind, what.id, true) >= 0
        && save.addShopItem(what.owner, what.kind, what.id, false) >= 0 && save.markSubStory(what.story);
}

}

PurchaseResult purchase(SaveData& save, Purchase const& what)
{
    auto const price = parseInt(trim(what.price));
    // A price of 0 is accepted; a negative one is refused like a text that does not parse.
    if (!price || *price < 0) {
        log::error("The item " + name(what) + " is not sold: its price \"" + what.price + "\" is no number of points");
        return PurchaseResult::Refused;
    }
    if (!Util::isPoint(save, *price))
        return PurchaseResult::NotEnough;
    // Must come before delPoint, the first call here that changes the record.
    Snapshot before(save, what);
    if (!Util::delPoint(save, *price) || !record(save, what)) {
        before.restore();
        log::error("The purchase of " + name(what) + (what.story.empty() || what.id.empty() ? "" : " with " + what.story)
            + " could not be recorded; nothing was spent");
        return PurchaseResult::Refused;
    }
    save.saveAll();
    return PurchaseResult::Bought;
}

}
