// Every line of the bundled books laid out by the game's text engine as the message window and
// the backlog lay it out: no line is wider than its box, and no Japanese line starts with a mark
// that the strict Japanese rules keep off the start of a line.
#include "NovelFixture.h"

#include "platform/engine/Label.h"
#include "platform/engine/Layout.h"

#include <array>
#include <string_view>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Marks are compared as whole UTF-8 prefixes. Keep the stated size equal to the number of marks: a
// larger one would leave empty views at the end, and every string starts with an empty view.
constexpr std::array<std::string_view, 27> kNeverFirst = {"。", "、", "」", "』", "）", "！", "？", "ー", "ぁ", "ぃ", "ぅ",
    "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ", "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ"};

// One place where a line is shown, with the style and width it is laid out in there.
struct Box {
    char const* name;
    TextStyle style;
    float width;
    bool plain;  // the backlog shows the line without its markup
};

class BookLinesFitTest : public testing::NovelFixture {
protected:
    // Reads widths and styles from the player's real objects, so the test follows the layouts when
    // they change. The style is held by value in Box, so the result does not depend on the backlog
    // template, which is let go on return.
    std::vector<Box> boxes()
    {
        std::vector<LayoutProblem> problems;
        ObjectPtr line = player->layouts().templateOf("Novel/BacklogLine", problems);
        EXPECT_TRUE(line && problems.empty());
        float const window = player->root().require("Game/Window/Text").size().x;
        float const backlog = player->root().require("Backlog/List/Viewport/Content").size().x;
        return {{"message window", player->messageStyle(), window, false},
            {"backlog", line->require("Text").need<Label>().style(), backlog, true}};
    }
};

TEST_F(BookLinesFitTest, EveryLineOfEveryBookFitsTheMessageWindowAndTheBacklog)
{
    TextEngine& text = harness->engine().text();
    std::vector<Box> const shown_in = boxes();
    // Faults are gathered over all books, so one run lists every one of them instead of stopping
    // at the first.
    std::vector<std::string> faults;
    std::map<NovelLanguage, int> lines;
    for (auto const& entry : fs::recursive_directory_iterator(resources / "Novel/Story")) {
        if (entry.path().extension() != ".book")
            continue;
        std::string error;
        auto book = Book::readFile(entry.path(), &error);
        ASSERT_TRUE(book) << error;
        // The language is taken from the file name: a stem ending in _en is English, anything else
        // Japanese.
        bool const english = entry.path().stem().string().ends_with("_en");
        NovelLanguage const language = english ? NovelLanguage::English : NovelLanguage::Japanese;
        for (size_t s = 0; s < book->sheetCount(); ++s) {
            BookSheet const sheet = book->sheet(s);
            // Row 0 holds the column headings. Faults count from 1 with that row included, so r =
            // 1 is reported as row 2.
            for (size_t r = 1; r < sheet.rows.size(); ++r) {
                // Problems in a row are dropped here; only rows that read as text are measured.
                auto const step = readRow(sheet.rows[r], player->content(), language, [](std::string const&) {});
                auto const* line = std::get_if<novel::Text>(&step);
                if (!line)
                    continue;
                ++lines[language];
                for (Box const& box : shown_in) {
                    std::string const shown = box.plain ? plainText(line->text) : line->text;
                    // The height is far beyond what a line needs, so the width alone decides where
                    // the text breaks.
                    TextLayout const layout = text.layout(shown, box.style, {box.width, 10000});
                    for (TextLine const& laid : layout.lines) {
                        std::string const where = sheet.name + " row " + std::to_string(r + 1) + " in the " + box.name;
                        if (laid.width > box.width)
                            faults.push_back(where + ": " + std::to_string(laid.width) + " wide of " + std::to_string(box.width) + ": " + laid.runs.front().text);
                        // A laid line may have no runs; its start is then empty and matches no
                        // mark.
                        std::string const start = laid.runs.empty() ? "" : laid.runs.front().text;
                        for (std::string_view mark : kNeverFirst)
                            if (!english && start.starts_with(mark))
                                faults.push_back(where + ": a line starts with " + std::string(mark));
                    }
                }
            }
        }
    }
    // Without these minimums the test would pass on an empty folder, or if the rows stopped being
    // read as text.
    EXPECT_GT(lines[NovelLanguage::Japanese], 2000);
    EXPECT_GT(lines[NovelLanguage::English], 2000);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << ::testing::PrintToString(faults);
}

}
}
