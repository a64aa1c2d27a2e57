/*
 * Loads the speaker table into fixed three-cell rows and looks speakers up in it. load() keeps
 * cells as the parser gives them, and find() trims at comparison time, scanning from the row after
 * the header.
 */
#include "platform/novel/CharaList.h"

#include "platform/base/Csv.h"
#include "platform/base/Utf8.h"

namespace qm {

const CharaList::Row* CharaList::find(std::string_view key) const
{
    auto const wanted = utf8::trim(key);
    for (size_t i = 1; i < rows.size(); ++i)
        if (utf8::trim(rows[i][0]) == wanted)
            return &rows[i];
    return nullptr;
}

std::vector<std::string> CharaList::load(const std::filesystem::path& file)
{
    rows.clear();
    std::vector<std::string> problems;
    auto const report = [&](int line, std::string_view what) {
        problems.push_back(file.string() + ":" + std::to_string(line) + ": " + std::string(what));
    };
    auto const table = csv::parseFile(file);
    if (!table.ok()) {
        report(table.error_line, table.error + "; the speaker table is left empty");
    } else {
        // A table without the English column is named once, not at every row.
        bool short_table = false;
        for (auto const& record : table.rows) {
            // The header counts towards ROWS, so 183 speakers fit and a 185th record triggers the
            // report.
            if (rows.size() == ROWS) {
                report(record.line, "more than " + std::to_string(ROWS - 1) + " speakers; the rest are dropped");
                break;
            }
            // rows is empty here only while the header is being read. After a short header,
            // two-cell rows pass unreported and their English cell stays empty.
            if (rows.empty() && record.fields.size() < 3) {
                report(record.line, "the header has no English column (Key, Japanese, English); the speakers have no English names");
                short_table = true;
            } else if (record.fields.size() != 3 && !(short_table && record.fields.size() == 2)) {
                report(record.line, "row has " + std::to_string(record.fields.size()) + " cells instead of 3");
            }
            // A row of the wrong length is still kept: missing cells stay empty and extra ones are
            // ignored.
            Row row;
            for (size_t i = 0; i < row.size() && i < record.fields.size(); ++i)
                row[i] = record.fields[i];
            rows.push_back(std::move(row));
        }
    }
    return problems;
}

}
