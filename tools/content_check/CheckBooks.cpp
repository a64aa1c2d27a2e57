/*
 * Checks that the scenario sheets under the books folder and the Story and Sub lists agree, and
 * that the sheets' rows name existing speakers, textures, layers, music and voice clips.
 * checkBooks first indexes the sheets by label, then works out from each list row where its
 * Japanese and English sheets belong, noting these labels as expected. Sheets left over belong to
 * no list row and are reported. The rows are checked last, against tables read once for all
 * sheets.
 */
#include "Checks.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "platform/novel/NovelContent.h"
#include "platform/novel/NovelScript.h"

#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace qm::content_check {
namespace {

namespace fs = std::filesystem;

constexpr char const* kBooks = "assets/books";

struct Sheet {
    std::string file;   // relative to the root
    std::string book;   // folder/book
    int order = 0;      // NN
};

// Every sheet below assets/books, by its label.
std::map<std::string, Sheet> findSheets(Context& context)
{
    std::map<std::string, Sheet> sheets;
    static std::regex const name_form(R"((\d{2})_(.+)\.csv)");
    fs::path const books = context.root / kBooks;
    std::error_code error;
    // With no books folder the index is empty, and each sheet the lists ask for is then reported
    // as missing.
    if (!fs::is_directory(books, error))
        return sheets;
    for (auto const& entry : fs::recursive_directory_iterator(books, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".csv")
            continue;
        fs::path const relative = fs::relative(entry.path(), books);
        std::string const name = relative.filename().string();
        std::smatch match;
        // Only files exactly at folder/book/NN_label.csv count, which makes three path parts.
        // Others are passed over without a report here; if a list needs such a sheet, it shows up
        // as missing.
        if (std::distance(relative.begin(), relative.end()) != 3 || !std::regex_match(name, match, name_form))
            continue;
        std::string const file = std::string(kBooks) + "/" + relative.generic_string();
        Sheet sheet{file, relative.parent_path().generic_string(), std::stoi(match[1])};
        // emplace keeps the sheet found first, so a second one with the same label is reported but
        // its rows are not checked.
        auto const [existing, fresh] = sheets.emplace(match[2], sheet);
        if (!fresh)
            context.report(file, 0, "a second sheet " + std::string(match[2]) + " (the first is " + existing->second.file + ")");
    }
    return sheets;
}

// Looks a sheet up by label alone, so one in the wrong book or under the wrong number is reported
// as misplaced, not as missing. An order of 0 means the list sets no number and any will do.
void requireSheet(Context& context, std::map<std::string, Sheet> const& sheets, std::set<std::string>& expected,
                  std::string const& label, std::string const& book, int order, List const& list, Row const& row)
{
    // Noted before the lookup, so that a misplaced sheet is not reported a second time as
    // belonging to no list.
    expected.insert(label);
    auto const found = sheets.find(label);
    // An order of 3 is written "03", and an unknown one "NN".
    std::string const where = book + "/" + (order > 0 ? (order < 10 ? "0" : "") + std::to_string(order) : std::string("NN")) + "_" + label + ".csv";
    if (found == sheets.end())
        context.report(list, row, "no scenario sheet " + std::string(kBooks) + "/" + where);
    else if (found->second.book != book || (order > 0 && found->second.order != order))
        context.report(found->second.file, 0, "the sheet belongs in " + std::string(kBooks) + "/" + where);
}

// The trimmed first column as a set, without the header row.
std::set<std::string> column0(Context& context, std::string const& file)
{
    std::set<std::string> keys;
    auto const rows = readCsv(context, file, nullptr);
    for (size_t i = 1; i < rows.size(); ++i)
        if (!rows[i].empty())
            keys.insert(std::string(trim(rows[i][0])));
    return keys;
}

// Labels of textures.csv or names of layers.csv by kind (column 1: Background or Sprite).
std::map<std::string, std::set<std::string>> byKind(Context& context, std::string const& file)
{
    // Both kinds are entered up front so that the at(command) lookups in checkSheetRows find a set
    // even when the table has no rows of that kind.
    std::map<std::string, std::set<std::string>> names = {{"Background", {}}, {"Sprite", {}}};
    auto const rows = readCsv(context, file, nullptr);
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].size() > 1)
            names[std::string(trim(rows[i][1]))].insert(std::string(trim(rows[i][0])));
    return names;
}

// Row 0 is the header. Commands that refer to nothing in the tables or folders are skipped.
void checkSheetRows(Context& context, Sheet const& sheet, std::set<std::string> const& speakers,
                    std::map<std::string, std::set<std::string>> const& textures,
                    std::map<std::string, std::set<std::string>> const& layers, NovelContent const& novel)
{
    std::vector<int> lines;
    auto const rows = readCsv(context, sheet.file, &lines);
    // Rows may be shorter than the header; a missing cell reads as empty.
    auto cell = [](std::vector<std::string> const& row, size_t i) { return i < row.size() ? std::string(trim(row[i])) : std::string(); };
    for (size_t i = 1; i < rows.size(); ++i) {
        std::string const command = cell(rows[i], 0);
        if (command.empty()) {
            std::string const speaker = cell(rows[i], 1);
            if (!speaker.empty() && !speakers.count(speaker))
                context.report(sheet.file, lines[i], "the speaker " + speaker + " is not in CHARA_LIST");
            continue;
        }
        if (command == "Music") {
            std::string const track = cell(rows[i], 1);
            // "none" is a valid value of its own and needs no track.
            if (track != "none" && !novel.hasMusic(track))
                context.report(sheet.file, lines[i], "Music names no track of the music folder ('" + track + "')");
            continue;
        }
        if (command == "Voice") {
            if (auto problem = voiceClipProblem(cell(rows[i], 1)))
                context.report(sheet.file, lines[i], *problem);
            continue;
        }
        if (command != "Background" && command != "Sprite")
            continue;
        // A sprite without a label in Arg2 uses its name in Arg1 as the label; a background has
        // its label in Arg1.
        std::string const label = command == "Sprite" && cell(rows[i], 2).empty() ? cell(rows[i], 1)
                                  : command == "Sprite"                          ? cell(rows[i], 2)
                                                                                 : cell(rows[i], 1);
        if (!textures.at(command).count(label))
            context.report(sheet.file, lines[i], "the texture label " + label + " is not a " + command + " of novel/textures.csv");
        std::string const layer = cell(rows[i], 3);
        if (!layer.empty() && !layers.at(command).count(layer))
            context.report(sheet.file, lines[i], "the layer " + layer + " is not a " + command + " layer of novel/layers.csv");
    }
}

// What the novel player finds wrong in its own tables (textures, layers, speakers), as it
// reports it when it loads them: "<file>:<line>: <what>".
void checkNovelTables(Context& context)
{
    std::vector<std::string> problems;
    NovelContent::load(context.root / "assets/content", &problems);
    std::regex const form(R"(^(.*):([0-9]+): (.*)$)");
    for (auto const& problem : problems) {
        std::smatch part;
        // A problem that doesn't have the file and line form is still reported, against the
        // content folder as a whole.
        if (std::regex_match(problem, part, form))
            context.report(std::filesystem::path(part[1].str()).lexically_relative(context.root).string(),
                std::stoi(part[2].str()), part[3].str());
        else
            context.report("assets/content", 0, problem);
    }
}

}

void checkBooks(Context& context)
{
    checkNovelTables(context);
    auto const sheets = findSheets(context);
    std::set<std::string> expected;
    for (auto const& row : context.list("Story").rows) {
        // The row doesn't say which pair it belongs to, so each pair's file name is built and
        // compared with the ID. Chapters count from 1 within a volume: if a volume starts at
        // number 11, its chapter 3 is number 13.
        for (int pair = 1; pair <= Const::PAIR_MAX; ++pair) {
            auto const volume = parseInt(row[PARA1]);
            auto const chapter = parseInt(row[PARA2]);
            if (!volume || !chapter ||
                row[ID] != Util::getStoryFileName(pair, Const::STORY_KBN_MAIN, Util::getStoryFirstNo(pair, *volume) + *chapter - 1))
                continue;
            // Pairs count from 1, the array from 0.
            auto const& info = Const::PAIRS[static_cast<size_t>(pair - 1)];
            std::string const book = std::string(info.sub_word) + "/" + std::string(info.main_word) + "_main_" + formatThreeDigits(*volume);
            requireSheet(context, sheets, expected, row[ID], book, *chapter, context.list("Story"), row);
            requireSheet(context, sheets, expected, row[ID] + "_en", book + "_en", *chapter, context.list("Story"), row);
        }
    }
    for (auto const& row : context.list("Sub").rows) {
        int const pair = Util::getPairFromSubStory(row[ID]);
        if (pair < 1)
            continue;
        auto const& info = Const::PAIRS[static_cast<size_t>(pair - 1)];
        // The number is the last three characters of the ID, or the whole ID if it is shorter.
        auto const number = parseInt(row[ID].substr(row[ID].size() - std::min<size_t>(3, row[ID].size())));
        if (!number || *number < 1)
            continue;
        // Ten side stories share a book: number 12 gives (12 - 1) / 10 + 1 = 2, so the book ends
        // in 002.
        std::string const book = std::string(info.sub_word) + "/" + std::string(info.sub_word) + "_sub_" + formatThreeDigits((*number - 1) / 10 + 1);
        // Sub gives no position within the book, hence order 0.
        requireSheet(context, sheets, expected, row[ID], book, 0, context.list("Sub"), row);
        requireSheet(context, sheets, expected, row[ID] + "_en", book + "_en", 0, context.list("Sub"), row);
    }
    // Has to come after both lists, when expected is complete.
    for (auto const& [label, sheet] : sheets)
        if (!expected.count(label))
            context.report(sheet.file, 0, "the sheet " + label + " is no chapter of Story and no side story of Sub");

    std::set<std::string> const speakers = column0(context, "assets/content/CHARA_LIST.csv");
    auto const textures = byKind(context, "assets/content/novel/textures.csv");
    auto const layers = byKind(context, "assets/content/novel/layers.csv");
    // Loaded without a problem list, as checkNovelTables has already reported what is wrong with
    // these tables.
    NovelContent const novel = NovelContent::load(context.root / "assets/content");
    for (auto const& [label, sheet] : sheets)
        checkSheetRows(context, sheet, speakers, textures, layers, novel);
}

}
