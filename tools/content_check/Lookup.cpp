/*
 * Finds the list rows that ids, image names and release entries refer to. An item lookup first
 * settles which list to search, by owner and kind or by the game's own rules in Util, then scans
 * the rows in order and returns the first match. The row pointers lead into the context's lists,
 * so those must not change while a pointer is in use.
 */
#include "Lookup.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "room/UtilKisekae.h"

#include <array>
#include <vector>

namespace qm::content_check {

std::string_view characterList(int chara) { return Const::characterItemList(chara); }

std::string_view roomList(int kind) { return Const::roomItemList(kind); }

std::string withoutPng(std::string_view name)
{
    return replaceAll(name, ".png", "");
}

Row const* findItem(Context const& context, int owner, int kind, std::string_view id)
{
    std::string_view const list_name = (owner == -1 || owner == 200) ? roomList(kind) : characterList(owner);
    std::string const kind_name = Util::getItemKbnStr(kind);
    // An owner or kind without a name ends here, so null covers both an impossible place and an id
    // that no row has.
    if (list_name.empty() || kind_name.empty())
        return nullptr;
    for (auto const& row : context.list(list_name).rows)
        if (trim(row[PARA1]) == kind_name && trim(row[ID]) == id)
            return &row;
    return nullptr;
}

Found findSetItem(Context const& context, std::string_view image_name)
{
    // Without a place both members stay empty; with a place but no matching row only the list is
    // filled, so a caller can tell the two cases apart.
    auto const place = Util::getSetItemPlace(image_name);
    if (!place)
        return {};
    std::string const wanted = withoutPng(image_name);
    for (auto const& row : context.list(place->list).rows)
        if (withoutPng(row[PARA4]) == wanted)
            return {place->list, &row};
    return {place->list, nullptr};
}

std::optional<ReleaseTarget> releaseTarget(std::string_view id)
{
    auto const target = Util::getReleaseTarget(id);
    if (!target.owner_id || !target.type)
        return std::nullopt;
    return ReleaseTarget{*target.owner_id, *target.type};
}

Row const* findItemByImage(Context const& context, int owner, int kind, std::string_view image_name)
{
    // Only -1 selects the room lists here, while findItem takes 200 for them as well.
    std::string_view const list_name = owner == -1 ? roomList(kind) : characterList(owner);
    std::string const kind_name = Util::getItemKbnStr(kind);
    if (list_name.empty() || kind_name.empty())
        return nullptr;
    std::string const wanted = withoutPng(trim(image_name));
    for (auto const& row : context.list(list_name).rows) {
        std::string_view const image = trim(row[PARA4]);
        if (trim(row[PARA1]) == kind_name && (image == image_name || withoutPng(image) == wanted))
            return &row;
    }
    return nullptr;
}

bool validCondition(Context const& context, std::string_view condition)
{
    std::string_view const trimmed = trim(condition);
    // The condition is trimmed, but the Story ids it is compared with are not.
    return trimmed.empty() || context.list("Story").find(trimmed) != nullptr;
}

bool validPrice(std::string_view text)
{
    auto const value = parseInt(text);
    return value && *value >= 0;
}

}
