// The slots of a placement: taps on the markers, and dragging one marker's slot onto another.

#include "room/U5_4.h"

#include "room/RoomScreenParts.h"
#include "room/UtilKisekae.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace Col = Util::KisekaeColumn;

namespace {

using Slots = std::array<std::string, 6>;

// Stands in the list for a slot with nothing in it, so that the entries after it keep their
// positions.
constexpr std::string_view kNon = "non";

// Splits a slot list into its six entries, 0 to 2 for the pets and 3 to 5 for the table interiors;
// joined puts them together again.
Slots entries(std::string_view list)
{
    Slots slots;
    for (size_t n = 0; n < slots.size(); ++n)
        slots[n] = Util::getAccessoriesStr(static_cast<int>(n), list);
    return slots;
}

// Gives a list such as "P1.non.non.T7.non.non". An empty slot has to be "non" and not an empty
// string, because an empty first entry gets no separator and the rest would move up by one.
std::string joined(Slots const& slots)
{
    std::string list;
    for (std::string const& entry : slots)
        list += (list.empty() ? "" : ".") + entry;
    return list;
}

// After a drop, the slot holding the item being placed shows in the placement base what the
// item had pushed out: the first committed entry of the group that is no longer shown.
std::string baseAfterDrop(Slots const& shown, std::string const& placed, std::string const& committed, size_t first)
{
    Slots base = shown;
    Slots const before = entries(committed);
    auto const begin = shown.begin() + static_cast<std::ptrdiff_t>(first);
    auto const end = begin + 3;
    auto const at = std::find(begin, end, placed);
    if (at != end) {
        // Say "P1.P2.non" is committed and P5 was put on slot 0, then dragged to slot 1, so
        // "P2.P5.non" is shown. P1 is the entry missing, and the base becomes "P2.P1.non"; tapping
        // slot 2 next gives "P2.P1.P5". If nothing is missing, the slot becomes "non".
        std::string pushed_out(kNon);
        for (size_t n = first; n < first + 3; ++n)
            if (std::find(begin, end, before[n]) == end) {
                pushed_out = before[n];
                break;
            }
        base[static_cast<size_t>(at - shown.begin())] = pushed_out;
    }
    return joined(base);
}

// An interior slot dropped on another: the new arrangement of the three interior entries
// and what is shown of it (the middle slot excludes the outer two). Entries are indices into
// the arrangement before the drop (0..2 for slots 3..5), -1 for nothing.
struct InteriorDrop {
    // Slot numbers 3 to 5, unlike the index arrays below, which count from 0 within the group.
    int dragged;
    int target;
    std::array<int, 3> arrangement;
    std::array<int, 3> shown;
    // Instead, when entry `empty` is nothing and entry `filled` is not (-1: never).
    int empty;
    int filled;
    // Replaces both the arrangement and what is shown.
    std::array<int, 3> instead;
};

// One row for each ordered pair of different interior slots. With T1, T2, T3 in slots 3 to 5,
// dropping 5 on 3 arranges T3, T2, T1 and shows T3, non, T1. In the rows with an alternative,
// `filled` is the entry that would end up hidden in the middle and `empty` the one bound for the
// other outer slot. So with slot 3 empty, the same drop gives T3, non, T2, and T2 comes into view
// instead of a gap.
constexpr std::array<InteriorDrop, 6> kInteriorDrops{{
    {5, 3, {2, 1, 0}, {2, -1, 0}, 0, 1, {2, -1, 1}},
    {4, 3, {1, 0, 2}, {1, -1, 2}, 2, 0, {1, -1, 0}},
    {5, 4, {0, 2, 1}, {-1, 2, -1}, -1, -1, {}},
    {3, 4, {1, 0, 2}, {-1, 0, -1}, -1, -1, {}},
    {4, 5, {0, 2, 1}, {0, -1, 1}, 0, 2, {2, -1, 1}},
    {3, 5, {2, 1, 0}, {2, -1, 0}, 2, 1, {1, -1, 0}},
}};

std::string pick(Slots const& before, int index)
{
    return index < 0 ? std::string(kNon) : before[static_cast<size_t>(3 + index)];
}

}

Object& U5_4::slotImage(int slot) const { return *itemBgItemSTRoots.at(static_cast<size_t>(slot)); }

Object* U5_4::slotMarker(int slot) const
{
    Object const& markers = slot < 3 ? *itemSetRoot : *itemSet3Root;
    return markers.find(std::to_string(slot));
}

// Searches the three markers of one group, so a pet cannot be dropped on an interior slot. Where
// markers overlap, the lower slot wins.
int U5_4::zoneAt(int first, Vec2 pointer) const
{
    for (int slot = first; slot < first + 3; ++slot)
        if (Object* marker = slotMarker(slot); marker && marker->worldRect().contains(pointer))
            return slot;
    return -1;
}

// Measured from the centre of the parent's rectangle: with a frame at (100, 50) of 600 by 400, the
// pointer (500, 300) becomes (100, 50).
Vec2 U5_4::local(int slot, Vec2 pointer) const
{
    Rect const frame = slotImage(slot).parent()->worldRect();
    return {pointer.x - (frame.x + frame.w / 2), pointer.y - (frame.y + frame.h / 2)};
}

bool U5_4::countsAsTap(Vec2 pointer) const
{
    // No recorded press counts as a tap; kNoPress lies well below the -1000 tested here. Otherwise
    // a move of 6 and 3 is a tap, while 6 and 4 reaches the limit of 10 and is not.
    return start_pos.x <= -1000 || std::abs(pointer.x - start_pos.x) + std::abs(pointer.y - start_pos.y) < kTapSlop;
}

void U5_4::forgetPress()
{
    drag_no = -1;
    start_pos = {kNoPress, 0};
}

// Going through the slots in ascending order also restores their drawing order, which itemDown
// changed by bringing the pressed image to the front.
void U5_4::slotsHome(int first)
{
    for (int slot = first; slot < first + 3; ++slot) {
        Object& image = slotImage(slot);
        image.setLocalPosition(slot_home_[static_cast<size_t>(slot)]);
        image.setAsLastSibling();
    }
}

// Changes the record alone; the stage shows it after redrawItems.
void U5_4::emptySlot(int slot)
{
    Slots slots = entries(getHuku(Col::ITEM_SLOTS));
    slots.at(static_cast<size_t>(slot)) = kNon;
    setHuku(Col::ITEM_SLOTS, joined(slots));
}

void U5_4::itemDown(int slot, Vec2 pointer)
{
    Object const& mode = slot < 3 ? *itemSetRoot : *itemSet3Root;
    if (!mode.activeSelf())
        return;
    drag_no = slot;
    start_pos = pointer;
    // Keeps the distance between pointer and image, so the image does not jump to the pointer when
    // the drag starts.
    drag_sabun = local(slot, pointer) - slotImage(slot).localPosition();
    slotImage(slot).setAsLastSibling();
}

void U5_4::tapItem(int slot, Vec2 pointer)
{
    // Judged before forgetPress, which clears the start position the test needs.
    bool const counts = itemSetRoot->activeSelf() && countsAsTap(pointer);
    forgetPress();
    if (!counts)
        return;
    // Starting from the base without the item makes a second tap move it instead of doubling it.
    // With base "P1.P2.non" and item P5, slot 0 gives "P5.P2.non", then slot 2 gives "P1.P2.P5";
    // slot 2 once more restores the base.
    Slots placed = entries(mae_pet2);
    auto const n = static_cast<size_t>(slot);
    if (entries(getHuku(Col::ITEM_SLOTS))[n] != select_item_id)
        placed[n] = select_item_id;
    setHuku(Col::ITEM_SLOTS, joined(placed));
    redrawItems();
}

void U5_4::tapItemT(int slot, Vec2 pointer)
{
    bool const counts = itemSet3Root->activeSelf() && countsAsTap(pointer);
    forgetPress();
    if (!counts)
        return;
    Slots placed = entries(mae_pet2);
    auto const n = static_cast<size_t>(slot);
    bool const put = entries(getHuku(Col::ITEM_SLOTS))[n] != select_item_id;
    if (put)
        placed[n] = select_item_id;
    // Stored before the exclusion below, so a later drop can bring hidden items back. With T1 and
    // T3 in the outer slots, T5 put in the middle is shown alone, but the arrangement keeps T1,
    // T5, T3; dragging it to slot 3 then shows T5, non, T3.
    mae_pet3 = joined(placed);
    // Withdrawing the item leaves the base as it was; only an item put down pushes aside.
    if (put && slot == 4)
        placed[3] = placed[5] = kNon;
    else if (put)
        placed[4] = kNon;
    setHuku(Col::ITEM_SLOTS, joined(placed));
    redrawItems();
}

void U5_4::dragSlot(Vec2 pointer)
{
    if (drag_no >= 0 && drag_no < 6)
        slotImage(drag_no).setLocalPosition(local(drag_no, pointer) - drag_sabun);
}

void U5_4::dropSlot(Vec2 pointer)
{
    // Copied first, because forgetPress resets drag_no.
    int const dragged = drag_no;
    forgetPress();
    if (dragged < 0 || dragged >= 6)
        return;
    int const first = dragged < 3 ? 0 : 3;
    int const target = zoneAt(first, pointer);
    if (target >= 0 && target != dragged) {
        if (first == 0)
            dropPet(dragged, target);
        else
            dropInterior(dragged, target);
        redrawItems();
    }
    // Also after a successful drop: the entries have changed places, not the images, so each image
    // returns to its own slot. A drop outside the group's markers or on its own one ends here with
    // the record unchanged.
    slotsHome(first);
}

void U5_4::cancelDrag()
{
    if (drag_no >= 0 && drag_no < 6)
        slotsHome(drag_no < 3 ? 0 : 3);
    forgetPress();
}

void U5_4::dropPet(int dragged, int target)
{
    Slots shown = entries(getHuku(Col::ITEM_SLOTS));
    std::swap(shown[static_cast<size_t>(dragged)], shown[static_cast<size_t>(target)]);
    setHuku(Col::ITEM_SLOTS, joined(shown));
    // The next tap starts from this base, so it has to follow the swap; otherwise that tap would
    // undo the new order of the other pets.
    mae_pet2 = baseAfterDrop(shown, select_item_id, mae_pet, 0);
}

void U5_4::dropInterior(int dragged, int target)
{
    auto const drop = std::find_if(kInteriorDrops.begin(), kInteriorDrops.end(),
        [&](InteriorDrop const& d) { return d.dragged == dragged && d.target == target; });
    if (drop == kInteriorDrops.end())
        return;
    // Taken from the full arrangement and not from the record, where entries hidden by the middle
    // slot's exclusion are already "non".
    Slots const before = entries(mae_pet3);
    std::array<int, 3> arrangement = drop->arrangement;
    std::array<int, 3> shown_of = drop->shown;
    // The test for -1 comes first, so the rows without an alternative never use their zero-filled
    // `instead`.
    if (drop->empty >= 0 && pick(before, drop->empty) == kNon && pick(before, drop->filled) != kNon)
        arrangement = shown_of = drop->instead;
    // Both start as copies, which carries the pet entries 0 to 2 over unchanged.
    Slots arranged = before;
    Slots shown = before;
    for (size_t n = 0; n < 3; ++n) {
        arranged[3 + n] = pick(before, arrangement[n]);
        shown[3 + n] = pick(before, shown_of[n]);
    }
    mae_pet3 = joined(arranged);
    setHuku(Col::ITEM_SLOTS, joined(shown));
    mae_pet2 = baseAfterDrop(shown, select_item_id, mae_pet, 3);
}

void U5_4_Slot::declare() { field("no", no); }

namespace {
// Gives null for a marker with no editor above it; the handlers below then ignore the pointer.
U5_4* editorOf(Object& marker) { return marker.getInParent<U5_4>(); }
}

void U5_4_Slot::onPointerDown(PointerInfo const& info)
{
    if (U5_4* editor = editorOf(object()))
        editor->itemDown(no, info.position);
}

void U5_4_Slot::onTap(PointerInfo const& info)
{
    if (U5_4* editor = editorOf(object())) {
        if (no < 3)
            editor->tapItem(no, info.position);
        else
            editor->tapItemT(no, info.position);
    }
}

void U5_4_Slot::onDrag(PointerInfo const& info)
{
    if (U5_4* editor = editorOf(object()))
        editor->dragSlot(info.position);
}

void U5_4_Slot::onEndDrag(PointerInfo const& info)
{
    if (U5_4* editor = editorOf(object()))
        editor->dropSlot(info.position);
}

void U5_4_Slot::onDragCancel(PointerInfo const&)
{
    if (U5_4* editor = editorOf(object()))
        editor->cancelDrag();
}

}
