#include "Lookup.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"

#include <array>
#include <vector>

namespace qm::content_check {
namespace {

std::vector<std::string_view> splitWords(std::string_view id)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= id.size(); ++i) {
        if (i == id.size() || id[i] == '_' || id[i] == '-') {
            parts.push_back(id.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}

std::string_view characterList(int chara)
{
    static constexpr std::array<std::string_view, 8> lists = {
        "ItemYuzuki", "ItemHazuki", "ItemTokiwa", "ItemKuzuha", "ItemRaizo", "ItemMutsuki", "ItemOswin", "ItemKyoma"};
    return chara >= 1 && chara <= 8 ? lists[static_cast<size_t>(chara - 1)] : std::string_view();
}

std::string_view roomList(int kind)
{
    switch (kind) {
    case Const::SHOP_KBN_KABEGAMI: return "ItemKabegami";
    case Const::SHOP_KBN_INTERIOR: return "ItemInterior";
    case Const::SHOP_KBN_PET: return "ItemPet";
    case Const::SHOP_KBN_FRIEND: return "ItemFriend";
    default: return {};
    }
}

std::string_view kindWord(int kind)
{
    switch (kind) {
    case Const::SHOP_KBN_OUTER: return "outer";
    case Const::SHOP_KBN_TOPS: return "tops";
    case Const::SHOP_KBN_BOTTOMS: return "bottoms";
    case Const::SHOP_KBN_SHOES: return "shoes";
    case Const::SHOP_KBN_ACCESSORIES: return "acces";
    case Const::SHOP_KBN_FACE: return "face";
    case Const::SHOP_KBN_SETUP: return "setup";
    default: return {};
    }
}

int characterOfKey(std::string_view key)
{
    for (size_t i = 0; i < Const::CHARACTERS.size(); ++i)
        if (Const::CHARACTERS[i].key == key)
            return static_cast<int>(i) + 1;
    return 0;
}

std::string withoutPng(std::string_view name)
{
    return replaceAll(name, ".png", "");
}

Row const* findItem(Context const& context, int owner, int kind, std::string_view id)
{
    std::string_view const list_name = (owner == -1 || owner == 200) ? roomList(kind) : characterList(owner);
    std::string const kind_name = Util::getItemKbnStr(kind);
    if (list_name.empty() || kind_name.empty())
        return nullptr;
    for (auto const& row : context.list(list_name).rows)
        if (trim(row[PARA1]) == kind_name && trim(row[ID]) == id)
            return &row;
    return nullptr;
}

Found findSetItem(Context const& context, std::string_view image_name)
{
    if (image_name.empty())
        return {};
    auto const dash = image_name.find('-');
    std::string_view const first = image_name.substr(0, dash);
    std::string_view second;
    if (dash != std::string_view::npos) {
        second = image_name.substr(dash + 1);
        second = second.substr(0, second.find('-'));
    }
    std::string_view list;
    if (int const chara = characterOfKey(first); chara != 0)
        list = characterList(chara);
    else if (first == "r" || first == "bg")
        list = "ItemKabegami";
    else if (dash != std::string_view::npos && second == "pets")
        list = "ItemPet";
    else if (dash != std::string_view::npos && second == "cake")
        list = "ItemInterior";
    else if (first == "sub")
        list = "ItemFriend";
    else
        return {};
    std::string const wanted = withoutPng(image_name);
    for (auto const& row : context.list(list).rows)
        if (withoutPng(row[PARA4]) == wanted)
            return {list, &row};
    return {list, nullptr};
}

std::optional<ReleaseTarget> releaseTarget(std::string_view id)
{
    auto const parts = splitWords(id);
    if (parts.size() < 2)
        return std::nullopt;
    ReleaseTarget target;
    bool owner_known = false;
    bool kind_known = false;
    if (int const chara = characterOfKey(parts[0]); chara != 0) {
        target.owner = chara;
        owner_known = true;
    } else if (parts[0] == "bg" || parts[0] == "r") {
        target = {-1, Const::SHOP_KBN_KABEGAMI};
        owner_known = kind_known = true;
    } else if (parts[0] == "sub") {
        target = {-1, Const::SHOP_KBN_FRIEND};
        owner_known = kind_known = true;
    }
    for (int kind : {0, 1, 2, 3, 4, 5, 15}) {
        if (parts[1] == kindWord(kind)) {
            target.kind = kind;
            kind_known = true;
        }
    }
    if (parts[0] == "item") {
        target = {-1, parts[1] == "pets" ? Const::SHOP_KBN_PET : Const::SHOP_KBN_INTERIOR};
        owner_known = kind_known = true;
    }
    if (!owner_known || !kind_known)
        return std::nullopt;
    return target;
}

Row const* findItemByImage(Context const& context, int owner, int kind, std::string_view image_name)
{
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
    return trimmed.empty() || context.list("Story").find(trimmed) != nullptr;
}

bool validPrice(std::string_view text)
{
    auto const value = parseInt(text);
    return value && *value >= 0;
}

}
