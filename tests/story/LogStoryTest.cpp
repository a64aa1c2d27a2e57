// Which rows of a scenario sheet the text-mode page shows and how, and where a side story's sheet
// is found in its book.

#include "content/Const.h"
#include "platform/novel/Book.h"
#include "story/LogStory.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

// The full-width blank U+3000, which the expected speech lines have between the speaker's name and
// the text. An ASCII space in its place would fail every speech case below.
constexpr char const* kSpace = "\u3000";

// A row of a sheet: command, speaker, Japanese text, English text; `cells` of them kept.
BookRow row(std::string command, std::string speaker, std::string japanese, std::string english = {}, size_t cells = 9)
{
    // The order of the nine cells fixes the columns: command in 0, speaker in 1, Japanese in 7 and
    // English in 8, with 2 to 6 left empty.
    BookRow r{std::move(command), std::move(speaker), "", "", "", "", "", std::move(japanese), std::move(english)};
    // Cutting works from the end, so 8 cells drop the English column and 7 drop the Japanese one
    // as well. That is how the short-row cases are made.
    r.resize(cells);
    return r;
}

// The speaker lookup handed to logLines. It knows a single key and answers nullopt for any other,
// which leads to the unknown-speaker path.
std::optional<std::string> names(std::string_view key, bool english)
{
    // The transparent comparator std::less<> lets find take the string_view as it is, without
    // building a std::string for the key.
    static std::map<std::string, std::pair<std::string, std::string>, std::less<>> const table{
        {"柚月", {"白峰 柚月", "Yuzuki"}}};
    auto it = table.find(key);
    if (it == table.end())
        return std::nullopt;
    return english ? it->second.second : it->second.first;
}

// One row after the header: what the page shows of it, or nothing.
std::optional<std::string> shown(BookRow const& r, bool english, std::vector<std::string>* unknown = nullptr)
{
    // The header takes index 0 and the row under test index 1. A header has to be there, because
    // the first row of a sheet is never shown.
    BookSheet sheet{"s", {row("Command", "Arg1", "Text", "English"), r}};
    // The lookup captures the same language flag that logLines gets, so the name and the text of a
    // line come in one language.
    auto const lines = logLines(sheet, english, [english](std::string_view key) { return names(key, english); }, unknown);
    if (lines.empty())
        return std::nullopt;
    // The row number counts from the top of the sheet, header included, so the single content row
    // is 1 and not 0.
    EXPECT_EQ(lines.front().row, 1u);
    return lines.front().text;
}

TEST(LogStoryTest, RowsBecomeLinesByTheirSpeakerQuotationAndSkipRules)
{
    struct Case {
        char const* what;
        BookRow row;
        bool english;
        std::optional<std::string> line;
    };
    std::string const ja = std::string("白峰 柚月") + kSpace;
    std::string const en = std::string("Yuzuki") + kSpace;
    // Blanks matter in two ways here. Fade text is recognised after trimming, so " （フェードイン）" is
    // skipped, while the comment mark must be the very first character: " //メモ" is shown, trimmed.
    // A lone mark gets its own partner, so "よし』" becomes "『よし』", but two marks of different kinds
    // are left alone.
    std::vector<Case> const cases{
        {"narration as it stands, trimmed", row("", "", "　夜が明けた。 "), false, "夜が明けた。"},
        {"narration keeps an opener without closer", row("", "", "「まだだ"), false, "「まだだ"},
        {"narration in English", row("", "", "夜", " Dawn came. "), true, "Dawn came."},
        {"ja speech, matching pair", row("", "柚月", "「よし」"), false, ja + "「よし」"},
        {"ja speech, no marks", row("", "柚月", "よし"), false, ja + "よし"},
        {"ja speech, opener only gets its closer", row("", "柚月", "「よし"), false, ja + "「よし」"},
        {"ja speech, closer only gets its opener", row("", " 柚月 ", "よし』"), false, ja + "『よし』"},
        {"ja speech, thought opener only", row("", "柚月", "（よし"), false, ja + "（よし）"},
        {"ja speech, marks that do not belong together", row("", "柚月", "「よし）"), false, ja + "「よし）"},
        {"en speech, matching quotes", row("", "柚月", "「よし」", "\"Right.\""), true, en + "\"Right.\""},
        {"en speech, closing quote only", row("", "柚月", "「よし」", "Right.\""), true, en + "\"Right.\""},
        {"en speech, opener only", row("", "柚月", "「よし", "(Right."), true, en + "(Right.)"},
        {"en speech, ( with a closing quote stays", row("", "柚月", "「よし」", "(Right.\""), true, en + "(Right.\""},
        {"en speech, no marks", row("", "柚月", "よし", "Right."), true, en + "Right."},
        {"unknown speaker shows its key", row("", "謎の声", "「誰だ」"), false, std::string("謎の声") + kSpace + "「誰だ」"},
        {"8 cells shown in Japanese", row("", "", "朝。", "", 8), false, "朝。"},
        {"8 cells skipped in English", row("", "", "朝。", "", 8), true, std::nullopt},
        {"7 cells skipped in Japanese", row("", "", "朝。", "", 7), false, std::nullopt},
        {"blank Japanese skipped in English too", row("", "", "　 ", "Morning."), true, std::nullopt},
        {"comment skipped", row("", "", "//メモ"), false, std::nullopt},
        {"comment after a blank shown", row("", "", " //メモ"), false, "//メモ"},
        {"cue skipped", row("", "", "@wait 1"), false, std::nullopt},
        {"fade-in text skipped", row("", "", " （フェードイン）"), false, std::nullopt},
        {"fade-out text skipped", row("", "", "フェードアウト"), false, std::nullopt},
        {"fade command skipped", row(" FadeOut ", "", "暗転"), false, std::nullopt},
        {"fade-in command skipped", row("FadeIn", "", "明転"), false, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(c.row, c.english), c.line);
    }
}

TEST(LogStoryTest, AnUnknownSpeakerIsReportedAndTheHeaderRowNeverShows)
{
    std::vector<std::string> unknown;
    EXPECT_EQ(shown(row("", "謎の声", "はい"), false, &unknown), std::string("謎の声") + kSpace + "はい");
    // The list gets the key as the sheet has it, while the line itself still appears with that key
    // as its name.
    EXPECT_EQ(unknown, std::vector<std::string>{"謎の声"});
    // This text would be shown as narration in a later row, so the empty result comes from its
    // place in row 0 alone.
    BookSheet only_header{"s", {row("", "", "見出し")}};
    EXPECT_TRUE(logLines(only_header, false, {}).empty());
}

// The books as the build bundles them from assets/books.
std::optional<Book> builtBook(std::string const& name)
{
    // QM_BUILD_DIR must be a string literal, since it is joined to the next literal at compile
    // time. The books have to be built before this test runs.
    return Book::readFile(QM_BUILD_DIR "/resources/Novel/Story/" + name + ".book");
}

TEST(LogStoryTest, ASideStoryIsFoundInItsGroupsBookByTheNumberInItsSheetName)
{
    struct Case {
        int pair;
        int no;
        bool english;
        char const* book;
        char const* sheet;
    };
    // The story's number is not the book's number: story 11 of pair 2 lies in book 002, and
    // stories 3 and 10 of pair 1 share book 001. English adds its suffix to the book and to the
    // sheet.
    for (Case const& c : {Case{2, 11, true, "tosyo/tosyo_sub_002_en", "tosyo_sub_011_en"},
             Case{2, 11, false, "tosyo/tosyo_sub_002", "tosyo_sub_011"},
             Case{1, 3, false, "kashi/kashi_sub_001", "kashi_sub_003"},
             Case{1, 10, true, "kashi/kashi_sub_001_en", "kashi_sub_010_en"}}) {
        SCOPED_TRACE(c.book);
        std::string const name = storyBookName(c.pair, sideBookFile(c.pair, c.no), c.english);
        EXPECT_EQ(name, c.book);
        std::optional<Book> book = builtBook(name);
        // The book is dereferenced next, so an unreadable one has to end the test here.
        ASSERT_TRUE(book);
        std::optional<size_t> sheet = findSideSheet(*book, c.no, c.english);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(book->sheetName(*sheet), c.sheet);
    }
    // Main stories carry their own number into the file name, 2 giving 002. For pair 2 the folder
    // and the file prefix differ: tosyo, but library_main. Only the names are checked, no book is
    // opened.
    EXPECT_EQ(storyBookName(1, mainBookFile(1, 2), false), "kashi/kashi_main_002");
    EXPECT_EQ(storyBookName(2, mainBookFile(2, 3), true), "tosyo/library_main_003_en");
}

TEST(LogStoryTest, SheetNamesWithoutTheNumberAreNotTaken)
{
    // The English sheet comes before the Japanese one, so a search that took the first name
    // containing 004 would answer 2 for both languages. The Japanese search has to pass over it
    // and reach 3.
    std::optional<std::string> bytes = Book::encode({{"kashi_sub_x", {}}, {"intro", {}}, {"kashi_sub_004_en", {}},
        {"kashi_sub_004", {}}});
    ASSERT_TRUE(bytes);
    std::optional<Book> book = Book::parse(*bytes);
    ASSERT_TRUE(book);
    EXPECT_EQ(findSideSheet(*book, 4, true), 2u);
    EXPECT_EQ(findSideSheet(*book, 4, false), 3u);
    // A number without a sheet gives nullopt, not a neighbouring story.
    EXPECT_EQ(findSideSheet(*book, 5, false), std::nullopt);
}

}
}
