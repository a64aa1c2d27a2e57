/*
 * Loads character lists from CSV, once from a fixture and once from a 200-row table written to a
 * temporary folder. Both tests check the rows kept, the lookups by key and the problems load()
 * returns.
 */
#include "platform/novel/CharaList.h"

#include "../services/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qm {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::filesystem::path fixtures() { return std::filesystem::path(QM_SOURCE_DIR) / "tests/novel/fixtures"; }

TEST(CharaList, FirstTrimmedKeyWins)
{
    CharaList list;
    auto const problems = list.load(fixtures() / "chara_list.csv");
    ASSERT_EQ(list.rows.size(), 5u);
    ASSERT_NE(list.find("二人\u3000"), nullptr);
    EXPECT_EQ((*list.find("二人"))[2], "Both of them");
    EXPECT_EQ((*list.find("短い"))[2], "");
    EXPECT_EQ(list.find("Key"), nullptr);
    EXPECT_EQ(list.find("誰か"), nullptr);
    EXPECT_THAT(problems, ElementsAre(AllOf(HasSubstr("chara_list.csv:5:"), HasSubstr("2 cells"))));

    // Loading again replaces the list: an unreadable file leaves it empty, not with the five rows
    // from before.
    EXPECT_FALSE(list.load(fixtures() / "no_such_file.csv").empty());
    EXPECT_TRUE(list.rows.empty());
}

TEST(CharaList, KeepsAtMostTheTableSize)
{
    test::TempFolder const scratch;
    auto const file = scratch / "long_chara_list.csv";
    {
        std::ofstream out(file);
        out << "Key,Japanese,English\n";
        for (int i = 0; i < 200; ++i)
            out << "k" << i << ",名" << i << ",Name " << i << "\n";
    }
    CharaList list;
    auto const problems = list.load(file);
    EXPECT_EQ(list.rows.size(), CharaList::ROWS);
    // Keys run from k0 to k199; k182 as the last one kept means the first 183 rows stay, and the
    // 17 dropped give one problem together.
    EXPECT_NE(list.find("k182"), nullptr);
    EXPECT_EQ(list.find("k183"), nullptr);
    EXPECT_EQ(problems.size(), 1u);
}

}
}
