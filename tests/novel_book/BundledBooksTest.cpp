// The books the build bundled from assets/books: every chapter of the volume tables and every
// side story of the side-story list lies where the text reader and the novel player look for
// it, in both languages.
#include <gtest/gtest.h>

#include <map>

#include "content/Const.h"
#include "content/Util.h"
#include "platform/base/Csv.h"
#include "platform/novel/Book.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path story_root = fs::path(QM_BUILD_DIR) / "resources" / "Novel" / "Story";
// Indexed by pair number minus one, so the order has to follow the pair numbers, with kashi as
// pair 1.
constexpr const char* folders[] = {"kashi", "tosyo", "kami", "shitate"};

// Keeps the books read so far, so that several stories in one book cost a single read. GoogleTest
// makes a new object for each test, so the two tests do not share this cache.
class BundledBooks : public testing::Test {
protected:
    // The returned reference stays valid while further books are loaded, because std::map does not
    // move its elements. The tests rely on this when they hold a Japanese and an English book
    // together.
    const Book& book(const std::string& folder, const std::string& file)
    {
        auto key = folder + "/" + file;
        auto found = books_.find(key);
        if (found == books_.end()) {
            std::string error;
            auto read = Book::readFile(story_root / folder / (file + ".book"), &error);
            EXPECT_TRUE(read) << error;
            // A book that can't be read is stored as an empty one. The caller still gets a usable
            // reference, and the failure is reported once instead of at each lookup.
            found = books_.emplace(key, read ? std::move(*read) : *Book::parse(*Book::encode({}))).first;
        }
        return found->second;
    }

    // The English sheet carries the Japanese sheet's text in Text, row for row.
    void expectSameOriginal(const BookSheet& japanese, const BookSheet& english)
    {
        // A fatal check in a helper leaves only the helper, so the calling test goes on to its
        // next sheet. Equal row counts keep english.rows[r] in range.
        ASSERT_EQ(japanese.rows.size(), english.rows.size()) << english.name;
        // Row 0 is skipped because the two headers differ by the English column.
        for (std::size_t r = 1; r < japanese.rows.size(); ++r) {
            const auto& jp = japanese.rows[r];
            const auto& en = english.rows[r];
            ASSERT_EQ(jp.size(), 8u) << japanese.name << " row " << r;
            ASSERT_EQ(en.size(), 9u) << english.name << " row " << r;
            // Compares the eight shared cells; the ninth holds the translation and has no
            // counterpart.
            for (std::size_t c = 0; c < 8; ++c)
                EXPECT_EQ(jp[c], en[c]) << english.name << " row " << r << " cell " << c;
        }
    }

    std::map<std::string, Book> books_;
};

TEST_F(BundledBooks, EveryChapterIsItsVolumeSheetInBothLanguages)
{
    int chapters = 0;
    for (int pair = 1; pair <= Const::PAIR_MAX; ++pair) {
        for (int volume = 1; volume <= 6; ++volume) {
            // A count of zero means the pair has no such volume.
            int count = Util::getShoLastNo(pair, volume);
            if (count == 0)
                continue;
            std::string file = Util::getStoryFileName(pair, 1, volume);
            const Book& japanese = book(folders[pair - 1], file);
            const Book& english = book(folders[pair - 1], file + "_en");
            ASSERT_EQ(japanese.sheetCount(), static_cast<std::size_t>(count)) << file;
            ASSERT_EQ(english.sheetCount(), static_cast<std::size_t>(count)) << file << "_en";
            for (int sho = 1; sho <= count; ++sho) {
                // Chapters are numbered on through a pair's volumes, not restarted: if a volume
                // began at chapter 11, its third sheet would be chapter 11 + 3 - 1 = 13.
                std::string label = Util::getStoryFileName(pair, 1, Util::getStoryFirstNo(pair, volume) + sho - 1);
                EXPECT_EQ(japanese.sheetName(sho - 1), label);
                EXPECT_EQ(english.sheetName(sho - 1), label + "_en");
                expectSameOriginal(japanese.sheet(sho - 1), english.sheet(sho - 1));
                ++chapters;
            }
        }
    }
    // A fixed total, so volumes that wrongly report zero chapters can't slip through the skip
    // above.
    EXPECT_EQ(chapters, 202);
}

// The side reader's search: the sheet whose name's last part (Japanese) or the part before it
// (English) reads as the story's number.
std::optional<std::size_t> sideSheet(const Book& book, int number, bool english)
{
    // kashi_sub_011_en splits into kashi, sub, 011 and en; the part before the last reads as 11.
    // The Japanese name has no suffix, so there the last part is taken.
    for (std::size_t i = 0; i < book.sheetCount(); ++i) {
        std::string name(book.sheetName(i));
        std::vector<std::string> parts;
        for (std::size_t start = 0;;) {
            auto end = name.find('_', start);
            // At the last part end is npos, and substr cuts the oversized length to what is left.
            parts.push_back(name.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // With a single part the English index wraps round, so the size test below has to come
        // before parts[at].
        std::size_t at = english ? parts.size() - 2 : parts.size() - 1;
        if (parts.size() >= 2 && std::atoi(parts[at].c_str()) == number)
            return i;
    }
    return std::nullopt;
}

TEST_F(BundledBooks, EverySideStoryOfTheListHasItsSheetInBothLanguages)
{
    fs::path list = fs::path(QM_SOURCE_DIR) / "assets" / "content" / "Str" / "Sub.csv";
    auto table = csv::parseFile(list);
    ASSERT_TRUE(table.ok()) << table.error;
    int stories = 0;
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const std::string& id = table.rows[r].fields.at(0);
        int pair = Util::getPairFromSubStory(id);
        // Guards folders[pair - 1] below.
        ASSERT_GE(pair, 1) << id;
        int number = std::atoi(id.substr(id.size() - 3).c_str());
        // Books hold ten stories each: 10 gives book 1, and 11 gives (11 - 1) / 10 + 1 = 2.
        std::string file = Util::getStoryFileName(pair, 2, (number - 1) / 10 + 1);
        const Book& japanese = book(folders[pair - 1], file);
        const Book& english = book(folders[pair - 1], file + "_en");
        auto jp = sideSheet(japanese, number, false);
        auto en = sideSheet(english, number, true);
        ASSERT_TRUE(jp && en) << id;
        // The search matched the number alone, so the full name is compared as well.
        EXPECT_EQ(japanese.sheetName(*jp), id);
        EXPECT_EQ(english.sheetName(*en), id + "_en");
        expectSameOriginal(japanese.sheet(*jp), english.sheet(*en));
        ++stories;
    }
    // An empty list would otherwise pass without checking anything.
    EXPECT_GT(stories, 0);
}

}
}
