/*
 * Loads the texts of the real scene file into the shared StringTable and checks the values, the
 * reported problems and what remains after a bad load. All tests work on the one instance returned
 * by Instance(), so the fixture resets it afterwards. Tests that need loaded values must call load
 * themselves, while the fixed texts are readable without it.
 */
#include "content/StringTable.h"

#include "Gengo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace qm {
namespace {

using nlohmann::json;
using testing::GengoScope;

// Uses the source directory from the build, so the working directory does not matter. A file that
// cannot be opened makes json::parse throw. The part is returned by value, because the parsed
// document is a temporary that dies with the statement.
json sceneStringTable()
{
    std::ifstream in(QM_SOURCE_DIR "/assets/scene.json");
    return json::parse(in)["settings"]["stringTable"];
}

class StringTableTest : public ::testing::Test {
protected:
    GengoScope language{0};
    StringTable& table = StringTable::Instance();

    // table is a reference, so this assignment overwrites the shared instance itself. Without it,
    // values loaded by one test would be visible in the next.
    void TearDown() override { table = StringTable(); }
};

TEST_F(StringTableTest, ValuesOfTheGameScene)
{
    EXPECT_EQ(table.load(sceneStringTable()), std::vector<std::string>());
    EXPECT_EQ(&StringTable::Instance(), &table);
    EXPECT_EQ(table.charaNames[1].GetString(), "柚月");
    EXPECT_EQ(table.charaFullNames[8].GetString(), "氷室 京真");
    EXPECT_EQ(table.itemNames[7].GetString(), "壁紙");
    EXPECT_EQ(table.pairNames[2].GetString(), "図書館探偵");
    EXPECT_EQ(table.newsListTitle.GetString(), "お知らせ一覧");
    language.gengo = 1;
    EXPECT_EQ(table.charaNames[7].GetString(), "Oswin");
    EXPECT_EQ(table.pairNames[2].GetString(), "Library Detectives");
    EXPECT_EQ(table.shopTitle.GetString(), "Shop");
    // The postfix carries the apostrophe and the blank, so callers join it straight onto the name.
    EXPECT_EQ(table.charaNames[3].GetString() + table.shopTitlePostFix.GetString(), "Tokiwa's Shop");
    for (int pair = 1; pair <= 4; ++pair) {
        EXPECT_FALSE(table.pairNicks[static_cast<size_t>(pair)].GetString().empty()) << pair;
        EXPECT_FALSE(table.pairDescriptions[static_cast<size_t>(pair)].GetString().empty()) << pair;
    }
}

TEST_F(StringTableTest, FixedSharedTexts)
{
    EXPECT_EQ(StringTable::bookmarkStr.GetString(), "しおり");
    EXPECT_EQ(StringTable::buySuccessStr.GetString(), "購入しました！");
    EXPECT_EQ(StringTable::storyEndStr.GetString(), "～ 完 ～");
    language.gengo = 1;
    EXPECT_EQ(StringTable::bookmarkStr.GetString(), "Bookmark");
    EXPECT_EQ(StringTable::buySuccessStr.GetString(), "You purchased!");
    EXPECT_EQ(StringTable::storyEndStr.GetString(), "-- END --");
}

TEST_F(StringTableTest, ProblemsKeepDefaultsAndLoseNothingElse)
{
    // The edits cover the ways a value can be wrong: a missing key, a plain string instead of an
    // object, a short array and a number as text. An entry with one language alone is valid and
    // must cause no message.
    json values = sceneStringTable();
    values.erase("roomTitle");
    values.erase("newsListTitle");
    values["shopTitle"] = "Shop";
    values["pairNames"].erase(4);
    values["charaNames"][2] = {{"ja", 3}};
    values["pairNicks"][1] = {{"en", "Only English"}};
    auto const problems = table.load(values);
    // newsListTitle was erased too but is not listed: it has a built-in default, so its absence is
    // no problem. The comparison also fixes the order of the messages.
    EXPECT_EQ(problems, (std::vector<std::string>{"stringTable.charaNames[2]: expected {\"ja\": text, \"en\": text}",
                            "stringTable.pairNames: has 4 texts instead of 5", "stringTable.roomTitle: missing",
                            "stringTable.shopTitle: expected {\"ja\": text, \"en\": text}"}));
    EXPECT_EQ(table.roomTitle.GetLocalCount(), 0);
    EXPECT_EQ(table.shopTitle.GetLocalCount(), 0);
    EXPECT_EQ(table.charaNames[2].GetLocalCount(), 0);
    EXPECT_EQ(table.charaNames[3].GetString(), "常盤");
    // The short array still fills indexes 0 to 3, and just the fifth text stays empty.
    EXPECT_EQ(table.pairNames[3].GetString(), "神様探偵");
    EXPECT_EQ(table.pairNames[4].GetLocalCount(), 0);
    EXPECT_EQ(table.pairNicks[1].GetString(), "Only English");
    EXPECT_EQ(table.newsListTitle.GetString(), "お知らせ一覧");
}

TEST_F(StringTableTest, LoadReplacesEveryValue)
{
    table.load(sceneStringTable());
    // The first load filled the table, so empty texts after this one prove that old values are
    // cleared even when the input is no object at all. newsListTitle returns to its default, not
    // to an empty text.
    auto const problems = table.load(json::array());
    EXPECT_EQ(problems, std::vector<std::string>{"stringTable: expected an object of texts"});
    EXPECT_EQ(table.mainStoryTitle.GetLocalCount(), 0);
    EXPECT_EQ(table.charaNames[1].GetLocalCount(), 0);
    EXPECT_EQ(table.newsListTitle.GetString(), "お知らせ一覧");
}

}
}
