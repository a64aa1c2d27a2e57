// Any bytes either read as records or fail with a line number; records that were read survive a
// write and a second read unchanged.
#include "platform/base/Csv.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::string_view const text(reinterpret_cast<char const*>(data), size);
    qm::csv::Table const table = qm::csv::parse(text);
    if (!table.ok() && table.error_line < 1)
        std::abort();
    std::string written;
    for (auto const& row : table.rows) {
        if (row.fields.empty() || row.line < 1)
            std::abort();
        written += qm::csv::formatRow(row.fields) + "\n";
    }
    qm::csv::Table const again = qm::csv::parse(written);
    if (!again.ok() || again.rows.size() != table.rows.size())
        std::abort();
    for (size_t i = 0; i < again.rows.size(); ++i)
        if (again.rows[i].fields != table.rows[i].fields)
            std::abort();
    return 0;
}
