/*
 * Reads CSV text into rows and writes fields back in a form the reader accepts. parseFile loads
 * the bytes and hands them to parse, which runs a Reader once over the text: read skips blank
 * lines, readRow collects fields, and the field readers stop at the separator without consuming
 * it. The first fault is stored in the table, and every level then returns. formatRow and
 * escapeField do the reverse and quote where the reader would otherwise see something else.
 */
#include "platform/base/Csv.h"

#include "platform/base/Utf8.h"

#include <fstream>
#include <iterator>

namespace qm::csv {

namespace {

// A single-use cursor: read moves the table out at the end. pos_ is the next unread byte, and
// line_ grows only in skipLineBreak, so every line break must be consumed there for messages to
// name the right line.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text)
    {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }

    Table read()
    {
        while (pos_ < text_.size() && table_.ok()) {
            // Only a line without characters is skipped; one holding a single blank becomes a row
            // with one field.
            if (atLineBreak()) {
                skipLineBreak();
                continue;
            }
            readRow();
        }
        return std::move(table_);
    }

private:
    bool atLineBreak() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    void skipLineBreak()
    {
        // CRLF is one break and counts as one line; a lone CR or LF does too.
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
            ++pos_;
        ++pos_;
        ++line_;
    }

    void fail(int line, std::string message)
    {
        table_.error = "line " + std::to_string(line) + ": " + std::move(message);
        table_.error_line = line;
    }

    // Copies one UTF-8 character into `out`; false (with the fault recorded) when malformed.
    bool takeCharacter(std::string& out)
    {
        // On malformed input pos_ does not move and nothing is appended.
        size_t const length = utf8::sequenceLength(text_, pos_);
        if (length == 0) {
            fail(line_, "bytes that are not UTF-8");
            return false;
        }
        out.append(text_.substr(pos_, length));
        pos_ += length;
        return true;
    }

    void readRow()
    {
        Row row;
        // Taken before the fields are read, since a quoted field may advance line_.
        row.line = line_;
        while (true) {
            std::string field;
            // The unfinished row is discarded; rows completed earlier stay in the table.
            if (!readField(field))
                return;
            row.fields.push_back(std::move(field));
            if (pos_ >= text_.size())
                break;
            if (text_[pos_] == ',') {
                // After a comma another field is always read, even at the end of the text: "a,"
                // gives "a" and an empty field.
                ++pos_;
                continue;
            }
            skipLineBreak();
            break;
        }
        table_.rows.push_back(std::move(row));
    }

    // Reads one field and stops at the comma, line break or end that follows it.
    bool readField(std::string& field)
    {
        // The bounds test matters after a trailing comma, when pos_ may already be at the end.
        if (pos_ < text_.size() && text_[pos_] == '"')
            return readQuotedField(field);
        while (pos_ < text_.size() && text_[pos_] != ',' && !atLineBreak()) {
            if (text_[pos_] == '"') {
                fail(line_, "a quote inside a field that does not start with a quote "
                            "(quote the whole field and write the quote as \"\")");
                return false;
            }
            if (!takeCharacter(field))
                return false;
        }
        return true;
    }

    bool readQuotedField(std::string& field)
    {
        // An unclosed quote swallows the rest of the text, so the fault names the line where the
        // field began.
        int const start_line = line_;
        ++pos_;
        while (true) {
            if (pos_ >= text_.size()) {
                fail(start_line, "a quoted field is never closed");
                return false;
            }
            char const c = text_[pos_];
            if (c == '"') {
                // A doubled quote is one literal quote and a single one closes the field: "a""b"
                // in the text reads as a"b.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    field.push_back('"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            // Every kind of break is stored as LF, while skipLineBreak keeps the line count right.
            if (c == '\r' || c == '\n') {
                field.push_back('\n');
                skipLineBreak();
                continue;
            }
            if (!takeCharacter(field))
                return false;
        }
        if (pos_ < text_.size() && text_[pos_] != ',' && !atLineBreak()) {
            fail(line_, "text after the closing quote of a field");
            return false;
        }
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    Table table_;
};

}

Table parse(std::string_view text)
{
    return Reader(text).read();
}

Table parseFile(std::filesystem::path const& path)
{
    // Binary mode keeps the bytes as they are, so the parser itself handles CR and CRLF.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Table table;
        table.error = "cannot open " + path.string();
        return table;
    }
    std::string const text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Table table;
        table.error = "cannot read " + path.string();
        return table;
    }
    return parse(text);
}

std::string escapeField(std::string_view field)
{
    bool const edge_blank = !field.empty() && (field.front() == ' ' || field.back() == ' ' ||
                                               field.front() == '\t' || field.back() == '\t');
    // A field that starts with a byte order mark is quoted, so that as the first field of a
    // file it is not taken for the mark itself.
    bool const leading_mark = field.substr(0, 3) == "\xEF\xBB\xBF";
    if (!edge_blank && !leading_mark && field.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(field);
    // A field a"b is written as "a""b". Line breaks are copied unchanged, so a CR or CRLF inside a
    // field comes back as LF when read.
    std::string out = "\"";
    for (char const c : field) {
        if (c == '"')
            out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string formatRow(std::vector<std::string> const& fields)
{
    // A lone empty field written bare would be a blank line, which a reader skips.
    if (fields.size() == 1 && fields[0].empty())
        return "\"\"";
    // Two empty fields give a bare comma; a record with no fields gives an empty string.
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        out += escapeField(fields[i]);
    }
    return out;
}

}
