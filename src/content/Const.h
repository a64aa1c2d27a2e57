#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

// The same numbers as PAIR_KASHI to PAIR_SHITATE, so a cast to int gives a pair number. Counting
// starts at 1, so a zero-initialised Pair matches no enumerator.
enum class Pair : int32_t { Kashi = 1, Tosyo = 2, Kami = 3, Shitate = 4 };

// NotYet is 0, so a zero-initialised result reads as still pending.
enum class OnlineDbResult : int32_t { NotYet = 0, Completed = 1, Canceled = 2, Falted = 3, MisMatched = 4 };

// The values agree with GENGO_JP and GENGO_EN below; keep the two sets equal.
enum class LanguageType : int32_t { Japanese = 0, English = 1 };

// The game's fixed vocabulary: numbers of characters, pairs, kinds, the chapter tables and the
// keys of the player record in the preference store.
namespace Const {

inline constexpr int GENGO_JP = 0;
inline constexpr int GENGO_EN = 1;

inline constexpr int SCENARIO_NOMAL = 0;
inline constexpr int SCENARIO_LIST = 1;

// Ids run in pair order, two characters to a pair, as the pair column of CHARACTERS shows: 1 and 2
// belong to pair 1, 7 and 8 to pair 4.
inline constexpr int CHAR_ID_YUZUKI = 1;
inline constexpr int CHAR_ID_HAZUKI = 2;
inline constexpr int CHAR_ID_TOKIWA = 3;
inline constexpr int CHAR_ID_KUZUHA = 4;
inline constexpr int CHAR_ID_RAIZO = 5;
inline constexpr int CHAR_ID_MUTSUKI = 6;
inline constexpr int CHAR_ID_OSWIN = 7;
inline constexpr int CHAR_ID_KYOMA = 8;
// The upper bound characterItemList checks against. The tables spell their size as a literal 8, so
// raising this alone would let an id past the end of CHARACTERS.
inline constexpr int CHARA_CNT = 8;

inline constexpr int PAIR_KASHI = 1;
inline constexpr int PAIR_TOSHO = 2;
inline constexpr int PAIR_KAMI = 3;
inline constexpr int PAIR_SHITATE = 4;
inline constexpr int PAIR_MAX = 4;

inline constexpr int STORY_KBN_MAIN = 1;
inline constexpr int STORY_KBN_SUB = 2;

// These match the volumes with a non-zero count in each row of SHO_CNT: six, six, five and six.
inline constexpr int KASHI_MAIN_STORY_CNT = 6;
inline constexpr int TOSHO_MAIN_STORY_CNT = 6;
inline constexpr int KAMI_MAIN_STORY_CNT = 5;
inline constexpr int SHITATE_MAIN_STORY_CNT = 6;

inline constexpr int SHOP_ONE_ITEM_MAX = 50;

// Kinds aren't contiguous: they jump from 9 to 14, so they can't serve directly as indexes into a
// packed table.
inline constexpr int SHOP_KBN_OUTER = 0;
inline constexpr int SHOP_KBN_TOPS = 1;
inline constexpr int SHOP_KBN_BOTTOMS = 2;
inline constexpr int SHOP_KBN_SHOES = 3;
inline constexpr int SHOP_KBN_ACCESSORIES = 4;
inline constexpr int SHOP_KBN_FACE = 5;
inline constexpr int SHOP_KBN_ROOM = 6;
inline constexpr int SHOP_KBN_KABEGAMI = 7;
inline constexpr int SHOP_KBN_INTERIOR = 8;
inline constexpr int SHOP_KBN_PET = 9;
inline constexpr int SHOP_KBN_FRIEND = 14;
inline constexpr int SHOP_KBN_SETUP = 15;

inline constexpr int STR_ITEM_ID = 0;
inline constexpr int STR_ITEM_JP = 1;
inline constexpr int STR_ITEM_ENG = 2;
inline constexpr int STR_ITEM_JP2 = 3;
inline constexpr int STR_ITEM_ENG2 = 4;
inline constexpr int STR_ITEM_PARA1 = 5;
inline constexpr int STR_ITEM_PARA2 = 6;
inline constexpr int STR_ITEM_PARA3 = 7;
inline constexpr int STR_ITEM_PARA4 = 8;

// Same values as STR_ITEM_JP and STR_ITEM_ENG, so the number alone doesn't tell which name was
// meant.
inline constexpr int STR_ITEM_1 = 1;
inline constexpr int STR_ITEM_2 = 2;

inline constexpr int KYARA_NAME_MINI_KOMOJI = 1;

inline constexpr float FADE_TIME_DEF = 0.25f;

inline constexpr std::string_view SETUP_STR = "セットアップ";
inline constexpr std::string_view SETITEM_STR = "sss_";
// Path of the server clock below the configured web host; the host itself is a setting.
inline constexpr std::string_view SERVER_TIME_URL = "/util/localtime.php";

inline constexpr std::string_view SAVE_USER_ID = "user_id";
inline constexpr std::string_view SAVE_MAIL = "mail";
inline constexpr std::string_view SAVE_PASS = "pass";
inline constexpr std::string_view SAVE_OS = "os";
inline constexpr std::string_view SAVE_LAST_TIME = "last_time";
inline constexpr std::string_view SAVE_GENGO = "gengo";
inline constexpr std::string_view SAVE_SCENARIO = "scenario";
inline constexpr std::string_view SAVE_POINT_FREE = "point_free";
inline constexpr std::string_view SAVE_POINT_BUY = "point_buy";
inline constexpr std::string_view SAVE_SELECT_PAIR = "select_pair";
inline constexpr std::string_view SAVE_KASHI_MAIN = "kashi_main";
inline constexpr std::string_view SAVE_TOSYO_MAIN = "tosyo_main";
inline constexpr std::string_view SAVE_KAMI_MAIN = "kami_main";
inline constexpr std::string_view SAVE_SHITATE_MAIN = "shitate_main";
inline constexpr std::string_view SAVE_KASHI_SUB = "kashi_sub";
inline constexpr std::string_view SAVE_TOSYO_SUB = "tosho_sub";
inline constexpr std::string_view SAVE_KAMI_SUB = "kami_sub";
inline constexpr std::string_view SAVE_SHITATE_SUB = "shitate_sub";
inline constexpr std::string_view SAVE_SHOP_YUZUKI = "shop_yuzuki";
inline constexpr std::string_view SAVE_SHOP_HAZUKI = "shop_hazuki";
inline constexpr std::string_view SAVE_SHOP_KUZUHA = "shop_kuzuha";
inline constexpr std::string_view SAVE_SHOP_TOKIWA = "shop_tokiwa";
inline constexpr std::string_view SAVE_SHOP_MUTSUKI = "shop_mutsuki";
inline constexpr std::string_view SAVE_SHOP_RAIZO = "shop_raizo";
inline constexpr std::string_view SAVE_SHOP_KYOMA = "shop_kyoma";
inline constexpr std::string_view SAVE_SHOP_OSWIN = "shop_oswin";
inline constexpr std::string_view SAVE_SHOP_KABEGAMI = "shop_kabegami";
inline constexpr std::string_view SAVE_SHOP_PET = "shop_pet";
inline constexpr std::string_view SAVE_SHOP_FRIEND = "shop_friend";
inline constexpr std::string_view SAVE_SHOP_INTERIOR = "shop_interior";
inline constexpr std::string_view SAVE_KISEKAE = "kisekae";
inline constexpr std::string_view SAVE_KISEKAE_OKINI_NO = "kisekae_okini_no";
inline constexpr std::string_view SAVE_KISEKAE_OKINI_CNT = "kisekae_okini_cnt";
inline constexpr std::string_view SAVE_KISEKAE_OKINI = "kisekae_okini";
inline constexpr std::string_view SAVE_ADV_SAVE = "adv_save";
inline constexpr std::string_view SAVE_ADV_OKINI = "adv_okini";
inline constexpr std::string_view SAVE_ADV_AUTO = "adv_auto";
inline constexpr std::string_view SAVE_ADV_AUTO_PAIR = "adv_auto_pair";
inline constexpr std::string_view SAVE_ADV_AUTO_KAN = "adv_auto_kan";
inline constexpr std::string_view SAVE_ADV_AUTO_SHO = "adv_auto_sho";
inline constexpr std::string_view SAVE_ADV_AUTO_KBN = "adv_auto_kbn";
inline constexpr std::string_view SAVE_ADV_AUTO_SUB = "adv_auto_sub";
inline constexpr std::string_view SAVE_ADV_AUTO_PAIR_SUB = "adv_auto_pair_sub";
inline constexpr std::string_view SAVE_ADV_AUTO_KAN_SUB = "adv_auto_kan_sub";
inline constexpr std::string_view SAVE_ADV_AUTO_SHO_SUB = "adv_auto_sho_sub";
inline constexpr std::string_view SAVE_ADV_AUTO_KBN_SUB = "adv_auto_kbn_sub";
inline constexpr std::string_view SAVE_FUKIDASHI = "fukidashi";
inline constexpr std::string_view SAVE_INIT = "init_kbn";
// The reading rewards claimed on this device (a list of claim ids) and the last day whose daily
// bonus was given (yyyymmdd). Kept on the device: neither is uploaded nor taken from a download.
inline constexpr std::string_view SAVE_REWARD_CLAIMS = "reward_claims";
inline constexpr std::string_view SAVE_REWARD_DAY = "reward_day";

// Indexed by the number itself, without subtracting one: entry 0 is zero and entry 3 is three. The
// last index is 10.
inline constexpr std::array<std::string_view, 11> KANSUJI{
    "零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

// Row = pair - 1, column = volume - 1. Pair 3 has five volumes; its sixth entry repeats the
// start of the (empty) volume after the fifth.
inline constexpr std::array<std::array<int, 6>, 4> KAN_START_NO{{
    {1, 11, 21, 31, 41, 51},
    {1, 7, 13, 19, 26, 33},
    {1, 7, 15, 23, 33, 33},
    {1, 11, 21, 31, 41, 51},
}};
// Chapters in each volume, laid out like KAN_START_NO. A volume's start plus its count gives the
// next start: in row two, 19 + 7 = 26 and 26 + 7 = 33. The exception is the sixth entry of row
// three, where the count is 0 and the start stays 33. Change both tables together.
inline constexpr std::array<std::array<int, 6>, 4> SHO_CNT{{
    {10, 10, 10, 10, 10, 10},
    {6, 6, 6, 7, 7, 8},
    {6, 8, 8, 10, 10, 0},
    {10, 10, 10, 10, 10, 10},
}};

// Row = character id - 1: x and y offset of the body image in a room, in canvas units.
inline constexpr std::array<std::array<int, 2>, 8> ROOM_CHARA_OFFSET{{
    {40, 0}, {-23, -3}, {24, 12}, {2, -11}, {-8, 12}, {3, 2}, {6, 16}, {17, 21},
}};

inline constexpr std::array<std::string_view, 8> DEF_TOPS{"201", "201", "301", "201", "201", "301", "201", "201"};
inline constexpr std::array<std::string_view, 8> DEF_BOTTOMS{"201", "201", "301", "201", "201", "301", "201", "201"};

// CHARACTERS fills this by position, and four of the five fields are string views, so reordering
// them would still compile and silently swap their meaning. The views point at literals, which
// live as long as the program.
struct CharacterInfo {
    std::string_view key;        // resource folder, face id and owned-item grid
    std::string_view name_jp;
    std::string_view upper_key;  // forms string ids of the content asset
    // Counts from 1, so the matching row is PAIRS[pair - 1]: Oswin has 4 and leads to the "tailor"
    // row.
    int pair;
    std::string_view item_list;  // the content list of its items
};

// Index = character id - 1.
inline constexpr std::array<CharacterInfo, 8> CHARACTERS{{
    {"yuzuki", "白峰 柚月", "YUZUKI", 1, "ItemYuzuki"},
    {"hazuki", "朝霧 葉月", "HAZUKI", 1, "ItemHazuki"},
    {"tokiwa", "常盤 宗一郎", "TOKIWA", 2, "ItemTokiwa"},
    {"kuzuha", "葛葉 直人", "KUZUHA", 2, "ItemKuzuha"},
    {"raizo", "鳴海 雷蔵", "RAIZO", 3, "ItemRaizo"},
    {"mutsuki", "桐生 睦月", "MUTSUKI", 3, "ItemMutsuki"},
    {"oswin", "早瀬 オズウィン", "OSWIN", 4, "ItemOswin"},
    {"kyoma", "氷室 京真", "KYOMA", 4, "ItemKyoma"},
}};

// The content list of the items of character `chara`; empty for an id outside 1..8.
constexpr std::string_view characterItemList(int chara)
{
    // Both bounds are tested before the cast; otherwise id 0 would become -1 and then a huge
    // size_t. Id 3 reads entry 2 and gives "ItemTokiwa".
    return chara >= 1 && chara <= CHARA_CNT ? CHARACTERS[static_cast<size_t>(chara - 1)].item_list : std::string_view();
}

// The content list of the items of a room kind, shared by every character; empty for another kind.
constexpr std::string_view roomItemList(int kind)
{
    // A switch copes with the gap between kinds 9 and 14. SHOP_KBN_ROOM, 6, isn't among the cases
    // and so gives an empty view, as the clothing kinds do.
    switch (kind) {
    case SHOP_KBN_KABEGAMI: return "ItemKabegami";
    case SHOP_KBN_INTERIOR: return "ItemInterior";
    case SHOP_KBN_PET: return "ItemPet";
    case SHOP_KBN_FRIEND: return "ItemFriend";
    default: return {};
    }
}

// The two words can differ for the same pair, as "library" and "tosyo" do, so one can't replace
// the other. The name key is the upper_key of one of the pair's characters, not always the first:
// pair 2 has KUZUHA, id 4.
struct PairInfo {
    std::string_view main_word;
    std::string_view sub_word;
    std::string_view name_key;
    std::string_view title_tag;
    // Counts both brackets, so four characters between them make 6. The view's size() counts
    // bytes, three for each of these characters in UTF-8, giving 18 for that tag; update this
    // number whenever the tag changes.
    int title_tag_length;  // in characters
};

// Index = pair - 1.
inline constexpr std::array<PairInfo, 4> PAIRS{{
    {"kashi", "kashi", "YUZUKI", "【菓子探偵】", 6},
    {"library", "tosyo", "KUZUHA", "【図書館探偵】", 7},
    {"god", "kami", "RAIZO", "【神様探偵】", 6},
    {"tailor", "shitate", "OSWIN", "【仕立て屋探偵】", 8},
}};

// Analytics values: "CHAR_ID_YUZUKI" … for 1..8, "PAIR_KASHI" … "PAIR_MAX" for 1..5, else "NONE".
std::string GetCharaName(int index);
std::string GetPairName(int index);

}

}
