/*
 * Weighs the points that reading pays against the prices in the lists. The reward table is read
 * first; totals and the lowest price in each of three groups are then gathered from the released
 * rows, and a simulated reader shows how many chapters each lowest price takes. Results leave by
 * two ways: informational lines are returned, while faults go into the context as problems.
 */
#include "Economy.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "data/RewardTable.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace qm::content_check {
namespace {

constexpr std::string_view kTable = "assets/content/Rewards.csv";

// Only a blank condition counts as released, so rows that wait for a chapter stay out of both the
// costs and the lowest prices.
bool released(Row const& row, Column condition) { return trim(row[condition]).empty(); }

// Text that is no number and a negative number both give nothing; callers turn that into 0.
std::optional<int> price(Row const& row, Column column)
{
    auto const value = parseInt(row[column]);
    return value && *value >= 0 ? value : std::nullopt;
}

struct Cheapest {
    int points = INT_MAX;
    // Zero is skipped, so free rows and rows with an unusable price never become the lowest price.
    void take(int p)
    {
        if (p > 0)
            points = std::min(points, p);
    }
    bool found() const { return points != INT_MAX; }
};

// Chapters read in order from the first pair's first chapter, after the first day's bonus,
// until the balance reaches `price`; nothing when the whole pair is not enough.
std::optional<int> chaptersFor(RewardTable const& table, int price)
{
    // The balance is tested before each chapter, so a price within the daily bonus gives 0. With
    // daily 10, main_chapter 5, no volume bonus and a price of 20, the balance runs 10, 15, 20 and
    // the result is 2.
    int balance = table.daily;
    int chapters = 0;
    for (int count : Const::SHO_CNT[0]) {
        for (int chapter = 1; chapter <= count; ++chapter) {
            if (balance >= price)
                return chapters;
            balance += table.main_chapter + (chapter == count ? table.volume : 0);
            ++chapters;
        }
    }
    // The last chapter's points are added after the loop's last test, so they need this one.
    return balance >= price ? std::optional<int>(chapters) : std::nullopt;
}

std::string afford(RewardTable const& table, std::string_view what, Cheapest const& cheapest)
{
    if (!cheapest.found())
        return "economy: no " + std::string(what) + " is for sale";
    std::string line = "economy: a first " + std::string(what) + " (" + std::to_string(cheapest.points) + " points): ";
    auto const chapters = chaptersFor(table, cheapest.points);
    line += chapters ? std::to_string(*chapters) + " chapter(s) read" : std::string("more than the first pair's chapters");
    // Rounds up: 25 points at 10 a day give (25 + 9) / 10 = 3 days. The test also keeps a zero
    // bonus from dividing.
    if (table.daily > 0)
        line += ", or " + std::to_string((cheapest.points + table.daily - 1) / table.daily) + " day(s) of daily bonus alone";
    return line;
}

RewardTable readTable(Context& context)
{
    std::vector<std::string> problems;
    std::filesystem::path const file = context.root / kTable;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        context.report(std::string(kTable), 0, "missing; reading gives no points");
        return {};
    }
    // The empty file name leaves each problem starting with its colon, which the parsing below
    // relies on.
    RewardTable const table = parseRewardTable(csv::parseFile(file), "", problems);
    for (std::string const& problem : problems) {
        // ":<line>: <what>"
        size_t const end = problem.find(": ");
        // For ":12: bad", end is 3, so the line is "12" and the message "bad"; a line that is no
        // number becomes 0.
        context.report(std::string(kTable), parseInt(problem.substr(1, end - 1)).value_or(0), problem.substr(end + 2));
    }
    return table;
}

}

std::vector<std::string> checkEconomy(Context& context)
{
    RewardTable const table = readTable(context);

    int chapters = 0;
    int volumes = 0;
    for (auto const& pair : Const::SHO_CNT)
        for (int count : pair) {
            chapters += count;
            // A slot with no chapters is not a volume and earns no volume bonus.
            volumes += count > 0 ? 1 : 0;
        }
    int side_stories = 0;
    int side_cost = 0;
    Cheapest side;
    for (Row const& row : context.list("Sub").rows)
        if (released(row, PARA4)) {
            ++side_stories;
            side_cost += price(row, PARA5).value_or(0);
            side.take(price(row, PARA5).value_or(0));
        }
    int item_cost = 0;
    Cheapest garment, room;
    for (std::string_view name : listNames()) {
        if (!name.starts_with("Item"))
            continue;
        // Item lists other than these four count as garments.
        bool const room_list = name == "ItemKabegami" || name == "ItemPet" || name == "ItemFriend" || name == "ItemInterior";
        for (Row const& row : context.list(name).rows)
            if (released(row, PARA6)) {
                int const p = price(row, PARA2).value_or(0);
                item_cost += p;
                (room_list ? room : garment).take(p);
            }
    }

    int const everything = chapters * table.main_chapter + volumes * table.volume + side_stories * table.side_story;
    int const catalogue = item_cost + side_cost;
    std::vector<std::string> lines;
    lines.push_back("economy: reading everything once gives " + std::to_string(everything) + " points ("
        + std::to_string(chapters) + " chapters x " + std::to_string(table.main_chapter) + ", "
        + std::to_string(volumes) + " volumes x " + std::to_string(table.volume) + ", "
        + std::to_string(side_stories) + " side stories x " + std::to_string(table.side_story)
        + "), and the daily bonus " + std::to_string(table.daily) + " a day");
    // The percentage is cut to a whole number, and an empty or free catalogue gives 0 instead of a
    // division by zero.
    lines.push_back("economy: the catalogue costs " + std::to_string(catalogue) + " points (items "
        + std::to_string(item_cost) + ", side stories " + std::to_string(side_cost) + "); reading everything once pays "
        + std::to_string(catalogue > 0 ? everything * 100 / catalogue : 0) + "% of it");
    lines.push_back(afford(table, "garment", garment));
    lines.push_back(afford(table, "paid side story", side));
    lines.push_back(afford(table, "room item", room));

    auto const first_garment = garment.found() ? chaptersFor(table, garment.points) : std::nullopt;
    // Buying right after the volume's last chapter still passes, its bonus included: with 10
    // chapters, 10 is accepted and 11 reported. When no garment has a price, only the line from
    // afford says so.
    if (garment.found() && (!first_garment || *first_garment > Const::SHO_CNT[0][0]))
        context.report(std::string(kTable), 0,
            "with these amounts a reader cannot buy a first garment (" + std::to_string(garment.points)
                + " points) within the first volume");
    return lines;
}

}
