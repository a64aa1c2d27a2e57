/*
 * Turns a scenario sheet into the lines of the text page and works out the book and sheet names
 * that lead to it. logLines walks the rows, drops those that `skipped` rejects, and for speech
 * looks up the name and completes the quotation marks from the paired lists of QuotationMarks. The
 * name functions only build strings and open nothing; findSideSheet searches a book that was
 * already found.
 */
#include "story/LogStory.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "platform/base/Utf8.h"

#include <algorithm>

namespace qm {

namespace {

// An empty value, as firstCharacter and lastCharacter give for empty text, matches no mark and
// yields -1.
int positionOf(std::vector<std::string_view> const& marks, std::string_view value)
{
    auto const it = std::find(marks.begin(), marks.end(), value);
    return it == marks.end() ? -1 : static_cast<int>(it - marks.begin());
}

std::string_view cell(BookRow const& row, size_t index) { return index < row.size() ? std::string_view(row[index]) : std::string_view(); }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The Japanese cell (7) decides for both languages, so an English line is dropped along with its
// Japanese counterpart. English also needs cell 8 to exist, so a row of 8 cells can give a line in
// Japanese but not in English.
bool skipped(BookRow const& row, bool english)
{
    size_t const text_cell = english ? 8 : 7;
    if (row.size() <= text_cell)
        return true;
    std::string_view const japanese = row[7];
    std::string_view const japanese_trimmed = utf8::trim(japanese);
    std::string_view const command = utf8::trim(row[0]);
    return japanese_trimmed.empty() || japanese.starts_with("//") || japanese.starts_with("@")
        || contains(japanese_trimmed, "フェードイン") || contains(japanese_trimmed, "フェードアウト")
        || contains(command, "FadeOut") || contains(command, "FadeIn");
}

std::string firstCharacter(std::string_view text)
{
    std::vector<std::string_view> const points = utf8::codePoints(text);
    return points.empty() ? std::string() : std::string(points.front());
}

std::string lastCharacter(std::string_view text)
{
    std::vector<std::string_view> const points = utf8::codePoints(text);
    return points.empty() ? std::string() : std::string(points.back());
}

constexpr std::string_view kIdeographicSpace = "\u3000";

}

QuotationMarks const& QuotationMarks::of(bool english)
{
    static QuotationMarks const japanese{{"（", "「", "『"}, {"）", "」", "』"}};
    static QuotationMarks const english_marks{{"(", "\""}, {")", "\""}};
    return english ? english_marks : japanese;
}

int QuotationMarks::CheckQuotationPreSymbol(std::string_view value) const { return positionOf(openers, value); }

int QuotationMarks::CheckQuotationPostSymbol(std::string_view value) const { return positionOf(closers, value); }

std::vector<LogLine> logLines(BookSheet const& sheet, bool english, SpeakerNames const& names,
    std::vector<std::string>* unknown_keys)
{
    QuotationMarks const& marks = QuotationMarks::of(english);
    std::vector<LogLine> lines;
    for (size_t r = 1; r < sheet.rows.size(); ++r) {
        BookRow const& row = sheet.rows[r];
        if (skipped(row, english))
            continue;
        std::string const text(utf8::trim(row[english ? 8 : 7]));
        std::string const key(utf8::trim(cell(row, 1)));
        if (key.empty()) {
            lines.push_back({r, text});
            continue;
        }
        std::optional<std::string> name = names ? names(key) : std::nullopt;
        if (!name && unknown_keys)
            unknown_keys->push_back(key);
        std::string line = name.value_or(key);
        line += kIdeographicSpace;
        // Only a line with a mark at one end is completed, using the partner at the same position:
        // 「はい gives q = 1 and c = -1, so closers[1], 」, is appended. With marks at both ends or at
        // neither, the text stays as it is.
        int const q = marks.CheckQuotationPreSymbol(firstCharacter(text));
        int const c = marks.CheckQuotationPostSymbol(lastCharacter(text));
        if (q >= 0 && c == -1)
            line += text + std::string(marks.closers[static_cast<size_t>(q)]);
        else if (q == -1 && c >= 0)
            line += std::string(marks.openers[static_cast<size_t>(c)]) + text;
        else
            line += text;
        lines.push_back({r, std::move(line)});
    }
    return lines;
}

// A pair outside 1..4 has no folder, so the name then starts with "/".
std::string storyBookName(int pair, std::string const& file, bool english)
{
    std::string folder = pair >= 1 && pair <= 4 ? std::string(Const::PAIRS[static_cast<size_t>(pair - 1)].sub_word) : std::string();
    return folder + "/" + file + (english ? "_en" : "");
}

std::string mainBookFile(int pair, int volume) { return Util::getStoryFileName(pair, Const::STORY_KBN_MAIN, volume); }

// Ten side stories share a book, by integer division: 11 gives 10 / 10 + 1 = 2 and 20 gives 19 /
// 10 + 1 = 2, while 21 moves on to 3.
std::string sideBookFile(int pair, int no)
{
    std::string const prefix = pair >= 1 && pair <= 4 ? Util::getStoryTop(pair, Const::STORY_KBN_SUB) : std::string();
    return prefix + formatThreeDigits((no - 1) / 10 + 1);
}

std::optional<size_t> findSideSheet(Book const& book, int no, bool english)
{
    for (size_t i = 0; i < book.sheetCount(); ++i) {
        std::string_view const name = book.sheetName(i);
        std::vector<std::string_view> parts;
        for (size_t start = 0;;) {
            size_t const end = name.find('_', start);
            parts.push_back(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
        // Counts from the end: "a_12" in Japanese reads parts[2 - 1] and "a_12_en" in English
        // reads parts[3 - 2], both "12". The size check keeps the unsigned index from wrapping
        // when an English name has no "_".
        size_t const wanted = english ? 2 : 1;
        if (parts.size() < wanted)
            continue;
        if (parseInt(parts[parts.size() - wanted]) == no)
            return i;
    }
    return std::nullopt;
}

}
