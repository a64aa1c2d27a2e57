/*
 * Finds rows in the content lists and turns them into display text. Most lookups pick a list, take
 * its first matching row and choose a column by the current language; titles then lose their tags,
 * and labels go through format. Text results are copies, but the item functions return pointers
 * into the lists of the Str passed in, so reloading those lists invalidates them. A failed lookup
 * gives an empty or null result and logs nothing here.
 */
#include "content/StrManager.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"

#include <array>

namespace qm::StrManager {
namespace {

bool english() { return displayLanguage() == LanguageType::English; }

const std::string& textOf(const StrItem& row, int no)
{
    if (no == Const::STR_ITEM_1)
        return english() ? row.ENG : row.JP;
    return english() ? row.ENG2 : row.JP2;
}

// Starts from digits and swaps in the Japanese numeral only when the table has one: 3 gives "第三巻",
// while 11 gives "第11巻".
std::string label(const LocalizeString& pattern, int no)
{
    std::string number = std::to_string(no);
    if (!english() && no >= 0 && no < static_cast<int>(Const::KANSUJI.size()))
        number = Const::KANSUJI[static_cast<size_t>(no)];
    return format(pattern.GetString(), {number});
}

const StrItem* storyRow(const Str& str, int pair, int type, int volume)
{
    auto const top = Util::getStoryTop(pair, type);
    auto const number = std::to_string(volume);
    // The volume is compared as text, so a PARA1 of "03" doesn't match volume 3. getChapterTitle
    // compares parsed numbers instead.
    for (auto const& row : str.Story)
        if (row.ID.find(top) != std::string::npos && row.PARA1 == number)
            return &row;
    return nullptr;
}

const StrList* characterList(const Str& str, int character) { return str.list(Const::characterItemList(character)); }

const StrList* sharedList(const Str& str, int kind) { return str.list(Const::roomItemList(kind)); }

// Searches a list that may mix several kinds. A null list is allowed and finds nothing, so callers
// can pass on a failed list lookup unchecked. The match runs only on rows whose trimmed PARA1
// names the kind.
template <typename Match>
const StrItem* findOfKind(const StrList* list, int kind, Match&& match)
{
    if (!list)
        return nullptr;
    auto const kind_name = Util::getItemKbnStr(kind);
    for (auto const& row : *list)
        if (trim(row.PARA1) == kind_name && match(row))
            return &row;
    return nullptr;
}

}

std::string format(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    return format(pattern, std::span<std::string_view const>(args.begin(), args.size()));
}

std::string format(std::string_view pattern, std::vector<std::string> const& args)
{
    // The views point into args, which outlives the call.
    std::vector<std::string_view> const views(args.begin(), args.end());
    return format(pattern, std::span<std::string_view const>(views));
}

std::string dropCodePoints(std::string_view text, int count)
{
    // A negative count becomes the byte length. Text never has more code points than bytes, so
    // everything is dropped.
    return std::string(text.substr(utf8::byteOffset(text, count < 0 ? text.size() : static_cast<size_t>(count))));
}

// Works in one pass from left to right, and inserted values are not scanned again: an argument
// that itself contains "{1}" appears literally.
std::string format(std::string_view pattern, std::span<std::string_view const> args)
{
    std::string out;
    size_t pos = 0;
    while (pos < pattern.size()) {
        size_t const open = pattern.find('{', pos);
        if (open == std::string_view::npos)
            break;
        size_t const close = pattern.find('}', open + 1);
        if (close == std::string_view::npos)
            break;
        auto const inside = pattern.substr(open + 1, close - open - 1);
        // Four digits at most keep stoul from overflowing. Anything else gets the index
        // args.size(), which counts as having no argument.
        bool const digits = !inside.empty() && inside.size() <= 4
            && inside.find_first_not_of("0123456789") == std::string_view::npos;
        size_t const index = digits ? std::stoul(std::string(inside)) : args.size();
        out.append(pattern.substr(pos, open - pos));
        if (index < args.size()) {
            out.append(args[index]);
            pos = close + 1;
        } else {
            // Only the brace is copied and the search resumes right after it, so a placeholder
            // nested inside is still found: "{{0}}" with "A" gives "{A}".
            out += '{';
            pos = open + 1;
        }
    }
    // Copies the text after the last placeholder, and also the rest when a brace is never closed.
    out.append(pattern.substr(pos));
    return out;
}

std::string calcSubStoryID(int pair, int cnt)
{
    std::string id;
    if (pair >= 1 && pair <= Const::PAIR_MAX) {
        id = Const::PAIRS[static_cast<size_t>(pair - 1)].sub_word;
        id += "_sub_";
    }
    return id + formatThreeDigits(cnt);
}

std::string getStr(const StrItem& row, int no)
{
    return textOf(row, no);
}

std::string getStr2(const StrItem& row, int no)
{
    if (no < Const::STR_ITEM_ID || no > Const::STR_ITEM_PARA4)
        return {};
    return row.column(no);
}

std::string getPara(const StrList& list, std::string_view id, int column)
{
    auto const* row = Util::getIdToStrItem(list, id);
    if (!row || column < 0 || column >= StrItem::COLUMN_COUNT)
        return {};
    // The text columns follow the display language, not the number asked for: column 2 (ENG)
    // returns JP while the game is in Japanese. Other columns are returned as stored.
    switch (column) {
    case Const::STR_ITEM_JP:
    case Const::STR_ITEM_ENG:
        return textOf(*row, Const::STR_ITEM_1);
    case Const::STR_ITEM_JP2:
    case Const::STR_ITEM_ENG2:
        return textOf(*row, Const::STR_ITEM_2);
    default:
        return row->column(column);
    }
}

std::string getHitStr(const StrList& list, std::string_view id, int language)
{
    auto const* row = Util::getIdToStrItem(list, id);
    if (!row)
        return {};
    return language != Const::GENGO_JP ? row->ENG : row->JP;
}

std::string getUiStr(const Str& str, std::string_view id)
{
    // The cast needs LanguageType::Japanese to have the value of GENGO_JP, because getHitStr
    // treats every other number as English. The lookups below rely on the same match.
    return getHitStr(str.UI, id, static_cast<int>(displayLanguage()));
}

std::string getU0Str(const Str& str, std::string_view id)
{
    return getHitStr(str.U0, id, static_cast<int>(displayLanguage()));
}

std::string getU4Str(const Str& str, std::string_view id)
{
    return getHitStr(str.U4, id, static_cast<int>(displayLanguage()));
}

std::string getPairName(const Str& str, int pair)
{
    std::string id = "PAIR_NAME_";
    if (pair >= 1 && pair <= Const::PAIR_MAX)
        id += Const::PAIRS[static_cast<size_t>(pair - 1)].name_key;
    return getHitStr(str.Chara, id, static_cast<int>(displayLanguage()));
}

std::string getKanStr(int no) { return label(volumeFormat, no); }

std::string getShouStr(int no) { return label(chapterFormat, no); }

std::string getWaStr(int no) { return label(chapterFormat, no); }

std::string getShouStr2(int no)
{
    return format(chapterFormat2.GetString(), {std::to_string(no)});
}

std::string getStoryName(const Str& str, int pair, int type, int volume)
{
    return english() ? getStoryEnglishName(str, pair, type, volume) : getStoryJPName(str, pair, type, volume);
}

std::string getStoryJPName(const Str& str, int pair, int type, int volume)
{
    auto const* row = storyRow(str, pair, type, volume);
    // The tag is cut by length without checking that the title starts with it, so a title stored
    // without a tag loses its own first characters. Counting code points keeps multi-byte
    // characters whole.
    return row ? dropCodePoints(row->JP, Util::getStoryTopCnt(pair)) : std::string();
}

std::string getStoryEnglishName(const Str& str, int pair, int type, int volume)
{
    auto const* row = storyRow(str, pair, type, volume);
    return row ? row->ENG : std::string();
}

std::optional<std::string> getChapterTitle(const Str& str, int pair, int volume, int chapter)
{
    auto const prefix = Util::getStoryTop(pair, Const::STORY_KBN_MAIN);
    // A matching row with an empty title returns an empty string, which callers can tell apart
    // from nullopt.
    for (auto const& row : str.Story)
        if (row.ID.find(prefix) != std::string::npos && parseInt(row.PARA1) == volume && parseInt(row.PARA2) == chapter)
            return textOf(row, Const::STR_ITEM_2);
    return std::nullopt;
}

std::string changeJPStoryNameTrim(std::string_view name)
{
    std::string out(name);
    // The opening bracket is part of each tag, so the short tag of the first pair isn't found
    // inside the long one and both need their own pass. Tags are removed wherever they stand, not
    // just at the front.
    for (auto tag : {"【お菓子探偵】", "【菓子探偵】", "【図書館探偵】", "【神様探偵】", "【仕立て屋探偵】"})
        out = replaceAll(out, tag, "");
    return out;
}

std::string getSubStoryNameFromSubList(const Str& str, int pair, int number)
{
    auto const* row = Util::getIdToStrItem(str.Sub, calcSubStoryID(pair, number));
    if (!row)
        return {};
    if (english())
        return row->ENG;
    std::string name = row->JP;
    if (pair == Const::PAIR_KASHI)
        name = replaceAll(name, "【お菓子探偵】", "");
    // For an unknown pair the id is bare digits such as "004", which could still match a row, so
    // the index needs its own check.
    if (pair >= 1 && pair <= Const::PAIR_MAX)
        name = replaceAll(name, Const::PAIRS[static_cast<size_t>(pair - 1)].title_tag, "");
    return name;
}

const StrList* getItemList(const Str& str, int character, int kind)
{
    // The shared list wins, so the character is ignored for kinds that have one.
    if (auto const* shared = sharedList(str, kind))
        return shared;
    return characterList(str, character);
}

const StrItem* getItemStrItem(const Str& str, int character, int kind, std::string_view id)
{
    const StrList* list = characterList(str, character);
    // These two characters have no list of their own here. Kinds other than interior and pet get
    // null, which findOfKind turns into no result.
    if (character == -1 || character == 200)
        list = kind == Const::SHOP_KBN_INTERIOR || kind == Const::SHOP_KBN_PET ? sharedList(str, kind) : nullptr;
    // Only the row's side is trimmed, so the caller must pass an id without surrounding spaces.
    return findOfKind(list, kind, [id](const StrItem& row) { return trim(row.ID) == id; });
}

const StrItem* getItemStrItemWithPara4(const Str& str, int character, int kind, std::string_view name)
{
    // Here only -1 selects a shared list; 200 goes through the character lookup, unlike in
    // getItemStrItem.
    const StrList* list = character == -1 ? sharedList(str, kind) : characterList(str, character);
    auto const bare = replaceAll(name, ".png", "");
    return findOfKind(list, kind, [&](const StrItem& row) {
        auto const image = trim(row.PARA4);
        // The name "room.png" finds rows holding "room.png" or "room", but the name "room" finds
        // only "room".
        return image == name || image == bare;
    });
}

}
