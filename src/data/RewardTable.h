#pragma once

#include "platform/base/Csv.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The points a reader earns, as the designer sets them in assets/content/Rewards.csv: one row
// per reward, header ID, POINTS, NOTE (the note is for the designer alone).
struct RewardTable {
    int main_chapter = 0;  // a main-story chapter read to its end for the first time
    int side_story = 0;    // a side story read to its end for the first time
    int volume = 0;        // every chapter of a volume read
    int daily = 0;         // the first time the home screen shows on a calendar day

    // The ids of the rows, in the order above.
    static constexpr std::array<std::string_view, 4> kIds{"main_chapter", "side_story", "volume", "daily"};
};

// Every reward of the table, or the faults found: a missing or repeated row, an unknown id, an
// amount that is no whole number from 0 to 100000. Each fault is "<source>:<line>: <what>" and
// leaves that reward at 0.
RewardTable parseRewardTable(csv::Table const& table, std::string_view source, std::vector<std::string>& problems);
// The same from the file; a missing file is one fault and gives no rewards.
RewardTable readRewardTable(std::filesystem::path const& file, std::vector<std::string>& problems);

}
