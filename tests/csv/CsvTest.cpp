/*
 * Checks a CSV reader and writer from the outside: text goes in through parse or parseFile, and
 * the Table that comes back is judged by its rows, its ok state, its error text and its line
 * numbers. Two parameterised suites hold the texts that must read and the texts that must fail.
 * The plain tests after them cover row positions, rows kept before a fault, writing and reading
 * back, and files on disk.
 */
#include "platform/base/Csv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qm::csv {
namespace {

using Fields = std::vector<std::vector<std::string>>;

// Leaves the line numbers out, so a whole table compares with a braced literal in one step.
Fields fieldsOf(Table const& table)
{
    Fields out;
    for (auto const& row : table.rows)
        out.push_back(row.fields);
    return out;
}

struct GoodCase {
    // Becomes the last part of the test name, so it must be unique within the suite and hold no
    // blanks or punctuation.
    char const* name;
    std::string text;
    Fields expected;
};

class CsvReads : public testing::TestWithParam<GoodCase> {};

TEST_P(CsvReads, Fields)
{
    Table const table = parse(GetParam().text);
    // Stops here on a failed parse and shows the parser's own message instead of a confusing row
    // mismatch.
    ASSERT_TRUE(table.ok()) << table.error;
    EXPECT_EQ(fieldsOf(table), GetParam().expected);
}

// A blank line gives no row, while a line of commas gives empty fields: ",," reads as three.
// Inside quotes a line break belongs to the field, and "\r\n" is read as "\n" there too.
INSTANTIATE_TEST_SUITE_P(Inputs, CsvReads, testing::Values(
    GoodCase{"Empty", "", {}},
    GoodCase{"OnlyBom", "\xEF\xBB\xBF", {}},
    GoodCase{"BomSkipped", "\xEF\xBB\xBFID,JP\n1,a\n", {{"ID", "JP"}, {"1", "a"}}},
    GoodCase{"NoFinalBreak", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
    GoodCase{"Crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
    GoodCase{"LoneCr", "a\rb\r", {{"a"}, {"b"}}},
    GoodCase{"EmptyFields", ",,\n,\n", {{"", "", ""}, {"", ""}}},
    GoodCase{"TrailingEmptyAtEnd", "a,", {{"a", ""}}},
    GoodCase{"BlankLinesSkipped", "a\n\n\r\nb\n", {{"a"}, {"b"}}},
    GoodCase{"QuotedComma", "\"a,b\",c", {{"a,b", "c"}}},
    GoodCase{"DoubledQuote", "\"say \"\"hi\"\"\"", {{"say \"hi\""}}},
    GoodCase{"OnlyQuotes", "\"\"\"\"", {{"\""}}},
    GoodCase{"QuotedEmpty", "\"\",x", {{"", "x"}}},
    GoodCase{"QuotedLineBreaks", "\"one\ntwo\",\"three\r\nfour\"\nz", {{"one\ntwo", "three\nfour"}, {"z"}}},
    GoodCase{"BlanksKept", " a , b ", {{" a ", " b "}}},
    GoodCase{"Japanese", "ID,JP\nSTR_UI_POINT,\xE3\x83\x9D\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x88\n",
             {{"ID", "JP"}, {"STR_UI_POINT", "\xE3\x83\x9D\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\x88"}}},
    GoodCase{"FourByteCharacter", "\xF0\x9F\x96\x8B", {{"\xF0\x9F\x96\x8B"}}}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

struct BadCase {
    char const* name;
    std::string text;
    int line;
    char const* message_part;
};

class CsvRejects : public testing::TestWithParam<BadCase> {};

TEST_P(CsvRejects, WithLine)
{
    Table const table = parse(GetParam().text);
    ASSERT_FALSE(table.ok());
    EXPECT_EQ(table.error_line, GetParam().line);
    EXPECT_THAT(table.error, testing::HasSubstr(GetParam().message_part));
    EXPECT_THAT(table.error, testing::StartsWith("line " + std::to_string(GetParam().line) + ":"));
}

INSTANTIATE_TEST_SUITE_P(Inputs, CsvRejects, testing::Values(
    BadCase{"UnterminatedAtEnd", "a\nb,\"open", 2, "never closed"},
    BadCase{"UnterminatedNamesStartLine", "a\n\"x\ny\nz", 2, "never closed"},
    BadCase{"QuoteInsideUnquoted", "a\nab\"c\n", 2, "quote inside"},
    BadCase{"TextAfterClosingQuote", "\"a\"b,c", 1, "after the closing quote"},
    BadCase{"TextAfterClosingQuoteOnLaterLine", "x\n\"a\nb\"c", 3, "after the closing quote"},
    BadCase{"BadUtf8", "ok\n\xFF\n", 2, "not UTF-8"},
    BadCase{"TruncatedUtf8", "ok,\xE3\x83", 1, "not UTF-8"},
    BadCase{"OverlongUtf8", "\xC0\xAF", 1, "not UTF-8"},
    BadCase{"SurrogateUtf8", "\xED\xA0\x80", 1, "not UTF-8"},
    BadCase{"BadUtf8InQuotes", "\"a\xC3\"", 1, "not UTF-8"}),
    [](auto const& param_info) { return std::string(param_info.param.name); });

TEST(Csv, RowsRememberTheLineTheyStartOn)
{
    Table const table = parse("ID\n\"multi\nline\"\n\nlast\n");
    ASSERT_TRUE(table.ok()) << table.error;
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0].line, 1);
    EXPECT_EQ(table.rows[1].line, 2);
    EXPECT_EQ(table.rows[2].line, 5);
}

TEST(Csv, KeepsRowsReadBeforeAFault)
{
    Table const table = parse("a,b\nc,\"d");
    EXPECT_FALSE(table.ok());
    // The unfinished second row is dropped whole, including its complete field "c".
    EXPECT_EQ(fieldsOf(table), (Fields{{"a", "b"}}));
}

TEST(Csv, EscapedRowsReadBackUnchanged)
{
    std::vector<std::string> const fields = {
        "plain", "", "a,b", "say \"hi\"", "two\nlines", " edge ", "\"", "\xE6\x9C\xAC"};
    // The middle row holds one empty field. Written as nothing it would be a blank line, which the
    // reader skips, and the row would be lost.
    Table const table = parse(formatRow(fields) + "\r\n" + formatRow({""}) + "\n" + formatRow(fields));
    ASSERT_TRUE(table.ok()) << table.error;
    EXPECT_EQ(fieldsOf(table), (Fields{fields, {""}, fields}));
    // A field that starts with the byte order mark has to survive at the very start of the text,
    // where a bare mark is skipped.
    Table const marked = parse(formatRow({"\xEF\xBB\xBF", "x"}));
    EXPECT_EQ(fieldsOf(marked), (Fields{{"\xEF\xBB\xBF", "x"}}));
    EXPECT_EQ(escapeField("plain"), "plain");
    EXPECT_EQ(escapeField("a,b"), "\"a,b\"");
}

TEST(Csv, FileThatCannotBeOpenedIsAnError)
{
    Table const table = parseFile(std::filesystem::path(QM_BUILD_DIR) / "no-such-dir" / "x.csv");
    EXPECT_FALSE(table.ok());
    EXPECT_THAT(table.error, testing::HasSubstr("cannot open"));
}

TEST(Csv, ParsesAFile)
{
    auto const path = std::filesystem::path(QM_BUILD_DIR) / "csv_test_file.csv";
    {
        // Binary mode keeps "\r\n" as written on every platform, and the inner block closes the
        // stream before the file is parsed.
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBFID,JP\r\n1,\"a\r\nb\"\r\n";
    }
    Table const table = parseFile(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(table.ok()) << table.error;
    EXPECT_EQ(fieldsOf(table), (Fields{{"ID", "JP"}, {"1", "a\nb"}}));
}

}
}
