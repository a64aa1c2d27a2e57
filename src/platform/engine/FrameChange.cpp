/*
 * Compares a draw list item by item with a kept copy of the last one that differed, so a caller
 * can skip a frame that would look the same.
 */
#include "platform/engine/FrameChange.h"

#include <algorithm>

namespace qm {

namespace {

bool sameItem(DrawItem const& a, DrawItem const& b)
{
    return a.texture == b.texture && a.dst == b.dst && a.src == b.src && a.color == b.color && a.clip == b.clip;
}

}

bool FrameChange::changed(DrawList const& list)
{
    // The four-iterator std::equal also compares lengths, so an added or dropped item counts as a
    // change.
    bool const same = !first_ && list.clear == clear_ &&
        std::equal(list.items.begin(), list.items.end(), shown_.begin(), shown_.end(),
                   [](DrawItem const& item, Shown const& shown) {
                       return sameItem(item, shown.item) && (!item.texture || item.texture->version() == shown.version);
                   });
    if (same)
        return false;
    first_ = false;
    clear_ = list.clear;
    shown_.clear();
    for (DrawItem const& item : list.items)
        shown_.push_back({item, item.texture ? item.texture->version() : 0});
    return true;
}

}
