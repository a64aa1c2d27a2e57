/*
 * Adds up, tests and spends the two point counters of a save, and finds the side-story list that
 * an id belongs to.
 */
#include "data/UtilPoint.h"

#include "content/Const.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qm::Util {
namespace {

// Both counters are widened to 64 bits before the addition, so two large values cannot overflow
// the sum.
int64_t balance(const SaveData& save) { return int64_t{save.point_free} + int64_t{save.point_buy}; }

}

int getPoint(const SaveData& save)
{
    return static_cast<int>(std::clamp<int64_t>(
        balance(save), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool isPoint(const SaveData& save, int amount)
{
    return balance(save) >= amount;
}

bool delPoint(SaveData& save, int amount)
{
    if (save.point_buy < 0)
        save.point_buy = 0;
    if (save.point_free < 0)
        save.point_free = 0;
    if (amount < 0 || balance(save) < amount)
        return false;
    if (save.point_buy >= amount) {
        save.point_buy -= amount;
    } else {
        // With point_buy 30, point_free 50 and amount 45, point_free drops by 15 to 35. point_buy
        // is zeroed afterwards because this line still reads it.
        save.point_free -= amount - save.point_buy;
        save.point_buy = 0;
    }
    return true;
}

StringList* getIdToSubItemList(SaveData& save, std::string_view id)
{
    // Without an underscore, find gives npos and the whole id is the word.
    auto const word = id.substr(0, id.find('_'));
    for (int pair = 1; pair <= Const::PAIR_MAX; ++pair)
        if (word == Const::PAIRS[static_cast<size_t>(pair - 1)].sub_word)
            return save.subStoryList(pair);
    return nullptr;
}

}
