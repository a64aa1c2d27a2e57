#pragma once

#include "Tables.h"

#include <optional>
#include <string>
#include <string_view>

namespace qm::content_check {

// The item list of a character id 1..8 ("ItemYuzuki" …); empty for another id.
std::string_view characterList(int chara);
// The list that holds a room kind (7, 8, 9, 14); empty for another kind.
std::string_view roomList(int kind);

std::string withoutPng(std::string_view name);

// The first row of the character's list (or, for owner -1 and 200, the room list of the kind)
// whose trimmed PARA1 is the kind name and whose trimmed ID equals `id`.
Row const* findItem(Context const& context, int owner, int kind, std::string_view id);

struct Found {
    std::string_view list;
    Row const* row = nullptr;
};

// The item a side story is sold with, searched by its image name in the list the game's set-item
// search chooses.
Found findSetItem(Context const& context, std::string_view image_name);

// Owner and kind that a release entry's id gives, by the game's rule; nothing when the id
// leaves either unnamed.
struct ReleaseTarget {
    int owner = 0;
    int kind = 0;
};
std::optional<ReleaseTarget> releaseTarget(std::string_view id);

// The first row of the owner's list (owner -1: the room list of the kind) of that kind whose
// trimmed PARA4, with ".png" removed, equals the name.
Row const* findItemByImage(Context const& context, int owner, int kind, std::string_view image_name);

// A release condition is blank or the id of a main-story chapter.
bool validCondition(Context const& context, std::string_view condition);
// A price: a decimal number of points, 0 or more.
bool validPrice(std::string_view text);

}
