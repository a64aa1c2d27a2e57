/*
 * Compares the picture names in the item lists with the files below assets/art, in both
 * directions. The art tree is first read into a set of paths, and from it come the families that
 * have begun. Walking the character and room lists then reports missing pictures and collects the
 * shop folders and the names wanted in them. The search for unclaimed shop pictures comes last
 * because it needs both collections complete.
 */
#include "Checks.h"
#include "Lookup.h"

#include "content/Const.h"
#include "content/TextParse.h"

#include <filesystem>
#include <set>

namespace qm::content_check {
namespace {

namespace fs = std::filesystem;

// Resource paths (without extension) of every picture source below assets/art.
std::set<std::string> catalogue(Context const& context)
{
    std::set<std::string> paths;
    fs::path const art = context.root / "assets/art";
    std::error_code error;
    // An absent folder gives an empty set, which silences both directions of the check.
    if (!fs::is_directory(art, error))
        return paths;
    for (auto const& entry : fs::recursive_directory_iterator(art, error)) {
        auto const extension = entry.path().extension();
        // An .svg and a .png of the same name become one entry. The paths use '/' on every
        // platform, since folderOf and familyOf split on it.
        if (entry.is_regular_file() && (extension == ".svg" || extension == ".png"))
            paths.insert(fs::relative(entry.path(), art).replace_extension().generic_string());
    }
    return paths;
}

std::string folderOf(std::string const& path)
{
    auto const slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder and the first word of the file name ("Novel/Texture/BG/bg"): pictures of one
// family are drawn together, so a family with any picture must have them all.
std::string familyOf(std::string const& path)
{
    auto const slash = path.rfind('/');
    std::string const name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Without a hyphen, find gives npos and the whole name is the family; "bg-night" and "bg-day"
    // both give "bg".
    return folderOf(path) + "/" + name.substr(0, name.find('-'));
}

}

void checkPictures(Context& context)
{
    std::set<std::string> const art = catalogue(context);
    std::set<std::string> families;
    for (auto const& path : art)
        families.insert(familyOf(path));
    std::set<std::string> shop_folders;
    std::set<std::string> wanted;

    auto require = [&](List const& list, Row const& row, std::string const& path, bool shop) {
        if (shop) {
            shop_folders.insert(folderOf(path));
            wanted.insert(path);
        }
        // If a folder holds only top-01, a row naming top-02 there is reported, while one naming
        // skirt-01 is not, as its family has no picture yet.
        if (families.count(familyOf(path)) && !art.count(path))
            context.report(list, row, "no picture " + path + " in assets/art");
    };
    for (int chara = 1; chara <= Const::CHARA_CNT; ++chara) {
        List const& list = context.list(characterList(chara));
        std::string const key(Const::CHARACTERS[static_cast<size_t>(chara - 1)].key);
        for (auto const& row : list.rows)
            require(list, row, "Novel/Item/" + key + "/Shop/" + withoutPng(trim(row[PARA4])), true);
    }
    struct Room {
        std::string_view list;
        char const* shop;
        char const* extra;  // a second picture the room shows, "" for none
        char const* extra_suffix;
    };
    for (Room const& room : {Room{"ItemKabegami", "Novel/Item/bg/", "Novel/Texture/BG/", ""},
                             Room{"ItemPet", "Novel/Item/item/pet/Shop/", "", ""},
                             Room{"ItemInterior", "Novel/Item/item/interior/Shop/", "", ""},
                             Room{"ItemFriend", "Novel/Item/friends/Shop/", "Novel/Item/friends/", "-b"}}) {
        List const& list = context.list(room.list);
        for (auto const& row : list.rows) {
            std::string const image = withoutPng(trim(row[PARA4]));
            require(list, row, room.shop + image, true);
            // For a friend image "cat" this asks for Novel/Item/friends/cat-b. Passing false keeps
            // the folder of the extra picture out of the search for strays.
            if (*room.extra)
                require(list, row, room.extra + image + room.extra_suffix, false);
        }
    }
    // The friend list shows the main characters too, by their keys.
    for (auto const& character : Const::CHARACTERS)
        wanted.insert("Novel/Item/friends/Shop/" + std::string(character.key));
    for (auto const& path : art)
        if (shop_folders.count(folderOf(path)) && !wanted.count(path))
            context.report("assets/art/" + path + ".svg", 0, "a shop picture that no item row names");
}

}
