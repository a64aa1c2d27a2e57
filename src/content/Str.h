#pragma once

#include "content/StrItem.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The content asset: 28 named lists of rows, each read from "<List>.csv" (header ID, JP, ENG,
// JP2, ENG2, PARA1 … PARA6).
class Str {
public:
    static constexpr size_t LIST_COUNT = 28;
    static const std::array<std::string_view, LIST_COUNT>& listNames();

    StrList UI, U0, U1, U2, U3, U4, U5, U7;
    StrList Chara, Story, Sub;
    StrList SubKashi, SubTosyo, SubKami, SubShitate, StoryId;
    StrList ItemYuzuki, ItemHazuki, ItemKuzuha, ItemTokiwa, ItemMutsuki, ItemRaizo, ItemKyoma, ItemOswin;
    StrList ItemKabegami, ItemPet, ItemFriend, ItemInterior;

    // The list of that name; null for a name that is not one of the 28.
    StrList* list(std::string_view name);
    const StrList* list(std::string_view name) const;

    // Replaces every list with the rows of its file in `folder`. A missing file leaves its list
    // empty; a malformed file leaves it empty too; rows with too few cells are padded, extra
    // cells dropped, blank rows skipped. Every such problem is logged as a warning and returned
    // as "<file>:<line>: <what>".
    std::vector<std::string> loadFolder(const std::filesystem::path& folder);

    // Rows of one list from CSV text; problems are appended as above with `source` as the file.
    static StrList parseList(std::string_view csv_text, std::string_view source, std::vector<std::string>& problems);
};

}
