#pragma once

#include "content/HitStrItem.h"
#include "content/Str.h"

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Static helpers of the game. This header holds the story-id and content-row helpers; the
// point helpers live with the player record (data/UtilPoint.h) and the outfit helpers with
// the room code, each in the same namespace.
namespace Util {

// "<word>_main_" for type 1 (the pair's main-story word), "<word>_sub_" otherwise (its
// side-story word); the word is empty for a pair outside 1..4.
std::string getStoryTop(int pair, int type);
// getStoryTop followed by `cnt` in at least three digits: "library_main_007".
std::string getStoryFileName(int pair, int type, int cnt);
// First absolute chapter and number of chapters of volume `no`; 0 outside the tables.
int getStoryFirstNo(int pair, int no);
int getShoLastNo(int pair, int no);
// Length in characters of the pair's Japanese title tag; 0 for an unknown pair.
int getStoryTopCnt(int pair);
// Pair of a side-story id from its trimmed first word; -1 when the word names no pair.
int getPairFromSubStory(std::string_view id);
// The first `Sub` row with that id, wrapped in a search result.
std::optional<HitStrItem> getSerchSetStory(const Str& str, std::string_view id);
// Title of that `Sub` row in the language `gengo`; empty when no row matches.
std::string getIdToSubStoryName(const Str& str, std::string_view id, int gengo);
// The first row whose ID equals `id`, or null.
const StrItem* getIdToStrItem(const StrList& list, std::string_view id);
// Japanese kind name of an item kind; empty for 10..13 and outside 0..15.
std::string getItemKbnStr(int kind);
// Kind of a Japanese kind name; 0 for any other text ("お部屋アイテム" included).
int getItemKbnStr_2(std::string_view name);
// Mode 1: the character key ("yuzuki"); mode 2: the Japanese name; empty otherwise.
std::string getKyaraName(int no, int mode);

}

}
