#pragma once

#include "data/SaveData.h"

#include <string_view>

namespace qm::Util {

// The balance: point_free + point_buy, held at the 32-bit limits rather than wrapping.
int getPoint(const SaveData& save);
bool isPoint(const SaveData& save, int amount);
// Spends point_buy first, then point_free; negative balances count as 0. False, with nothing
// changed, when the balance is short or the amount is negative.
bool delPoint(SaveData& save, int amount);

// Side-story ownership array of the pair named by the id's first word, or null.
StringList* getIdToSubItemList(SaveData& save, std::string_view id);

}
