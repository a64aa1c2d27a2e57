/*
 * Looks up content rows by id and translates between item kinds and their Japanese names. The two
 * side-story lookups share getIdToStrItem, a linear search in which the first match wins, and the
 * Japanese title gets its tag lengthened on the way out. Unknown ids and kinds give empty results,
 * not errors.
 */
#include "content/Const.h"
#include "content/Util.h"

#include <algorithm>
#include <array>

namespace qm::Util {
namespace {

// Index = item kind; 10..13 name no kind.
constexpr std::array<std::string_view, 16> kind_names{
    "アウター", "トップス", "ボトムス", "シューズ", "アクセサリー", "表情パーツ", "お部屋アイテム", "壁紙",
    "インテリア", "ペット", "", "", "", "", "サブキャラ", "セットアップ"};


// The first pair's short word "菓子探偵" becomes "お菓子探偵"; a title that already carries the
// long form keeps it rather than becoming "おお菓子探偵".
std::string lengthenKashiTag(std::string_view title)
{
    constexpr std::string_view word = "菓子探偵";
    constexpr std::string_view prefix = "お";
    std::string out;
    size_t pos = 0;
    for (;;) {
        size_t const hit = title.find(word, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(title.substr(pos, hit - pos));
        // Positions are in bytes. The length test comes first because at hit 0 the subtraction
        // would wrap around and substr would throw. The prefix is looked for in the source title,
        // not in `out`.
        bool const has_prefix = hit >= prefix.size() && title.substr(hit - prefix.size(), prefix.size()) == prefix;
        if (!has_prefix)
            out.append(prefix);
        out.append(word);
        pos = hit + word.size();
    }
    out.append(title.substr(pos));
    return out;
}

}

std::optional<HitStrItem> getSerchSetStory(const Str& str, std::string_view id)
{
    auto const* row = getIdToStrItem(str.Sub, id);
    if (!row)
        return std::nullopt;
    HitStrItem hit;
    // The row is copied, so the result does not depend on the list afterwards.
    hit.item = *row;
    return hit;
}

std::string getIdToSubStoryName(const Str& str, std::string_view id, int gengo)
{
    auto const* row = getIdToStrItem(str.Sub, id);
    if (!row)
        return {};
    // Any language other than English falls through to the Japanese title.
    if (gengo == Const::GENGO_EN)
        return row->ENG;
    return lengthenKashiTag(row->JP);
}

// The pointer leads into `list` itself and holds only as long as the list lives and its elements
// stay in place.
const StrItem* getIdToStrItem(const StrList& list, std::string_view id)
{
    auto const row = std::find_if(list.begin(), list.end(), [id](const StrItem& item) { return item.ID == id; });
    return row != list.end() ? &*row : nullptr;
}

std::string getItemKbnStr(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kind_names.size()))
        return {};
    return std::string(kind_names[static_cast<size_t>(kind)]);
}

int getItemKbnStr_2(std::string_view name)
{
    // The empty name must be handled before the search, or it would match the blank entry at index
    // 10 and return 10. Since "アウター" is kind 0 as well, a result of 0 does not prove that the name
    // was unknown.
    if (name.empty() || name == kind_names[Const::SHOP_KBN_ROOM])
        return 0;
    auto const hit = std::find(kind_names.begin(), kind_names.end(), name);
    return hit != kind_names.end() ? static_cast<int>(hit - kind_names.begin()) : 0;
}

}
