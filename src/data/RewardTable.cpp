/*
 * Turns the rows of a parsed CSV into a RewardTable and collects faults as text instead of
 * stopping at the first one. Each row's id is matched to the member it sets, then checked for a
 * repeat and for its amount, and ids that had no row are reported at the end. A table that did not
 * parse gives one fault and no points.
 */
#include "data/RewardTable.h"

#include "content/TextParse.h"

#include <algorithm>
#include <optional>

namespace qm {
namespace {

constexpr int kMostPoints = 100000;

int* field(RewardTable& table, std::string_view id)
{
    // Must stay in the order of kIds: the position found there picks the pointer here.
    std::array<int*, 4> const fields{&table.main_chapter, &table.side_story, &table.volume, &table.daily};
    auto const at = std::find(RewardTable::kIds.begin(), RewardTable::kIds.end(), id);
    return at == RewardTable::kIds.end() ? nullptr : fields[static_cast<size_t>(at - RewardTable::kIds.begin())];
}

}

RewardTable parseRewardTable(csv::Table const& table, std::string_view source, std::vector<std::string>& problems)
{
    RewardTable rewards;
    auto const fault = [&](int line, std::string const& what) {
        problems.push_back(std::string(source) + ":" + std::to_string(line) + ": " + what);
    };
    if (!table.ok()) {
        fault(table.error_line, table.error);
        return rewards;
    }
    std::vector<std::string_view> seen;
    for (csv::Row const& row : table.rows) {
        if (row.line == table.rows.front().line)
            continue;  // the header
        std::string_view const id = row.fields.empty() ? std::string_view() : trim(row.fields[0]);
        int* amount = field(rewards, id);
        if (!amount) {
            fault(row.line, "unknown reward \"" + std::string(id) + "\"");
            continue;
        }
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            fault(row.line, "the reward " + std::string(id) + " is given twice");
            continue;
        }
        // Noted before the amount is checked, so a row with a bad amount is not also reported
        // below as having no row, and a second row for it counts as a repeat.
        seen.push_back(id);
        std::optional<int32_t> const points = row.fields.size() > 1 ? parseInt(row.fields[1]) : std::nullopt;
        if (!points || *points < 0 || *points > kMostPoints) {
            fault(row.line, "the reward " + std::string(id) + " needs POINTS, a whole number from 0 to "
                + std::to_string(kMostPoints));
            continue;
        }
        *amount = *points;
    }
    for (std::string_view id : RewardTable::kIds)
        if (std::find(seen.begin(), seen.end(), id) == seen.end())
            fault(0, "no row for the reward " + std::string(id) + "; it gives no points");
    return rewards;
}

RewardTable readRewardTable(std::filesystem::path const& file, std::vector<std::string>& problems)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        problems.push_back(file.string() + ":0: missing; reading gives no points");
        return {};
    }
    return parseRewardTable(csv::parseFile(file), file.string(), problems);
}

}
