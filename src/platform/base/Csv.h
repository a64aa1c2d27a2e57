#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm::csv {

// One record of a CSV text. `line` is the 1-based line on which the record starts, so messages
// about a record can point an author at it even when quoted fields span several lines.
struct Row {
    std::vector<std::string> fields;
    int line = 0;
};

// The outcome of reading a CSV text: either every record, or the first fault and its line.
// When `error` is set, `rows` holds the records read before the fault.
struct Table {
    std::vector<Row> rows;
    std::string error;
    int error_line = 0;

    bool ok() const { return error.empty(); }
};

// Reads RFC 4180 text: fields separated by commas, records by CRLF, LF or a lone CR; a field in
// double quotes may hold commas, quotes written as "" and line breaks (each read as LF, whether
// written as CRLF, LF or CR). A UTF-8 byte order mark at the start is skipped, and a line with
// no characters at all between records is skipped. Faults (an unterminated quote, a quote
// inside an unquoted field, text after a closing quote, bytes that are not UTF-8) end the read
// with a message that names the line. Never throws on any input.
Table parse(std::string_view text);

// Reads a whole file and parses it; a file that cannot be read is reported in `error` with
// line 0.
Table parseFile(std::filesystem::path const& path);

// The field as it must be written: quoted when it holds a comma, a quote, a line break,
// leading or trailing blanks or a leading byte order mark, with quotes doubled; unchanged
// otherwise.
std::string escapeField(std::string_view field);

// One record as a line of fields joined by commas, each escaped, with no line break at the end.
std::string formatRow(std::vector<std::string> const& fields);

}
