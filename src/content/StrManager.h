#pragma once

#include "content/LocalizeString.h"
#include "content/Str.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text lookups on the content asset. Wherever a lookup has no language argument it uses the
// display language at the moment of the call (displayLanguage()).
namespace qm::StrManager {

inline const LocalizeString volumeFormat{"第{0}巻", "Vol.{0}"};
inline const LocalizeString chapterFormat{"第{0}章", "Ch.{0}"};
inline const LocalizeString chapterFormat2{"{0}章", "Ch.{0}"};
inline const LocalizeString substoryFormat{"短編", "Sub Story"};

// Every "{n}" replaced by args[n]. A placeholder without an argument and any other brace are
// kept as they stand.
std::string format(std::string_view pattern, std::span<std::string_view const> args);
std::string format(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string format(std::string_view pattern, std::vector<std::string> const& args);

// `text` without its first `count` code points; empty when it has no more than that.
std::string dropCodePoints(std::string_view text, int count);

// "kashi_sub_", "tosyo_sub_", "kami_sub_" or "shitate_sub_" for pairs 1..4 (nothing for other
// pairs), then `cnt` in at least three digits: (3, 4) gives "kami_sub_004".
std::string calcSubStoryID(int pair, int cnt);

// no 1: JP or ENG; any other no: JP2 or ENG2.
std::string getStr(const StrItem& row, int no);
// Column `no` (STR_ITEM_ID 0 … STR_ITEM_PARA4 8) as it stands; empty for other numbers.
std::string getStr2(const StrItem& row, int no);
// Column 0..10 of the first row with that id; 1 and 2 give getStr(row, 1), 3 and 4 getStr(row, 2).
// Empty when no row matches or the column is outside 0..10.
std::string getPara(const StrList& list, std::string_view id, int column);
// ENG (language != 0) or JP of the first row with that id, ";" kept; empty when none.
std::string getHitStr(const StrList& list, std::string_view id, int language);
std::string getUiStr(const Str& str, std::string_view id);
std::string getU0Str(const Str& str, std::string_view id);
std::string getU4Str(const Str& str, std::string_view id);
// The `Chara` row "PAIR_NAME_" + the pair-name key (nothing appended for another pair).
std::string getPairName(const Str& str, int pair);

// Volume and chapter labels: Japanese with the numeral of KANSUJI ("第三巻"), English with digits
// ("Vol.3"). A number outside 0..10 has no Japanese numeral and is written in digits.
std::string getKanStr(int no);
std::string getShouStr(int no);
std::string getWaStr(int no);
// Digits in both languages: "3章", "Ch.3".
std::string getShouStr2(int no);

// The volume title of the first `Story` row whose ID contains getStoryTop(pair, type) and whose
// PARA1 is the volume in decimal: in Japanese without the pair's title tag (its first
// getStoryTopCnt(pair) characters; a title no longer than that gives an empty name), in
// English as it stands. Empty when no row matches.
std::string getStoryName(const Str& str, int pair, int type, int volume);
std::string getStoryJPName(const Str& str, int pair, int type, int volume);
std::string getStoryEnglishName(const Str& str, int pair, int type, int volume);
// The chapter title (JP2, ENG2 in English) of the first `Story` row whose ID contains the pair's
// main-story prefix and whose PARA1 and PARA2 are the volume and the chapter; nullopt when none.
std::optional<std::string> getChapterTitle(const Str& str, int pair, int volume, int chapter);
// Every pair title tag removed, the long tag of the first pair before its short one.
std::string changeJPStoryNameTrim(std::string_view name);
// Title of the side story calcSubStoryID(pair, number): ENG in English, JP without the pair's
// tags in Japanese; empty when no row matches.
std::string getSubStoryNameFromSubList(const Str& str, int pair, int number);

// The list to browse: kinds 7, 8, 9, 14 the shared wallpaper, interior, pet and friend lists;
// any other kind the character's own list; null for another character.
const StrList* getItemList(const Str& str, int character, int kind);
// First row of the character's list (characters -1 and 200: the interior list for kind 8, the
// pet list for kind 9) whose trimmed PARA1 is the kind's Japanese name and whose trimmed ID is
// `id`; null when none.
const StrItem* getItemStrItem(const Str& str, int character, int kind, std::string_view id);
// The same by image name: trimmed PARA4 equals `name` as given or with every ".png" removed.
// Character -1 searches the shared list of kinds 7, 8, 9 or 14.
const StrItem* getItemStrItemWithPara4(const Str& str, int character, int kind, std::string_view name);

}
