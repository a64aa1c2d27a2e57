/*
 * Reads the content lists from CSV into the context and gives the checks access to them. loadLists
 * stores a List for each known name, even when its file is missing or unreadable, so later checks
 * see an empty list and simply find nothing. Rows keep their line in the CSV, which lets a problem
 * reported for a row point at its place.
 */
#include "Tables.h"

#include "content/Str.h"
#include "platform/base/Csv.h"

namespace qm::content_check {

Row const* List::find(std::string_view id) const
{
    // Ids are compared exactly, without trimming; among duplicates the first row wins.
    for (auto const& row : rows)
        if (row[ID] == id)
            return &row;
    return nullptr;
}

void Context::report(std::string file, int line, std::string message)
{
    problems.push_back({std::move(file), line, std::move(message)});
}

void Context::report(List const& list, Row const& row, std::string message)
{
    report(list.file, row.line, "row " + row[ID] + ": " + std::move(message));
}

List const& Context::list(std::string_view name) const
{
    // Returned for an unknown name. It is static because the caller gets a reference that must
    // stay valid.
    static List const empty;
    auto const found = lists.find(name);
    return found == lists.end() ? empty : found->second;
}

std::vector<std::string_view> const& listNames()
{
    static std::vector<std::string_view> const names(Str::listNames().begin(), Str::listNames().end());
    return names;
}

// Fills `lines` in step with the returned rows, so lines[i] belongs to rows[i] if the vector was
// empty before. A parse failure is reported and adds nothing to either.
std::vector<std::vector<std::string>> readCsv(Context& context, std::string const& file, std::vector<int>* lines)
{
    csv::Table const table = csv::parseFile(context.root / file);
    if (!table.ok()) {
        context.report(file, table.error_line, table.error);
        return {};
    }
    std::vector<std::vector<std::string>> rows;
    for (auto const& row : table.rows) {
        rows.push_back(row.fields);
        if (lines)
            lines->push_back(row.line);
    }
    return rows;
}

void loadLists(Context& context)
{
    static std::vector<std::string> const header = {
        "ID", "JP", "ENG", "JP2", "ENG2", "PARA1", "PARA2", "PARA3", "PARA4", "PARA5", "PARA6"};
    for (auto const name : listNames()) {
        List list;
        list.name = name;
        list.file = "assets/content/Str/" + std::string(name) + ".csv";
        if (!std::filesystem::exists(context.root / list.file)) {
            context.report(list.file, 0, "the list is missing");
            context.lists.emplace(list.name, std::move(list));
            continue;
        }
        std::vector<int> lines;
        auto const rows = readCsv(context, list.file, &lines);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i == 0) {
                // A wrong header is only reported: cells are taken by position, so the rows after
                // it are still read.
                if (rows[0] != header)
                    context.report(list.file, lines[0], "the header is not ID,JP,ENG,JP2,ENG2,PARA1,PARA2,PARA3,PARA4,PARA5,PARA6");
                continue;
            }
            // Such a row is left out of the list, which keeps rows[i][c] in range below; later
            // lookups do not see it.
            if (rows[i].size() != COLUMN_COUNT) {
                context.report(list.file, lines[i],
                    "the row has " + std::to_string(rows[i].size()) + " cells instead of 11");
                continue;
            }
            Row row;
            for (size_t c = 0; c < COLUMN_COUNT; ++c)
                row.cells[c] = rows[i][c];
            row.line = lines[i];
            list.rows.push_back(std::move(row));
        }
        context.lists.emplace(list.name, std::move(list));
    }
}

}
