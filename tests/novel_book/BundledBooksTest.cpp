// The books the build bundled from assets/books: every chapter of the volume tables lies where
// the text reader and the novel player look for it, in both languages.
#include <gtest/gtest.h>

#include <map>

#include "content/Const.h"
#include "content/Util.h"
#include "platform/novel/Book.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path story_root = fs::path(QM_BUILD_DIR) / "resources" / "Novel" / "Story";
constexpr const char* folders[] = {"kashi", "tosyo", "kami", "shitate"};

class BundledBooks : public testing::Test {
protected:
    const Book& book(const std::string& folder, const std::string& file)
    {
        auto key = folder + "/" + file;
        auto found = books_.find(key);
        if (found == books_.end()) {
            std::string error;
            auto read = Book::readFile(story_root / folder / (file + ".book"), &error);
            EXPECT_TRUE(read) << error;
            found = books_.emplace(key, read ? std::move(*read) : *Book::parse(*Book::encode({}))).first;
        }
        return found->second;
    }

    // The English sheet carries the Japanese sheet's text in Text, row for row.
    void expectSameOriginal(const BookSheet& japanese, const BookSheet& english)
    {
        ASSERT_EQ(japanese.rows.size(), english.rows.size()) << english.name;
        for (std::size_t r = 1; r < japanese.rows.size(); ++r) {
            const auto& jp = japanese.rows[r];
            const auto& en = english.rows[r];
            ASSERT_EQ(jp.size(), 8u) << japanese.name << " row " << r;
            ASSERT_EQ(en.size(), 9u) << english.name << " row " << r;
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
            int count = Util::getShoLastNo(pair, volume);
            if (count == 0)
                continue;
            std::string file = Util::getStoryFileName(pair, 1, volume);
            const Book& japanese = book(folders[pair - 1], file);
            const Book& english = book(folders[pair - 1], file + "_en");
            ASSERT_EQ(japanese.sheetCount(), static_cast<std::size_t>(count)) << file;
            ASSERT_EQ(english.sheetCount(), static_cast<std::size_t>(count)) << file << "_en";
            for (int sho = 1; sho <= count; ++sho) {
                std::string label = Util::getStoryFileName(pair, 1, Util::getStoryFirstNo(pair, volume) + sho - 1);
                EXPECT_EQ(japanese.sheetName(sho - 1), label);
                EXPECT_EQ(english.sheetName(sho - 1), label + "_en");
                expectSameOriginal(japanese.sheet(sho - 1), english.sheet(sho - 1));
                ++chapters;
            }
        }
    }
    EXPECT_EQ(chapters, 202);
}

}
}
