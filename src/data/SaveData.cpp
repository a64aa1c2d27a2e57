/*
 * Holds the player's record in memory and moves it to and from a key-value store as text. init
 * reads the stored texts into the fields, puts defaults where a text is absent or too short, and
 * ends with saveAll, which writes the texts built by storedTexts and deviceTexts. saveAll does
 * nothing while init is still loading. Single writes go through setStringKey, which sends the
 * password to the protected store and other keys to the plain one. The password is stored together
 * with the id and mail it belongs to, so loadPassword can tell when the two stores do not match.
 */
#include "data/SaveData.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "data/SaveText.h"
#include "platform/base/Log.h"
#include "platform/services/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cassert>
#include <utility>

namespace qm {
namespace {

constexpr int CHARA_CNT = Const::CHARA_CNT;

// The item ids a character starts with; defaultKisekae spreads them over the outfit columns and
// fills in the rest.
struct DefaultOutfit {
    std::string_view outer;
    std::string_view clothes;  // tops, bottoms and shoes
    std::string_view accessories;
};

// Row = character id - 1.
constexpr std::array<DefaultOutfit, CHARA_CNT> default_outfits{{
    {"201", "201", "non.non.non"},
    {"201", "201", "non.non.non"},
    {"301", "301", "301.non.non"},
    {"201", "201", "non.non.non"},
    {"non", "201", "non.non.non"},
    {"301", "301", "301.non.non"},
    {"non", "201", "non.non.non"},
    {"non", "201", "201.non.non"},
}};

// Going past either end comes out at the other: PAIR_MAX + 1 gives 1, and 0 gives PAIR_MAX. Values
// further out land on the same two ends, so the result can index a pair table.
int wrapPair(int no)
{
    if (no > Const::PAIR_MAX)
        return 1;
    if (no < 1)
        return Const::PAIR_MAX;
    return no;
}

// The eight owned-item grids in the order they are stored.
constexpr std::array<std::pair<std::string_view, StringGrid SaveData::*>, CHARA_CNT> shop_grids{{
    {Const::SAVE_SHOP_YUZUKI, &SaveData::shop_yuzuki}, {Const::SAVE_SHOP_HAZUKI, &SaveData::shop_hazuki},
    {Const::SAVE_SHOP_KUZUHA, &SaveData::shop_kuzuha}, {Const::SAVE_SHOP_TOKIWA, &SaveData::shop_tokiwa},
    {Const::SAVE_SHOP_MUTSUKI, &SaveData::shop_mutsuki}, {Const::SAVE_SHOP_RAIZO, &SaveData::shop_raizo},
    {Const::SAVE_SHOP_KYOMA, &SaveData::shop_kyoma}, {Const::SAVE_SHOP_OSWIN, &SaveData::shop_oswin},
}};

StringGrid makeGrid(size_t rows, size_t columns) { return StringGrid(rows, StringList(columns)); }

// The parsers below answer nothing for a stored text with fewer parts than the field holds.
std::optional<StringList> readList(std::string_view text, size_t size)
{
    auto const parts = save_text::splitFixed(text, ',', size);
    if (!parts)
        return std::nullopt;
    return StringList(parts->begin(), parts->end());
}

// One short row rejects the whole grid: for 2 rows of 3 columns, "a,b,c;d,e" gives nothing, and
// the caller takes the default instead of a half-filled grid.
std::optional<StringGrid> readGrid(std::string_view text, size_t rows, size_t columns)
{
    auto const parts = save_text::splitFixed(text, ';', rows);
    if (!parts)
        return std::nullopt;
    StringGrid grid;
    grid.reserve(rows);
    for (auto row : *parts) {
        auto cells = readList(row, columns);
        if (!cells)
            return std::nullopt;
        grid.push_back(std::move(*cells));
    }
    return grid;
}

// Three levels of separators: '!' between characters, ';' between the slots of a character and ','
// between the cells of a slot. A shortage at any level rejects the whole text.
std::optional<std::vector<StringGrid>> readOkini(std::string_view text)
{
    auto const groups = save_text::splitFixed(text, '!', CHARA_CNT);
    if (!groups)
        return std::nullopt;
    std::vector<StringGrid> okini;
    okini.reserve(CHARA_CNT);
    for (auto group : *groups) {
        auto slots = readGrid(group, SaveData::OKINI_SLOTS, SaveData::OKINI_CELLS);
        if (!slots)
            return std::nullopt;
        okini.push_back(std::move(*slots));
    }
    return okini;
}

// Counts that do not parse are the default; the rest are clamped into 0 to 30.
std::optional<std::array<int32_t, CHARA_CNT>> readOkiniCounts(std::string_view text)
{
    auto const parts = save_text::splitFixed(text, ',', CHARA_CNT);
    if (!parts)
        return std::nullopt;
    std::array<int32_t, CHARA_CNT> counts{};
    // Each count stands alone: "45" becomes 30 and "-2" becomes 0, so a damaged count never
    // exceeds the slots that exist.
    for (size_t i = 0; i < counts.size(); ++i)
        counts[i] = std::clamp(parseInt((*parts)[i]).value_or(SaveData::OKINI_CNT_DEFAULT), 0, SaveData::OKINI_SLOTS);
    return counts;
}

// Cells that do not parse are -1.
template <size_t Rows, size_t Columns>
std::optional<std::array<std::array<int32_t, Columns>, Rows>> readIntGrid(std::string_view text)
{
    auto const rows = save_text::splitFixed(text, ';', Rows);
    if (!rows)
        return std::nullopt;
    std::array<std::array<int32_t, Columns>, Rows> grid{};
    for (size_t r = 0; r < Rows; ++r) {
        auto const cells = save_text::splitFixed((*rows)[r], ',', Columns);
        if (!cells)
            return std::nullopt;
        // A cell that is no number loses only itself: with three columns, "3,x,7" becomes 3, -1,
        // 7. Only a missing cell or row rejects the grid.
        for (size_t c = 0; c < Columns; ++c)
            grid[r][c] = parseInt((*cells)[c]).value_or(-1);
    }
    return grid;
}

// The flags of a record without progress: "1" in the first place, "0" in the others. `size` must
// be at least 1, as the first place is written unchecked.
StringList storyFlags(size_t size)
{
    StringList flags(size, "0");
    flags[0] = "1";
    return flags;
}

}

// The outfits of a fresh record, one row per character, and also what init falls back to when the
// stored outfits are absent or too short.
StringGrid defaultKisekae()
{
    StringGrid grid = makeGrid(CHARA_CNT, SaveData::KISEKAE_COLUMNS);
    for (int chara = 1; chara <= CHARA_CNT; ++chara) {
        auto const& outfit = default_outfits[static_cast<size_t>(chara - 1)];
        auto& row = grid[static_cast<size_t>(chara - 1)];
        // Columns not assigned below keep "non" instead of the empty text that makeGrid leaves.
        for (auto& cell : row)
            cell = "non";
        row[Const::SHOP_KBN_OUTER] = outfit.outer;
        row[Const::SHOP_KBN_TOPS] = outfit.clothes;
        row[Const::SHOP_KBN_BOTTOMS] = outfit.clothes;
        row[Const::SHOP_KBN_SHOES] = outfit.clothes;
        row[Const::SHOP_KBN_ACCESSORIES] = outfit.accessories;
        row[Const::SHOP_KBN_FACE] = std::string(Const::CHARACTERS[static_cast<size_t>(chara - 1)].key) + "-face-normal";
        row[Const::SHOP_KBN_KABEGAMI] = "119";
        row[Const::SHOP_KBN_PET] = "non.non.non.non.non.non";
    }
    return grid;
}

// Gives the lists and grids their full size, with empty cells; init puts the values in. Neither
// store is read here.
SaveData::SaveData(PreferenceStore& store, ProtectedStore& secrets, SavePlatform platform)
    : kashi_main(MAIN_STORY_SIZE), tosyo_main(MAIN_STORY_SIZE), kami_main(MAIN_STORY_SIZE), shitate_main(MAIN_STORY_SIZE),
      kashi_sub(SUB_STORY_SIZE), tosyo_sub(SUB_STORY_SIZE), kami_sub(SUB_STORY_SIZE), shitate_sub(SUB_STORY_SIZE),
      shop_yuzuki(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_hazuki(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_kuzuha(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_tokiwa(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_mutsuki(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_raizo(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_kyoma(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_oswin(makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX)),
      shop_kabegami(ROOM_LIST_SIZE), shop_pet(ROOM_LIST_SIZE), shop_friend(ROOM_LIST_SIZE), shop_interior(ROOM_LIST_SIZE),
      kisekae(makeGrid(CHARA_CNT, KISEKAE_COLUMNS)),
      kisekae_okini(CHARA_CNT, makeGrid(OKINI_SLOTS, OKINI_CELLS)),
      store_(store), secrets_(secrets), platform_(std::move(platform))
{
}

void SaveData::init()
{
    // Cleared first, so that a saveAll during loading cannot write half-loaded fields over the
    // stored record. It is set again only when every field has been handled.
    initialized = false;
    damaged_keys_.clear();

    auto stored = [this](std::string_view key) { return store_.get(key); };
    // Nothing for an absent key and for a text that is no number alike, so one value_or covers
    // both. Such a damaged number is not kept aside the way a short list is.
    auto storedInt = [this](std::string_view key) -> std::optional<int32_t> {
        auto const text = store_.get(key);
        return text ? parseInt(*text) : std::nullopt;
    };
    auto storedText = [this](std::string_view key) { return store_.get(key).value_or(std::string()); };

    // An id made here stays in memory: it is not among the texts saveAll writes, and setAccount is
    // what stores it.
    if (auto id = stored(Const::SAVE_USER_ID))
        user_id = std::move(*id);
    else
        user_id = getUserId();
    mail = storedText(Const::SAVE_MAIL);
    // Needs mail and user_id loaded: the mail is compared with the one in the protected value and
    // bound to the password when it is written again.
    loadPassword();
    os = stored(Const::SAVE_OS).value_or(platform_.os);
    last_time = stored(Const::SAVE_LAST_TIME).value_or(std::string(LAST_TIME_DEFAULT));

    gengo = storedInt(Const::SAVE_GENGO).value_or(platform_.first_gengo);
    scenario_type = storedInt(Const::SAVE_SCENARIO).value_or(0);
    point_free = storedInt(Const::SAVE_POINT_FREE).value_or(0);
    point_buy = storedInt(Const::SAVE_POINT_BUY).value_or(0);
    // Screens index their pair tables with it, so a damaged value is wrapped as setSelectPair does.
    select_pair = wrapPair(storedInt(Const::SAVE_SELECT_PAIR).value_or(1));

    // A stored value with fewer parts than its field is kept aside and the field alone takes
    // its default; an absent key gives the default too.
    auto load = [this](std::string_view key, auto read, auto fallback) {
        if (auto const text = store_.get(key)) {
            if (auto value = read(*text))
                return std::move(*value);
            // Without this copy the damaged text would be lost, since the saveAll at the end of
            // init writes the default under the same key.
            keepAside(key, *text);
        }
        return fallback();
    };
    // These two fix the expected size and return a reader that takes only the text, the form in
    // which load calls it.
    auto list = [](size_t size) { return [size](std::string_view text) { return readList(text, size); }; };
    auto grid = [](size_t rows, size_t columns) {
        return [rows, columns](std::string_view text) { return readGrid(text, rows, columns); };
    };

    struct Keyed {
        std::string_view key;
        StringList& list;
    };
    // The first key speaks for its group: when it is absent, the other lists are not read and all
    // take fresh flags. When it is present, each list is loaded alone, and one that is missing or
    // short takes fresh flags without touching its neighbours. The entries hold references, so
    // assigning to `field` changes the record itself.
    auto loadGated = [&](std::initializer_list<Keyed> lists, size_t size) {
        bool const present = store_.has(lists.begin()->key);
        for (auto const& [key, field] : lists)
            field = present ? load(key, list(size), [size] { return storyFlags(size); }) : storyFlags(size);
    };
    loadGated({{Const::SAVE_KASHI_MAIN, kashi_main}, {Const::SAVE_TOSYO_MAIN, tosyo_main},
                  {Const::SAVE_KAMI_MAIN, kami_main}, {Const::SAVE_SHITATE_MAIN, shitate_main}},
        MAIN_STORY_SIZE);
    loadGated({{Const::SAVE_KASHI_SUB, kashi_sub}, {Const::SAVE_TOSYO_SUB, tosyo_sub},
                  {Const::SAVE_KAMI_SUB, kami_sub}, {Const::SAVE_SHITATE_SUB, shitate_sub}},
        SUB_STORY_SIZE);

    auto const emptyShop = [] { return makeGrid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX); };
    // The same rule for the eight grids: without this first key all of them start empty, whatever
    // the other keys hold.
    bool const shops_present = store_.has(Const::SAVE_SHOP_YUZUKI);
    for (auto const& [key, field] : shop_grids)
        this->*field = shops_present ? load(key, grid(SHOP_KIND_ROWS, Const::SHOP_ONE_ITEM_MAX), emptyShop) : emptyShop();
    // The room lists have no such gate; each key is judged alone.
    for (auto const& [key, field] : std::initializer_list<Keyed>{{Const::SAVE_SHOP_KABEGAMI, shop_kabegami},
             {Const::SAVE_SHOP_PET, shop_pet}, {Const::SAVE_SHOP_FRIEND, shop_friend},
             {Const::SAVE_SHOP_INTERIOR, shop_interior}})
        field = load(key, list(ROOM_LIST_SIZE), [] { return StringList(ROOM_LIST_SIZE); });

    kisekae = load(Const::SAVE_KISEKAE, grid(CHARA_CNT, KISEKAE_COLUMNS), defaultKisekae);

    kisekae_okini_no = storedInt(Const::SAVE_KISEKAE_OKINI_NO).value_or(1);
    kisekae_okini_cnt = load(Const::SAVE_KISEKAE_OKINI_CNT, readOkiniCounts, [] {
        std::array<int32_t, CHARA_CNT> counts;
        counts.fill(OKINI_CNT_DEFAULT);
        return counts;
    });
    kisekae_okini = load(Const::SAVE_KISEKAE_OKINI, readOkini,
        [] { return std::vector<StringGrid>(CHARA_CNT, makeGrid(OKINI_SLOTS, OKINI_CELLS)); });

    // An unused row ends in 0, not -1. A damaged cell of a stored row becomes -1 in any column,
    // the fifth included.
    adv_save = load(Const::SAVE_ADV_SAVE, readIntGrid<ADV_SAVE_ROWS, 5>, [] {
        std::array<std::array<int32_t, 5>, ADV_SAVE_ROWS> rows;
        rows.fill({-1, -1, -1, -1, 0});
        return rows;
    });
    adv_okini = load(Const::SAVE_ADV_OKINI, readIntGrid<ADV_OKINI_ROWS, 3>, [] {
        std::array<std::array<int32_t, 3>, ADV_OKINI_ROWS> rows;
        rows.fill({-1, -1, -1});
        return rows;
    });

    // Positions are read only when the flag is stored as 1. Otherwise, and for a position that is
    // absent or no number, the field keeps the value it had before the call, which matters when
    // init runs a second time.
    auto loadAutosave = [&](std::string_view flag_key, bool& flag,
                            std::initializer_list<std::pair<std::string_view, int32_t&>> positions) {
        flag = storedInt(flag_key) == 1;
        if (!flag)
            return;
        for (auto const& [key, field] : positions)
            if (auto const value = storedInt(key))
                field = *value;
    };
    loadAutosave(Const::SAVE_ADV_AUTO, adv_auto,
        {{Const::SAVE_ADV_AUTO_PAIR, adv_auto_pair}, {Const::SAVE_ADV_AUTO_KAN, adv_auto_kan},
            {Const::SAVE_ADV_AUTO_SHO, adv_auto_sho}, {Const::SAVE_ADV_AUTO_KBN, adv_auto_kbn}});
    loadAutosave(Const::SAVE_ADV_AUTO_SUB, adv_auto_sub,
        {{Const::SAVE_ADV_AUTO_PAIR_SUB, adv_auto_pair_sub}, {Const::SAVE_ADV_AUTO_KAN_SUB, adv_auto_kan_sub},
            {Const::SAVE_ADV_AUTO_SHO_SUB, adv_auto_sho_sub}, {Const::SAVE_ADV_AUTO_KBN_SUB, adv_auto_kbn_sub}});

    // Without a readable number the setting is on; a stored number other than 1 turns it off.
    auto const balloon = storedInt(Const::SAVE_FUKIDASHI);
    fukidashi = balloon ? *balloon == 1 : true;
    init_kbn = storedInt(Const::SAVE_INIT).value_or(0);
    reward_claims.clear();
    // The views point into the text, which must outlive the loop.
    std::string const claims = storedText(Const::SAVE_REWARD_CLAIMS);
    // This list has no fixed length, so there is no damaged case. Empty parts are skipped because
    // an empty text or a trailing comma would otherwise add an empty claim.
    for (auto claim : save_text::split(claims, ','))
        if (!claim.empty())
            reward_claims.emplace_back(claim);
    reward_day = storedInt(Const::SAVE_REWARD_DAY).value_or(0);

    // Must come before saveAll, which returns at once without it. Saving straight away puts the
    // defaults and corrected values chosen above into the store.
    initialized = true;
    saveAll();
}

// Rewrites every text on each call. A key that fails is logged in setStringKey and the remaining
// keys are still written.
void SaveData::saveAll()
{
    if (!initialized)
        return;
    log::info("保存開始");
    for (auto const& [key, text] : storedTexts())
        setStringKey(key, text);
    for (auto const& [key, text] : deviceTexts())
        setStringKey(key, text);
    log::info("保存終了");
}

// Writes the fields in the form init reads back, so a separator or cell order changed here must
// change in the readers too. user_id and init_kbn are loaded by init but are not among these
// texts.
std::vector<SaveData::KeyText> SaveData::storedTexts() const
{
    std::vector<KeyText> texts;
    // One place for each entry added below: 38 single ones and the 8 shop grids.
    texts.reserve(46);
    auto const add = [&texts](std::string_view key, std::string text) { texts.push_back({key, std::move(text)}); };
    auto const number = [](int32_t value) { return std::to_string(value); };
    auto const list = [](const StringList& values) {
        std::string text;
        save_text::appendList(text, values);
        return text;
    };
    auto const grid = [](const StringGrid& rows) {
        std::string text;
        save_text::appendGrid(text, rows);
        return text;
    };
    // Every row is closed with ';', the last one too, so readIntGrid has to accept a text that
    // ends in a separator.
    auto const intGrid = [](const auto& rows) {
        std::string text;
        for (auto const& row : rows) {
            save_text::appendIntList(text, row);
            text += ';';
        }
        return text;
    };

    add(Const::SAVE_MAIL, mail);
    add(Const::SAVE_PASS, pass);
    add(Const::SAVE_OS, os);
    add(Const::SAVE_LAST_TIME, last_time);
    add(Const::SAVE_GENGO, number(gengo));
    add(Const::SAVE_SCENARIO, number(scenario_type));
    add(Const::SAVE_POINT_FREE, number(point_free));
    add(Const::SAVE_POINT_BUY, number(point_buy));
    add(Const::SAVE_SELECT_PAIR, number(select_pair));
    add(Const::SAVE_KASHI_MAIN, list(kashi_main));
    add(Const::SAVE_TOSYO_MAIN, list(tosyo_main));
    add(Const::SAVE_KAMI_MAIN, list(kami_main));
    add(Const::SAVE_SHITATE_MAIN, list(shitate_main));
    add(Const::SAVE_KASHI_SUB, list(kashi_sub));
    add(Const::SAVE_TOSYO_SUB, list(tosyo_sub));
    add(Const::SAVE_KAMI_SUB, list(kami_sub));
    add(Const::SAVE_SHITATE_SUB, list(shitate_sub));
    // init goes through the same table, so a key and its grid cannot drift apart between loading
    // and saving.
    for (auto const& [key, rows] : shop_grids)
        add(key, grid(this->*rows));
    add(Const::SAVE_SHOP_KABEGAMI, list(shop_kabegami));
    add(Const::SAVE_SHOP_PET, list(shop_pet));
    add(Const::SAVE_SHOP_FRIEND, list(shop_friend));
    add(Const::SAVE_SHOP_INTERIOR, list(shop_interior));
    add(Const::SAVE_KISEKAE, grid(kisekae));
    add(Const::SAVE_KISEKAE_OKINI_NO, number(kisekae_okini_no));
    {
        std::string text;
        save_text::appendIntList(text, kisekae_okini_cnt);
        add(Const::SAVE_KISEKAE_OKINI_CNT, std::move(text));
    }
    {
        // '!' closes each character's slots, matching the outermost split in readOkini.
        std::string text;
        for (auto const& slots : kisekae_okini) {
            save_text::appendGrid(text, slots);
            text += '!';
        }
        add(Const::SAVE_KISEKAE_OKINI, std::move(text));
    }
    add(Const::SAVE_ADV_SAVE, intGrid(adv_save));
    add(Const::SAVE_ADV_OKINI, intGrid(adv_okini));
    add(Const::SAVE_ADV_AUTO, save_text::boolText(adv_auto));
    add(Const::SAVE_ADV_AUTO_PAIR, number(adv_auto_pair));
    add(Const::SAVE_ADV_AUTO_KAN, number(adv_auto_kan));
    add(Const::SAVE_ADV_AUTO_SHO, number(adv_auto_sho));
    add(Const::SAVE_ADV_AUTO_KBN, number(adv_auto_kbn));
    add(Const::SAVE_ADV_AUTO_SUB, save_text::boolText(adv_auto_sub));
    add(Const::SAVE_ADV_AUTO_PAIR_SUB, number(adv_auto_pair_sub));
    add(Const::SAVE_ADV_AUTO_KAN_SUB, number(adv_auto_kan_sub));
    add(Const::SAVE_ADV_AUTO_SHO_SUB, number(adv_auto_sho_sub));
    add(Const::SAVE_ADV_AUTO_KBN_SUB, number(adv_auto_kbn_sub));
    add(Const::SAVE_FUKIDASHI, save_text::boolText(fukidashi));
    return texts;
}

// The reading rewards, kept apart from storedTexts. saveAll writes them in the same pass as
// point_free, so claims and points are saved together.
std::vector<SaveData::KeyText> SaveData::deviceTexts() const
{
    std::string claims;
    save_text::appendList(claims, reward_claims);
    return {{Const::SAVE_REWARD_CLAIMS, std::move(claims)}, {Const::SAVE_REWARD_DAY, std::to_string(reward_day)}};
}

void SaveData::keepAside(std::string_view key, std::string_view text)
{
    // An earlier damaged text of the same key is kept too.
    std::string aside = std::string(key) + ".damaged";
    // Stops at the first name that is free or already holds this very text, so meeting the same
    // damage again makes no further copy. When ".damaged" and ".damaged-2" hold other texts, this
    // one goes to ".damaged-3".
    for (int n = 2; store_.has(aside) && store_.get(aside) != text; ++n)
        aside = std::string(key) + ".damaged-" + std::to_string(n);
    setStringKey(aside, text);
    damaged_keys_.emplace_back(key);
    log::warning("Save data: the stored " + std::string(key) + " has fewer parts than the record holds; it starts "
        "from its default and the stored text is kept under " + aside);
}

bool SaveData::isKey(std::string_view key) const
{
    // The password usually lies in the protected store, so that store answers when the plain one
    // has no copy.
    if (key == Const::SAVE_PASS && !store_.has(key))
        return secrets_.get(key).has_value();
    return store_.has(key);
}

std::string SaveData::getStringKey(std::string_view key) const
{
    // Answered from memory: the protected value also holds the id and the mail, so it is not the
    // bare password.
    if (key == Const::SAVE_PASS && !store_.has(key))
        return pass;
    return store_.get(key).value_or(std::string());
}

// A standard exception ends here as a log line, so one failing key does not stop saveAll. The
// caller is not told; the field in memory keeps its new value although the store may hold the old
// one.
void SaveData::setStringKey(std::string_view key, std::string_view value)
{
    try {
        if (key == Const::SAVE_PASS)
            writePassword(value);
        else
            store_.set(key, value);
    } catch (const std::exception& e) {
        std::string line = "Save data: writing ";
        line += key;
        line += " failed: ";
        line += e.what();
        log::error(line);
    }
}

std::string SaveData::getUserId() const
{
    assert(platform_.new_uuid);
    auto id = platform_.new_uuid();
    // A UUID in its usual form keeps its first three groups, 8 + 1 + 4 + 1 + 4 = 18 characters.
    // The min leaves a shorter text alone, which a plain resize(18) would pad with null
    // characters.
    id.resize(std::min<size_t>(id.size(), 18));
    return id;
}

// A caller may pass the current pair plus or minus one without checking the ends. Only this one
// key is written, and at once.
void SaveData::setSelectPair(int no)
{
    no = wrapPair(no);
    select_pair = no;
    setStringKey(Const::SAVE_SELECT_PAIR, std::to_string(no));
}

void SaveData::setFukidashi(bool flag)
{
    fukidashi = flag;
    setStringKey(Const::SAVE_FUKIDASHI, save_text::boolText(flag));
}

namespace {

// The protected store holds the password with the account it belongs to, so that a start finds
// out when the record and the password were cut apart (a kill between the two files).
std::string boundSecret(std::string_view id, std::string_view mail, std::string_view pass)
{
    // The empty secret tells writePassword to erase the protected value instead of storing an
    // account without a password.
    if (pass.empty())
        return {};
    // JSON quoting keeps the three parts distinct even when a password contains quotes or commas.
    return nlohmann::json{{"user_id", id}, {"mail", mail}, {"pass", pass}}.dump();
}

struct Bound {
    std::string user_id, mail, pass;
};

// The account and password of a protected value; nothing for a password kept alone (older
// versions).
std::optional<Bound> readBound(std::string const& secret)
{
    // The last argument turns parse exceptions off; a text that is not JSON then gives a value
    // that is no object. The checks on size and types are needed because a password kept alone can
    // itself be valid JSON, such as 1234, and must not be mistaken for a bound one.
    nlohmann::json const value = nlohmann::json::parse(secret, nullptr, false);
    if (!value.is_object() || value.size() != 3)
        return std::nullopt;
    for (char const* key : {"user_id", "mail", "pass"})
        if (!value.contains(key) || !value[key].is_string())
            return std::nullopt;
    return Bound{value["user_id"], value["mail"], value["pass"]};
}

}

// Handles three states: a plain copy in the record, a protected value without an account, and a
// value bound to one. In each, stored_secret_ is filled before writePassword runs, which compares
// against it to see whether a write is needed.
void SaveData::loadPassword()
{
    if (auto plain = store_.get(Const::SAVE_PASS)) {
        // Left by an older version in the clear: move it into the protected store once.
        pass = std::move(*plain);
        stored_secret_ = secrets_.get(Const::SAVE_PASS).value_or(std::string());
        writePassword(pass);
        // The plain copy is gone only if the protected write succeeded, and the flush then brings
        // its removal to disk at once. If the write failed, the copy stays and the next save tries
        // again.
        if (!store_.has(Const::SAVE_PASS))
            store_.flush();
        return;
    }
    stored_secret_ = secrets_.get(Const::SAVE_PASS).value_or(std::string());
    auto const bound = readBound(stored_secret_);
    if (!bound) {
        // A password kept alone by an older version belongs to the record it was kept with.
        pass = stored_secret_;
        // Replaces the bare text with the bound form. With no password at all both sides are
        // empty, and the call returns without writing.
        writePassword(pass);
        return;
    }
    // Compared with the stored id and not with user_id, which is newly made while none is stored.
    // Such a record is bound to an empty id, and empty matches empty at the next start.
    if (bound->user_id != store_.get(Const::SAVE_USER_ID).value_or(std::string()) || bound->mail != mail) {
        log::error("Save data: the transfer password on this device belongs to another account than the record "
                   "(a transfer or a registration was cut off); the record's account " + user_id
            + " is kept, and its mail and password must be registered again");
        // With pass empty, writePassword erases the other account's value, so the next start does
        // not meet the same mismatch.
        pass.clear();
        writePassword(pass);
        return;
    }
    pass = bound->pass;
}

void SaveData::setAccount(std::string_view id, std::string_view new_mail, std::string_view new_pass)
{
    user_id = id;
    mail = new_mail;
    pass = new_pass;
    // The id has to be in the store before the password is written, because writePassword reads it
    // back from there to bind the two.
    setStringKey(Const::SAVE_USER_ID, id);
    setStringKey(Const::SAVE_MAIL, new_mail);
    // Brings the new id and mail to disk before the protected store changes. If the program stops
    // in between, the old password is still bound to the old account, and loadPassword drops it. A
    // failed flush is only logged; the password is written all the same.
    if (!store_.flush())
        log::error("Save data: the account could not be written to disk");
    setStringKey(Const::SAVE_PASS, new_pass);
}

void SaveData::writePassword(std::string_view value)
{
    bool const plain_copy = store_.has(Const::SAVE_PASS);
    // The id as stored: a record not yet registered has none, and makes a new one at every start.
    std::string const secret = boundSecret(store_.get(Const::SAVE_USER_ID).value_or(std::string()), mail, value);
    // saveAll passes the password every time, so an unchanged one ends here without a write to the
    // protected store. A plain copy still present forces the write, as it is removed only further
    // down.
    if (secret == stored_secret_ && !plain_copy)
        return;
    bool written = false;
    if (secret.empty()) {
        secrets_.erase(Const::SAVE_PASS);
        // Reading the key back shows whether the value is really gone.
        written = !secrets_.get(Const::SAVE_PASS).has_value();
    } else {
        written = secrets_.set(Const::SAVE_PASS, secret);
    }
    if (!written) {
        log::error("Save data: the password could not be written to the protected store");
        // Leaves stored_secret_ and a plain copy as they were, so the next save sees a difference
        // and tries again.
        return;
    }
    stored_secret_ = secret;
    // Comes last: erased before the protected write had succeeded, the plain copy could have been
    // the only one.
    if (plain_copy)
        store_.erase(Const::SAVE_PASS);
}

// Uses the const overload's switch, so the mapping exists once. Casting const away is allowed here
// because this overload is called on a record that is not const.
StringGrid* SaveData::shopGrid(int character)
{
    return const_cast<StringGrid*>(std::as_const(*this).shopGrid(character));
}

// Chosen by the id constants and not by position in shop_grids, whose order is that of storage. An
// unknown id gives null, which the caller must check.
const StringGrid* SaveData::shopGrid(int character) const
{
    switch (character) {
    case Const::CHAR_ID_YUZUKI: return &shop_yuzuki;
    case Const::CHAR_ID_HAZUKI: return &shop_hazuki;
    case Const::CHAR_ID_TOKIWA: return &shop_tokiwa;
    case Const::CHAR_ID_KUZUHA: return &shop_kuzuha;
    case Const::CHAR_ID_RAIZO: return &shop_raizo;
    case Const::CHAR_ID_MUTSUKI: return &shop_mutsuki;
    case Const::CHAR_ID_OSWIN: return &shop_oswin;
    case Const::CHAR_ID_KYOMA: return &shop_kyoma;
    default: return nullptr;
    }
}

StringList* SaveData::roomList(int kind)
{
    return const_cast<StringList*>(std::as_const(*this).roomList(kind));
}

// Room items are owned by the record as a whole, so no character is asked for. Any kind but these
// four gives null.
const StringList* SaveData::roomList(int kind) const
{
    switch (kind) {
    case Const::SHOP_KBN_KABEGAMI: return &shop_kabegami;
    case Const::SHOP_KBN_INTERIOR: return &shop_interior;
    case Const::SHOP_KBN_PET: return &shop_pet;
    case Const::SHOP_KBN_FRIEND: return &shop_friend;
    default: return nullptr;
    }
}

StringList* SaveData::subStoryList(int pair)
{
    return const_cast<StringList*>(std::as_const(*this).subStoryList(pair));
}

// Null for a pair outside these four. The pointer leads to the record's own list, so a change made
// through it is stored by the next saveAll.
const StringList* SaveData::subStoryList(int pair) const
{
    switch (pair) {
    case Const::PAIR_KASHI: return &kashi_sub;
    case Const::PAIR_TOSHO: return &tosyo_sub;
    case Const::PAIR_KAMI: return &kami_sub;
    case Const::PAIR_SHITATE: return &shitate_sub;
    default: return nullptr;
    }
}

}
