/*
 * Loads folders of CSV fixtures into Str and checks both the rows that arrive and the problems
 * that loadFolder returns. A fault never stops the load: it is reported with its file and line,
 * and the other lists are still read. The last test covers LocalizeString, which picks a text by
 * language.
 */
#include "content/LocalizeString.h"
#include "content/Str.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace qm {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::filesystem::path fixtures() { return std::filesystem::path(QM_SOURCE_DIR) / "tests/content/fixtures"; }

TEST(Str, ReadsQuotedMultiLineUtf8RowsAndSkipsBlankOnes)
{
    Str str;
    auto const problems = str.loadFolder(fixtures() / "good");
    ASSERT_EQ(str.UI.size(), 2u);
    EXPECT_EQ(str.UI[0].ID, "STR_UI_POINT");
    EXPECT_EQ(str.UI[0].JP, "ポイント");
    EXPECT_EQ(str.UI[1].ID, "STR_UI_QUOTE");
    // The comma and the line break belong to the quoted cell, so they neither split it nor start a
    // new row.
    EXPECT_EQ(str.UI[1].JP, "「引用」, 二行目\nの続き");
    EXPECT_EQ(str.UI[1].ENG, "He said \"hi\", twice");
    ASSERT_EQ(str.Sub.size(), 3u);
    EXPECT_EQ(str.Sub[1].PARA2, "yuzuki-setup-1");
    EXPECT_EQ(str.Sub[1].PARA3, "300");
    EXPECT_EQ(str.Sub[2].PARA4, "近日公開");

    // The 26 lists without a file are empty and each is named once.
    EXPECT_EQ(problems.size(), Str::LIST_COUNT - 2);
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("ItemOswin.csv"), HasSubstr("missing"))));
    EXPECT_TRUE(str.ItemOswin.empty());
}

TEST(Str, FaultsAreReportedWithFileAndLineAndLoseNothingElse)
{
    Str str;
    // This row stands for an earlier load and must be gone afterwards, although the fault in
    // Story.csv keeps the list from being filled.
    str.Story.push_back({.ID = "stale"});
    auto const problems = str.loadFolder(fixtures() / "faults");

    ASSERT_EQ(str.Sub.size(), 2u);
    EXPECT_EQ(str.Sub[0].ENG, "Short");
    EXPECT_EQ(str.Sub[0].PARA6, "");
    EXPECT_EQ(str.Sub[1].PARA6, "");
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("Sub.csv:2:"), HasSubstr("3 cells"))));
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("Sub.csv:3:"), HasSubstr("13 cells"))));

    EXPECT_TRUE(str.Story.empty());
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("Story.csv:2:"), HasSubstr("left empty"))));

    EXPECT_TRUE(str.Chara.empty());
    EXPECT_THAT(problems, Contains(AllOf(HasSubstr("Chara.csv:1:"), HasSubstr("header"))));
}

TEST(Str, ListsByName)
{
    Str str;
    // A name given by listNames that list does not know fails here.
    for (auto name : Str::listNames())
        EXPECT_NE(str.list(name), nullptr) << name;
    EXPECT_EQ(str.list("ItemKyoma"), &str.ItemKyoma);
    EXPECT_EQ(str.list("U6"), nullptr);
}

TEST(LocalizeString, ResolvesLanguageWithFallbackAndLineBreaks)
{
    LocalizeString both("一行目;二行目", "Line one;Line two");
    EXPECT_EQ(both.GetString(LanguageType::Japanese), "一行目\n二行目");
    EXPECT_EQ(both.GetString(LanguageType::English), "Line one\nLine two");
    EXPECT_EQ(both.GetLocalCount(), 2);

    LocalizeString english_only;
    // Only English is present, so a request for Japanese has to fall back on it.
    english_only.localStrings = {{LanguageType::English, "Only"}};
    EXPECT_EQ(english_only.GetString(LanguageType::Japanese), "Only");

    EXPECT_EQ(LocalizeString().GetString(LanguageType::English), "");
}

}
}
