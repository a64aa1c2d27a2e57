/*
 * Turns the authored scenario CSV files into BookSheet rows and refuses a book that breaks an
 * authoring rule. readBookReferences collects the speaker keys, texture labels and layers that
 * rows may name; readBookSource then takes those references, checks the folder and sheet names,
 * and passes each row after the header to a SheetChecker. Problems are appended to the caller's
 * list instead of stopping at the first, so one run shows as many as it can. The references have
 * to be read first, since a row naming a speaker or texture absent from them is reported.
 */
#include "tools/book_bundler/BookSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>

#include "platform/base/Csv.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

using Kind = BookReferences::Kind;

// Command is cell 0 and Arg1 to Arg6 are cells 1 to 6, so a cell's index is also its Arg number;
// Text and English follow them.
constexpr int text_cell = 7;
constexpr int english_cell = 8;

// Strips ASCII blanks and the ideographic space from both ends, one character per pass, so mixed
// runs of the two go as well. A cell of nothing but blanks comes back empty.
std::string trimmed(std::string_view text)
{
    // This space takes several bytes in UTF-8, so it is compared and removed as a string, not as a
    // char.
    constexpr std::string_view ideographic_space = "\u3000";
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
            text.remove_prefix(1);
        else if (text.starts_with(ideographic_space))
            text.remove_prefix(ideographic_space.size());
        else if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
            text.remove_suffix(1);
        else if (text.ends_with(ideographic_space))
            text.remove_suffix(ideographic_space.size());
        else
            return std::string(text);
    }
}

// The whole cell must be one number that is zero or more: "0.5" passes, "0.5s" stops before the
// end, and "-1" and an empty cell fail. from_chars also reads "inf" and "nan", hence the isfinite
// test.
bool isSeconds(const std::string& text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= 0;
}

// As isSeconds, but negative numbers pass, since an offset may go either way.
bool isOffset(const std::string& text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Matches the exact spelling without trimming, so "sprite" or "Sprite " gives nullopt and the
// caller reports the row.
std::optional<Kind> kindOf(const std::string& text)
{
    if (text == "Background")
        return Kind::Background;
    if (text == "Sprite")
        return Kind::Sprite;
    return std::nullopt;
}

// The returned reference stays valid for the whole run, as both headers are static and built once.
// The English header is the Japanese one with a ninth column, so the two can't drift apart.
const std::vector<std::string>& headerOf(bool english)
{
    static const std::vector<std::string> japanese {"Command", "Arg1", "Arg2", "Arg3", "Arg4", "Arg5", "Arg6", "Text"};
    static const std::vector<std::string> with_english = [] {
        auto h = japanese;
        h.push_back("English");
        return h;
    }();
    return english ? with_english : japanese;
}

// Reads a settings table whose first row must be `header`; rows of other widths are problems.
std::vector<csv::Row> readTable(const fs::path& file, const std::vector<std::string>& header, std::vector<BookProblem>& problems)
{
    auto table = csv::parseFile(file);
    if (!table.ok()) {
        problems.push_back({file, table.error_line, table.error});
        return {};
    }
    // Without the right header the columns can't be relied on, so no row is read. Callers get an
    // empty table and go on to the next one.
    if (table.rows.empty() || table.rows.front().fields != header) {
        problems.push_back({file, 1, "the header must be " + csv::formatRow(header)});
        return {};
    }
    std::vector<csv::Row> rows;
    // Row 0 is the header. Only rows of the header's width are kept, which lets callers index
    // fields without a bounds check.
    for (std::size_t i = 1; i < table.rows.size(); ++i) {
        if (table.rows[i].fields.size() != header.size())
            problems.push_back({file, table.rows[i].line, "expected " + std::to_string(header.size()) + " fields"});
        else
            rows.push_back(std::move(table.rows[i]));
    }
    return rows;
}

// The path is split into parts because the prefix alone is not enough: "Novel/Texture/../x.png"
// starts correctly but leads out of the folder. Backslashes are refused because they separate
// parts on some platforms only.
bool isResourcePath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return false;
    for (const auto& part : fs::path(path))
        if (part == ".." || part == ".")
            return false;
    return path.starts_with("Novel/Texture/");
}

// The commands checked by their first argument alone.
bool isPlainCommand(std::string const& command)
{
    // Without this list a correct row such as Wait with 1.5 would pass its own test in check, fall
    // through the chain and be reported as an unknown command.
    return command == "RemoveSprite" || command == "Wait" || command == "Jump" || command == "Music" || command == "Voice";
}

// One file name taken apart: "02_kami_sub_012.csv" gives order 2 and sheet "kami_sub_012".
struct SheetFile {
    int order;
    std::string sheet;
    fs::path path;
};

// Checks the rows of one sheet, one call of check for each. It keeps references to the file path,
// the book references and the problem list, so all three must outlive it.
class SheetChecker {
public:
    SheetChecker(const fs::path& file, bool english, const BookReferences& references, std::vector<BookProblem>& problems)
        : file_(file), english_(english), references_(references), problems_(problems)
    {
    }

    // An empty Command makes a text row, anything else a command row, and the two follow different
    // rules. The line is stored first because report attaches it to the problems found below.
    void check(const std::vector<std::string>& cells, int line)
    {
        line_ = line;
        std::size_t width = headerOf(english_).size();
        // A row that is too wide has probably shifted columns, so it gets this one problem and no
        // further checks. A shorter row is fine: its missing cells count as empty.
        if (cells.size() > width) {
            report("the row has " + std::to_string(cells.size()) + " fields, the header " + std::to_string(width));
            return;
        }
        auto cell = [&](std::size_t i) { return i < cells.size() ? cells[i] : std::string(); };
        std::string command = trimmed(cell(0));
        std::string text = trimmed(cell(text_cell));
        std::string english = trimmed(cell(english_cell));

        if (command.empty()) {
            // Cells 2 to 6 are Arg2 to Arg6. One report per row is enough, however many of them
            // are filled.
            for (std::size_t i = 2; i < text_cell; ++i)
                if (!trimmed(cell(i)).empty()) {
                    report("a text row leaves Arg2 to Arg6 empty (is a cell in the wrong column?)");
                    break;
                }
            // The text goes in both raw and trimmed, because a cue is recognised by the very first
            // characters of the cell.
            checkLine(trimmed(cell(1)), cell(text_cell), text, english);
            return;
        }
        // Fade rows are the only commands that may carry text.
        bool fade = command == "FadeIn" || command == "FadeOut";
        if (!fade && (!text.empty() || !english.empty()))
            report("a " + command + " row must leave Text and English empty (the text reader would show them)");
        std::string arg1 = trimmed(cell(1));
        if (command == "Background")
            checkBackground(cells);
        else if (command == "Sprite")
            checkSprite(cells);
        else if (command == "RemoveSprite" && arg1.empty())
            report("RemoveSprite needs a sprite name in Arg1");
        else if (command == "Wait" && !isSeconds(arg1))
            report("Wait needs a time in seconds in Arg1, not '" + cell(1) + "'");
        else if (command == "Jump" && arg1.empty())
            report("Jump needs a scenario label in Arg1");
        // Which tracks and clips there are is the content check's to say (it reads the music folder).
        else if (command == "Music" && arg1.empty())
            report("Music needs a track or none in Arg1");
        else if (command == "Voice" && arg1.empty())
            report("Voice needs a clip name in Arg1");
        else if (!fade && !isPlainCommand(command))
            report("unknown command '" + command
                + "' (Background, Sprite, RemoveSprite, FadeOut, FadeIn, Wait, Jump, Music, Voice)");
        // Applies to every command row, whatever the command, and comes on top of any problem
        // reported above.
        if (!trimmed(cell(6)).empty() && !isSeconds(trimmed(cell(6))))
            report("Arg6 is the fade time in seconds, not '" + cell(6) + "'");
    }

private:
    void report(std::string message) { problems_.push_back({file_, line_, std::move(message)}); }

    void checkLine(const std::string& speaker, const std::string& raw_text, const std::string& text, const std::string& english)
    {
        // Cue rows need no translation, but their speaker is still checked. The raw cell decides,
        // so a blank before "//" makes it an ordinary line.
        bool cue = raw_text.starts_with("//") || raw_text.starts_with("@");
        if (!speaker.empty() && !references_.speakers.contains(speaker))
            report("speaker key '" + speaker + "' is not in CHARA_LIST");
        if (!english_ || cue)
            return;
        // In an English book Text and English must be both filled or both empty; the two tests
        // cover the two ways to break that.
        if (!text.empty() && english.empty())
            report("the line has no English translation");
        if (text.empty() && !english.empty())
            report("the English line has no Japanese original in Text (the reader would skip it)");
    }

    // The label must exist and also be of the wanted kind, so a background's label on a Sprite row
    // is a problem of its own.
    void checkTexture(const std::string& label, Kind kind)
    {
        auto found = references_.textures.find(label);
        if (found == references_.textures.end())
            report("texture label '" + label + "' is not in the texture settings");
        else if (found->second != kind)
            report("texture label '" + label + "' is not a " + (kind == Kind::Background ? "background" : "sprite"));
    }

    void checkLayer(const std::string& layer, Kind kind)
    {
        // The layer is optional. The layer settings must mark exactly one default for each kind,
        // see readBookReferences.
        if (layer.empty())
            return;
        auto found = references_.layers.find(layer);
        if (found == references_.layers.end() || found->second != kind)
            report("layer '" + layer + "' is not a " + (kind == Kind::Background ? "background" : "sprite")
                + " layer of the layer settings");
    }

    void checkBackground(const std::vector<std::string>& cells)
    {
        std::string label = cells.size() > 1 ? trimmed(cells[1]) : "";
        if (label.empty())
            report("Background needs a texture label in Arg1");
        else
            checkTexture(label, Kind::Background);
        checkLayer(cells.size() > 3 ? trimmed(cells[3]) : "", Kind::Background);
        checkOffsets(cells);
    }

    void checkOffsets(const std::vector<std::string>& cells)
    {
        // The index serves as cell position and as Arg number in the message. Empty offsets are
        // allowed.
        for (std::size_t i : {4u, 5u})
            if (cells.size() > i && !trimmed(cells[i]).empty() && !isOffset(trimmed(cells[i])))
                report("Arg" + std::to_string(i) + " is an offset in canvas units, not '" + cells[i] + "'");
    }

    void checkSprite(const std::vector<std::string>& cells)
    {
        std::string name = cells.size() > 1 ? trimmed(cells[1]) : "";
        std::string label = cells.size() > 2 ? trimmed(cells[2]) : "";
        if (name.empty()) {
            report("Sprite needs a sprite name in Arg1");
            // With no name there is nothing to fall back on as a label, so the remaining checks
            // are skipped.
            return;
        }
        // When Arg2 is empty the sprite's name doubles as its texture label: a name "yuzu" alone
        // needs a sprite texture labelled "yuzu".
        checkTexture(label.empty() ? name : label, Kind::Sprite);
        checkLayer(cells.size() > 3 ? trimmed(cells[3]) : "", Kind::Sprite);
        checkOffsets(cells);
    }

    const fs::path& file_;
    bool english_;
    const BookReferences& references_;
    std::vector<BookProblem>& problems_;
    // The line of the row being checked, set by check before anything can be reported.
    int line_ = 0;
};

}

// Gives "a.csv:12: message", or "a.csv: message" when line is 0 and the problem concerns the file
// as a whole.
std::string BookProblem::describe() const
{
    return file.string() + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message;
}

// Always returns what could be read, even when problems were added, so the caller has to look at
// the list to know whether the references are complete.
BookReferences readBookReferences(const fs::path& chara_list, const fs::path& textures, const fs::path& layers,
    std::vector<BookProblem>& problems)
{
    BookReferences references;
    for (const auto& row : readTable(chara_list, {"Key", "Japanese", "English"}, problems))
        references.speakers.insert(trimmed(row.fields[0]));

    for (const auto& row : readTable(textures, {"Label", "Kind", "Path", "Description"}, problems)) {
        // The tests form one chain, so a row gets at most one problem and its label is stored only
        // if kind and path are valid. On a repeated label the first entry stays.
        auto kind = kindOf(row.fields[1]);
        if (!kind)
            problems.push_back({textures, row.line, "Kind must be Background or Sprite"});
        else if (!isResourcePath(row.fields[2]))
            problems.push_back({textures, row.line, "Path must be a resource path below Novel/Texture/"});
        else if (!references.textures.emplace(row.fields[0], *kind).second)
            problems.push_back({textures, row.line, "texture label '" + row.fields[0] + "' is listed twice"});
    }

    // Counts default layers per kind. Only rows that pass every test are counted, so a faulty
    // default row can also cause the problem reported after the loop.
    std::map<Kind, int> defaults;
    for (const auto& row : readTable(layers, {"Name", "Kind", "Order", "Default"}, problems)) {
        auto kind = kindOf(row.fields[1]);
        int order = 0;
        // The order is only tested here, not kept. "-1" is accepted; "1.5" stops before the end of
        // the field, and "+1" or an empty field is an error.
        auto [end, ec] = std::from_chars(row.fields[2].data(), row.fields[2].data() + row.fields[2].size(), order);
        if (!kind)
            problems.push_back({layers, row.line, "Kind must be Background or Sprite"});
        else if (ec != std::errc() || end != row.fields[2].data() + row.fields[2].size())
            problems.push_back({layers, row.line, "Order must be a whole number"});
        else if (row.fields[3] != "0" && row.fields[3] != "1")
            problems.push_back({layers, row.line, "Default must be 0 or 1"});
        else if (!references.layers.emplace(row.fields[0], *kind).second)
            problems.push_back({layers, row.line, "layer '" + row.fields[0] + "' is listed twice"});
        else if (row.fields[3] == "1")
            ++defaults[*kind];
    }
    // An unreadable layer table leaves both counts at 0 and is reported here too.
    if (defaults[Kind::Background] != 1 || defaults[Kind::Sprite] != 1)
        problems.push_back({layers, 0, "exactly one background layer and one sprite layer must be the default"});
    return references;
}

std::optional<std::vector<BookSheet>> readBookSource(const fs::path& book_folder, const BookReferences& references,
    std::vector<BookProblem>& problems)
{
    // The list may already hold problems from earlier calls. Only growth beyond this size counts
    // against this book.
    std::size_t problems_before = problems.size();
    std::string book = book_folder.filename().string();
    // A path ending in a slash has an empty filename; its parent path then ends in the book's
    // name.
    if (book.empty())
        book = book_folder.parent_path().filename().string();
    bool english = book.ends_with("_en");

    // A book is named <prefix><group as three digits>[_en]; its sheets share the prefix.
    static const std::regex book_name(R"(([a-z]+_(main|sub)_)(\d{3})(_en)?)");
    static const std::regex sheet_file(R"((\d{2,})_(.+)\.csv)");
    std::smatch book_match;
    if (!std::regex_match(book, book_match, book_name)) {
        problems.push_back({book_folder, 0, "a book folder is named like kashi_main_001 or kami_sub_002_en"});
        return std::nullopt;
    }
    // For "kami_sub_002_en" the prefix is "kami_sub_", side is true and the group is 2. book_match
    // points into book, so book must not change before these are read.
    std::string prefix = book_match[1];
    bool side = book_match[2] == "sub";
    int group = std::stoi(book_match[3]);

    std::vector<SheetFile> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(book_folder, ec)) {
        std::string name = entry.path().filename().string();
        std::smatch m;
        // Any stray entry, a subfolder or a note for instance, is a problem and so keeps the whole
        // book from being returned.
        if (!entry.is_regular_file() || !std::regex_match(name, m, sheet_file)) {
            problems.push_back({entry.path(), 0, "a sheet file is named <NN>_<sheet>.csv"});
            continue;
        }
        files.push_back({std::stoi(m[1]), m[2], entry.path()});
    }
    if (ec) {
        problems.push_back({book_folder, 0, "cannot list the folder: " + ec.message()});
        return std::nullopt;
    }
    // No return is needed: the loop below has nothing to do and the added problem makes the result
    // nullopt.
    if (files.empty())
        problems.push_back({book_folder, 0, "the book has no sheets"});
    // A directory lists its entries in no fixed order, so the sheets are sorted by number before
    // their sequence is checked.
    std::sort(files.begin(), files.end(), [](const SheetFile& a, const SheetFile& b) { return a.order < b.order; });

    static const std::regex sheet_name(R"(([a-z]+_(?:main|sub)_)(\d{3})(_en)?)");
    std::vector<BookSheet> sheets;
    // The last chapter number seen, 0 while there is none. The first chapter of a volume may
    // therefore have any number.
    int previous_number = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& file = files[i];
        // Also catches repeated numbers: with two files numbered 01, the second stands where 02 is
        // expected. After a gap every later file is reported as well, and none of them is read.
        if (file.order != static_cast<int>(i) + 1) {
            problems.push_back({file.path, 0, "sheets are numbered 01, 02, ... without gaps; expected "
                + std::to_string(i + 1) + " here"});
            continue;
        }
        std::smatch m;
        // The sheet must share the book's prefix and its _en ending, so a Japanese sheet can't
        // slip into an English book, where the header has one more column.
        if (!std::regex_match(file.sheet, m, sheet_name) || m[1] != prefix || m[3].matched != english) {
            problems.push_back({file.path, 0, "the sheet of book " + book + " is named " + prefix + "<nnn>"
                + (english ? "_en" : "")});
            continue;
        }
        int number = std::stoi(m[2]);
        // Side stories go in groups of ten: 1 to 10 belong to group 1 and 11 to 20 to group 2. For
        // 11, (11 - 1) / 10 + 1 is 2.
        if (side && (number - 1) / 10 + 1 != group)
            problems.push_back({file.path, 0, "side story " + std::to_string(number) + " belongs in group "
                + std::to_string((number - 1) / 10 + 1) + ", not in " + book});
        if (!side && previous_number != 0 && number != previous_number + 1)
            problems.push_back({file.path, 0, "chapters of a volume follow one another; expected "
                + std::to_string(previous_number + 1)});
        // Updated even after a wrong number, so one gap gives one problem: for 5, 7, 8 only 7 is
        // reported.
        previous_number = number;

        auto table = csv::parseFile(file.path);
        if (!table.ok()) {
            problems.push_back({file.path, table.error_line, table.error});
            continue;
        }
        if (table.rows.empty() || table.rows.front().fields != headerOf(english)) {
            problems.push_back({file.path, 1, "the header must be " + csv::formatRow(headerOf(english))});
            continue;
        }
        SheetChecker checker(file.path, english, references, problems);
        BookSheet sheet {file.sheet, {}};
        // The header row is kept as the first row of the sheet but not checked. Each row is
        // checked before its fields are moved out, as they are gone afterwards.
        for (std::size_t r = 0; r < table.rows.size(); ++r) {
            if (r > 0)
                checker.check(table.rows[r].fields, table.rows[r].line);
            sheet.rows.push_back(std::move(table.rows[r].fields));
        }
        sheets.push_back(std::move(sheet));
    }
    // Sheets gathered so far are dropped if anything was wrong, so a caller never gets part of a
    // book.
    if (problems.size() != problems_before)
        return std::nullopt;
    return sheets;
}

}
