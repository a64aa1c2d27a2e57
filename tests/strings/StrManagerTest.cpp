/*
 * Runs the lookups of StrManager against a small in-memory Str: text columns, screen lists, pair,
 * story and item names, plus number labels and placeholder formatting. The fixture rebuilds the
 * rows and sets the language to Japanese before a test starts, so a test may change either without
 * affecting the next. Item lookups return pointers into the fixture's own lists, and the tests
 * compare addresses, which shows exactly which row or list was chosen.
 */
#include "content/StrManager.h"

#include "Gengo.h"
#include "content/Const.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

using testing::GengoScope;

// The parameters stand in the column order that getStr2 numbers from 0 (ID) to 8 (PARA4). Columns
// left out are empty strings.
StrItem row(std::string id, std::string jp, std::string eng, std::string jp2 = {}, std::string eng2 = {},
    std::string para1 = {}, std::string para2 = {}, std::string para3 = {}, std::string para4 = {})
{
    StrItem item;
    item.ID = std::move(id);
    item.JP = std::move(jp);
    item.ENG = std::move(eng);
    item.JP2 = std::move(jp2);
    item.ENG2 = std::move(eng2);
    item.PARA1 = std::move(para1);
    item.PARA2 = std::move(para2);
    item.PARA3 = std::move(para3);
    item.PARA4 = std::move(para4);
    return item;
}

// Puts the kind into PARA1 and the image name into PARA4, the columns that the item lookups match
// besides the id.
StrItem item(std::string id, std::string kind, std::string image)
{
    return row(std::move(id), "name " + id, "name", "", "", std::move(kind), "0", "", std::move(image));
}

// A small content asset with the rows the lookups below read.
class StrManagerTest : public ::testing::Test {
protected:
    GengoScope language{0};
    Str str;

    void SetUp() override
    {
        // The second STR_UI_POINT row is there to be ignored: a lookup that took the last match
        // would return "重複" instead of "ポイント".
        str.UI = {row("STR_UI_POINT", "ポイント", "points"), row("STR_UI_LINES", "上;下", "top;bottom"),
            row("STR_UI_POINT", "重複", "duplicate")};
        str.U0 = {row("1", "引き継ぎ", "Transfer")};
        str.U4 = {row("STR_U4_ITEM_KBN_7", "壁紙", "Wallpaper")};
        // The bare PAIR_NAME_ row answers pair numbers that have no suffix of their own. It must
        // stay last, because PairNameByPairKey removes it with pop_back.
        str.Chara = {row("PAIR_NAME_YUZUKI", "菓子探偵", "Confectionery Detectives"),
            row("PAIR_NAME_KUZUHA", "図書館探偵", "Library Detectives"), row("PAIR_NAME_", "名無し", "Nameless")};
        // PARA1 holds the volume and PARA2 the chapter. The number in the id plays no part in the
        // search: library_main_007 is found as volume 2, chapter 1. The tailor row has a blank
        // before its volume so that it must not match.
        str.Story = {row("kashi_main_001", "【菓子探偵】甘い始まり", "Sweet Beginnings", "第一話", "Episode 1", "1", "1"),
            row("library_main_007", "【図書館探偵】二冊目の謎", "【Library】 Second Volume", "", "", "2", "1"),
            row("library_main_001", "【図書館探偵】最初の本", "The First Book", "", "", "1", "1"),
            row("god_main_001", "【神様】", "Short", "", "", "1", "1"),
            row("tailor_main_001", "【仕立て屋探偵】針", "Needle", "", "", " 1", "1")};
        // Side stories are found by id alone, built from the pair's word and a three-digit number:
        // pair 1 with number 5 reads kashi_sub_005. Their volume and chapter columns stay empty.
        str.Sub = {row("kashi_sub_005", "【お菓子探偵】【菓子探偵】夏祭り", "Summer Festival"),
            row("tosyo_sub_001", "【図書館探偵】返却日", "Due Date"), row("kami_sub_002", "【菓子探偵】神社", "Shrine")};
        // The second row pads id, kind and image with blanks to test trimmed comparison, and
        // shares id 201 with the first, so the kind has to tell them apart. The third keeps ".png"
        // in its stored image name.
        str.ItemYuzuki = {item("201", "トップス", "yuzuki-tops-201"), item(" 201 ", " ボトムス ", " yuzuki-bottoms-201 "),
            item("301", "セットアップ", "yuzuki-setup-301.png")};
        str.ItemKyoma = {item("201", "トップス", "kyoma-tops-201")};
        str.ItemKabegami = {item("119", "壁紙", "bg-119")};
        str.ItemInterior = {item("5", "インテリア", "item-cake-5")};
        str.ItemPet = {item("5", "ペット", "item-pets-5")};
        str.ItemFriend = {item("11", "サブキャラ", "sub-mika")};
    }
};

TEST_F(StrManagerTest, TextColumnsFollowTheLanguage)
{
    StrItem const r = row("x", "名前", "Name", "説明", "Description", "p1", "p2", "p3", "p4");
    struct Case {
        int gengo;
        int no;
        std::string getStr;
    };
    // Number 1 selects the name, and the other numbers tried here, 0, 2 and 7, select the
    // description. The language then picks the column within that pair.
    for (auto const& c : {Case{0, 1, "名前"}, Case{0, 2, "説明"}, Case{0, 7, "説明"}, Case{1, 1, "Name"},
             Case{1, 2, "Description"}, Case{1, 0, "Description"}}) {
        language.gengo = c.gengo;
        EXPECT_EQ(StrManager::getStr(r, c.no), c.getStr) << c.gengo << "/" << c.no;
    }
    // English is in force, yet getStr2(r, 1) still gives the Japanese name: it reads the column by
    // position and never switches language. Positions outside 0 to 8 give an empty string.
    language.gengo = 1;
    std::vector<std::string> const raw{"x", "名前", "Name", "説明", "Description", "p1", "p2", "p3", "p4"};
    for (int no = 0; no < static_cast<int>(raw.size()); ++no)
        EXPECT_EQ(StrManager::getStr2(r, no), raw[static_cast<size_t>(no)]) << no;
    EXPECT_EQ(StrManager::getStr2(r, 9), "");
    EXPECT_EQ(StrManager::getStr2(r, -1), "");
}

TEST_F(StrManagerTest, ParaResolvesTextColumnsAndKeepsTheOthers)
{
    // Both rows have the id "a", so the expected values also prove that the first one is used.
    StrList const list{row("a", "名", "Name", "説明", "Desc", "p1", "p2", "p3", "p4"), row("a", "後", "Later")};
    struct Case {
        int gengo;
        int column;
        std::string expected;
    };
    // Columns 1 and 2 count as one text, as do 3 and 4, and the language decides which half is
    // returned. Asking for column 1 in English therefore gives "Name", and column 2 in Japanese
    // gives "名". The id and the PARA columns come back as stored, and a column out of range gives
    // an empty string.
    for (auto const& c : {Case{0, 0, "a"}, Case{0, 1, "名"}, Case{0, 2, "名"}, Case{0, 3, "説明"}, Case{0, 4, "説明"},
             Case{1, 1, "Name"}, Case{1, 2, "Name"}, Case{1, 4, "Desc"}, Case{1, 5, "p1"}, Case{1, 8, "p4"},
             Case{1, 10, ""}, Case{1, 11, ""}, Case{1, -1, ""}}) {
        language.gengo = c.gengo;
        EXPECT_EQ(StrManager::getPara(list, "a", c.column), c.expected) << c.gengo << "/" << c.column;
    }
    EXPECT_EQ(StrManager::getPara(list, "b", 1), "");
}

TEST_F(StrManagerTest, HitStrKeepsTheSemicolon)
{
    // The language is passed as an argument, so English can be read here while the fixture stays
    // Japanese.
    EXPECT_EQ(StrManager::getHitStr(str.UI, "STR_UI_LINES", 0), "上;下");
    EXPECT_EQ(StrManager::getHitStr(str.UI, "STR_UI_LINES", 1), "top;bottom");
    // The value 2 means English for getHitStr, whereas LocalizeString treats a gengo of 2 as
    // Japanese.
    EXPECT_EQ(StrManager::getHitStr(str.UI, "STR_UI_LINES", 2), "top;bottom");
    EXPECT_EQ(StrManager::getHitStr(str.UI, "STR_UI_POINT", 0), "ポイント");
    EXPECT_EQ(StrManager::getHitStr(str.UI, "missing", 0), "");
    // The same text run through LocalizeString gets a line break, which shows that the semicolon
    // is turned there and not in the table lookup.
    EXPECT_EQ(LocalizeString("上;下", "").GetString(), "上\n下");
}

TEST_F(StrManagerTest, ScreenListsInTheDisplayLanguage)
{
    EXPECT_EQ(StrManager::getUiStr(str, "STR_UI_POINT"), "ポイント");
    EXPECT_EQ(StrManager::getU0Str(str, "1"), "引き継ぎ");
    EXPECT_EQ(StrManager::getU4Str(str, "STR_U4_ITEM_KBN_7"), "壁紙");
    language.gengo = 1;
    EXPECT_EQ(StrManager::getUiStr(str, "STR_UI_POINT"), "points");
    EXPECT_EQ(StrManager::getU0Str(str, "1"), "Transfer");
    EXPECT_EQ(StrManager::getU4Str(str, "STR_U4_ITEM_KBN_7"), "Wallpaper");
    // The id exists in the UI list but not in U4, so a lookup must not wander into another list.
    EXPECT_EQ(StrManager::getU4Str(str, "STR_UI_POINT"), "");
}

TEST_F(StrManagerTest, PairNameByPairKey)
{
    EXPECT_EQ(StrManager::getPairName(str, 1), "菓子探偵");
    language.gengo = 1;
    EXPECT_EQ(StrManager::getPairName(str, 2), "Library Detectives");
    // Pair 3 has its own suffix but no row in this fixture. It gives an empty name and does not
    // fall back to the bare PAIR_NAME_ row.
    EXPECT_EQ(StrManager::getPairName(str, 3), "");
    // Another pair appends nothing to the id.
    EXPECT_EQ(StrManager::getPairName(str, 5), "Nameless");
    // With the bare row gone, a pair without a suffix finds nothing and gets an empty string.
    str.Chara.pop_back();
    EXPECT_EQ(StrManager::getPairName(str, 0), "");
}

TEST_F(StrManagerTest, VolumeAndChapterLabels)
{
    // The index is the number itself, so "十" at index 10 is the last numeral the Japanese labels
    // can use.
    std::vector<std::string> const numerals{"零", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    for (int no = 0; no <= 10; ++no) {
        auto const n = std::to_string(no);
        auto const& kanji = numerals[static_cast<size_t>(no)];
        language.gengo = 0;
        EXPECT_EQ(StrManager::getKanStr(no), "第" + kanji + "巻");
        EXPECT_EQ(StrManager::getShouStr(no), "第" + kanji + "章");
        // getWaStr gives the same label as getShouStr in both languages, while getShouStr2 keeps
        // digits and drops the leading "第" in Japanese.
        EXPECT_EQ(StrManager::getWaStr(no), "第" + kanji + "章");
        EXPECT_EQ(StrManager::getShouStr2(no), n + "章");
        language.gengo = 1;
        EXPECT_EQ(StrManager::getKanStr(no), "Vol." + n);
        EXPECT_EQ(StrManager::getShouStr(no), "Ch." + n);
        EXPECT_EQ(StrManager::getWaStr(no), "Ch." + n);
        EXPECT_EQ(StrManager::getShouStr2(no), "Ch." + n);
    }
    // English labels are built from digits, so 12 needs no special case.
    EXPECT_EQ(StrManager::getKanStr(12), "Vol.12");
    language.gengo = 0;
    // Beyond the numerals the Japanese label falls back to digits instead of reading past them.
    EXPECT_EQ(StrManager::getKanStr(11), "第11巻");
    EXPECT_EQ(StrManager::getShouStr(-1), "第-1章");
    EXPECT_EQ(StrManager::substoryFormat.GetString(), "短編");
}

TEST_F(StrManagerTest, StoryNamesDropThePairTag)
{
    // The arguments are pair, chapter and volume, in that order: 2, 1, 2 finds the row whose PARA1
    // is "2" and PARA2 is "1".
    EXPECT_EQ(StrManager::getStoryJPName(str, 2, 1, 2), "二冊目の謎");
    EXPECT_EQ(StrManager::getStoryJPName(str, 1, 1, 1), "甘い始まり");
    // English names keep a leading tag, as the trimming applies to Japanese titles alone.
    EXPECT_EQ(StrManager::getStoryEnglishName(str, 2, 1, 2), "【Library】 Second Volume");
    EXPECT_EQ(StrManager::getStoryName(str, 2, 1, 1), "最初の本");
    // A title no longer than the tag has nothing left.
    EXPECT_EQ(StrManager::getStoryJPName(str, 3, 1, 1), "");
    // PARA1 must be the volume exactly; side-story words are not in the list.
    EXPECT_EQ(StrManager::getStoryJPName(str, 4, 1, 1), "");
    EXPECT_EQ(StrManager::getStoryJPName(str, 1, 2, 1), "");
    EXPECT_EQ(StrManager::getStoryJPName(str, 1, 1, 3), "");
    language.gengo = 1;
    EXPECT_EQ(StrManager::getStoryName(str, 2, 1, 2), "【Library】 Second Volume");
    EXPECT_EQ(StrManager::getStoryName(str, 1, 1, 1), "Sweet Beginnings");
}

TEST_F(StrManagerTest, TagTrimming)
{
    // The known tags are removed wherever they stand, in the middle of a title as well as at the
    // ends. A bracketed word that is not one of them, such as "【探偵】", stays.
    EXPECT_EQ(StrManager::changeJPStoryNameTrim("【お菓子探偵】甘い【菓子探偵】話【図書館探偵】【神様探偵】【仕立て屋探偵】"), "甘い話");
    EXPECT_EQ(StrManager::changeJPStoryNameTrim("【探偵】そのまま"), "【探偵】そのまま");

    // The stored title carries both spellings of the pair 1 tag, "【お菓子探偵】" and "【菓子探偵】", and both
    // must go.
    EXPECT_EQ(StrManager::getSubStoryNameFromSubList(str, 1, 5), "夏祭り");
    EXPECT_EQ(StrManager::getSubStoryNameFromSubList(str, 2, 1), "返却日");
    // Only the pair's own tag goes.
    EXPECT_EQ(StrManager::getSubStoryNameFromSubList(str, 3, 2), "【菓子探偵】神社");
    EXPECT_EQ(StrManager::getSubStoryNameFromSubList(str, 1, 6), "");
    language.gengo = 1;
    EXPECT_EQ(StrManager::getSubStoryNameFromSubList(str, 1, 5), "Summer Festival");
}

TEST_F(StrManagerTest, ItemListByCharacterAndKind)
{
    struct Case {
        int character;
        int kind;
        StrList const* expected;
    };
    // Kinds 7, 8, 9 and 14 pick a shared list whatever the character, even -1 or 200. For other
    // kinds the character decides, 1 to 8 having a list and 0, 9 and -1 giving null. Lists that
    // the fixture leaves empty are still returned by address, so null means "no such list", not
    // "no rows".
    for (auto const& c : {Case{1, 1, &str.ItemYuzuki}, Case{8, 15, &str.ItemKyoma}, Case{3, 0, &str.ItemTokiwa},
             Case{4, 0, &str.ItemKuzuha}, Case{5, 0, &str.ItemRaizo}, Case{6, 0, &str.ItemMutsuki},
             Case{7, 0, &str.ItemOswin}, Case{2, 5, &str.ItemHazuki}, Case{1, 7, &str.ItemKabegami},
             Case{-1, 8, &str.ItemInterior}, Case{200, 9, &str.ItemPet}, Case{9, 14, &str.ItemFriend},
             Case{0, 1, nullptr}, Case{9, 6, nullptr}, Case{-1, 1, nullptr}})
        EXPECT_EQ(StrManager::getItemList(str, c.character, c.kind), c.expected) << c.character << "/" << c.kind;
}

TEST_F(StrManagerTest, ItemById)
{
    EXPECT_EQ(StrManager::getItemStrItem(str, 1, 1, "201"), &str.ItemYuzuki[0]);
    // Kind and id are compared trimmed.
    EXPECT_EQ(StrManager::getItemStrItem(str, 1, 2, "201"), &str.ItemYuzuki[1]);
    EXPECT_EQ(StrManager::getItemStrItem(str, 8, 1, "201"), &str.ItemKyoma[0]);
    // Kind 0 corresponds to no stored kind word, so a matching id is not enough.
    EXPECT_EQ(StrManager::getItemStrItem(str, 1, 0, "201"), nullptr);
    // Both 200 and -1 reach the interior and pet rows by id, as this line and the next show.
    EXPECT_EQ(StrManager::getItemStrItem(str, 200, 8, "5"), &str.ItemInterior[0]);
    EXPECT_EQ(StrManager::getItemStrItem(str, -1, 9, "5"), &str.ItemPet[0]);
    // Shared lists are only reached through -1 and 200, and only for interiors and pets.
    EXPECT_EQ(StrManager::getItemStrItem(str, -1, 7, "119"), nullptr);
    EXPECT_EQ(StrManager::getItemStrItem(str, 1, 8, "5"), nullptr);
    EXPECT_EQ(StrManager::getItemStrItem(str, 9, 1, "201"), nullptr);
}

TEST_F(StrManagerTest, ItemByImageName)
{
    struct Case {
        int character;
        int kind;
        char const* name;
        StrItem const* expected;
    };
    // A ".png" ending on the requested name is ignored when the stored name has none, and the
    // padded bottoms row matches trimmed. The kind must agree as well: the tops image asked for as
    // kind 2 gives null. Here -1 reaches all four shared lists, wallpaper and friends included,
    // while 200 reaches none, unlike the lookup by id.
    for (auto const& c : {Case{1, 1, "yuzuki-tops-201", &str.ItemYuzuki[0]},
             Case{1, 1, "yuzuki-tops-201.png", &str.ItemYuzuki[0]},
             Case{1, 2, "yuzuki-bottoms-201", &str.ItemYuzuki[1]},
             Case{1, 15, "yuzuki-setup-301.png", &str.ItemYuzuki[2]},
             Case{1, 2, "yuzuki-tops-201", nullptr}, Case{-1, 7, "bg-119.png", &str.ItemKabegami[0]},
             Case{-1, 8, "item-cake-5", &str.ItemInterior[0]}, Case{-1, 9, "item-pets-5", &str.ItemPet[0]},
             Case{-1, 14, "sub-mika", &str.ItemFriend[0]}, Case{-1, 1, "yuzuki-tops-201", nullptr},
             Case{200, 8, "item-cake-5", nullptr}})
        EXPECT_EQ(StrManager::getItemStrItemWithPara4(str, c.character, c.kind, c.name), c.expected)
            << c.character << "/" << c.kind << "/" << c.name;
}

// Two arguments are passed, so {0} and {1} are replaced and {2} stays as written. Braces that form
// no valid placeholder are copied: in "{{0}" the first brace is kept and the scan goes on with the
// second, giving "{三". The eleven-digit index does not fit a 32-bit integer and must be left in
// place without overflowing.
TEST(StrManagerFormat, PositionalPlaceholders)
{
    struct Case {
        char const* pattern;
        std::string expected;
    };
    for (auto const& c : {Case{"第{0}巻", "第三巻"}, Case{"{1} and {0} and {1}", "b and 三 and b"},
             Case{"{2} left", "{2} left"}, Case{"{ {0} }", "{ 三 }"}, Case{"{x}{0", "{x}{0"}, Case{"}{", "}{"},
             Case{"{0}}", "三}"}, Case{"{{0}", "{三"}, Case{"{99999999999}", "{99999999999}"}, Case{"", ""}})
        EXPECT_EQ(StrManager::format(c.pattern, {"三", "b"}), c.expected) << c.pattern;
}

}
}
