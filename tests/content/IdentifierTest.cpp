/*
 * Pins down the ids, names and number tables that link stories, characters and item kinds, mostly
 * as pairs of a call and its exact result. Several checks join two functions, so that a name reads
 * back as its kind and each volume starts where the one before it ended. Values out of range are
 * part of the contract: they give an empty text, a 0, a -1 or a fixed name, depending on the
 * function.
 */
#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Identifiers, StoryIds)
{
    struct Case {
        std::string actual;
        std::string_view expected;
    };
    // Main and side stories can have different prefixes, as library and tosyo for pair 2. Volume 2
    // of pair 1 begins at chapter 11, so its third chapter is 11 + 3 - 1 = 13. For pair 5 a file
    // name merely loses its prefix, while calcSubStoryID returns the bare number.
    Case const cases[] = {
        {Util::getStoryFileName(2, 1, 7), "library_main_007"},
        {Util::getStoryFileName(2, 2, 7), "tosyo_sub_007"},
        {Util::getStoryFileName(5, 1, 7), "_main_007"},
        {Util::getStoryFileName(1, 1, Util::getStoryFirstNo(1, 2) + 3 - 1), "kashi_main_013"},
        {Util::getStoryFileName(4, 1, 51), "tailor_main_051"},
        {Util::getStoryFileName(3, 2, 4), "kami_sub_004"},
        {Util::getStoryTop(0, 2), "_sub_"},
        {StrManager::calcSubStoryID(3, 4), "kami_sub_004"},
        {StrManager::calcSubStoryID(2, 12), "tosyo_sub_012"},
        {StrManager::calcSubStoryID(5, 4), "004"},
        {Const::GetPairName(5), "PAIR_MAX"},
        {Const::GetPairName(0), "NONE"},
        {Const::GetPairName(2), "PAIR_TOSHO"},
        {Const::GetCharaName(9), "NONE"},
        {Const::GetCharaName(7), "CHAR_ID_OSWIN"},
        {Util::getKyaraName(3, 1), "tokiwa"},
        {Util::getKyaraName(8, 2), "氷室 京真"},
        {Util::getKyaraName(8, 3), ""},
        {Util::getKyaraName(0, 1), ""},
    };
    for (auto const& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Identifiers, PairOfSideStory)
{
    struct Case {
        std::string_view id;
        int pair;
    };
    // The start of the id decides, after a leading space: kami alone is enough, sub_kami is not.
    Case const cases[] = {
        {"kashi_sub_001", 1}, {"tosyo_sub_010", 2}, {" kami_sub_004", 3}, {"shitate_sub_099", 4},
        {"sub_kami", -1}, {"library_main_001", -1}, {"", -1}, {"kami", 3},
    };
    for (auto const& c : cases)
        EXPECT_EQ(Util::getPairFromSubStory(c.id), c.pair) << c.id;
}

TEST(Identifiers, ItemKindNamesBothWays)
{
    EXPECT_EQ(Util::getItemKbnStr(6), "お部屋アイテム");
    EXPECT_EQ(Util::getItemKbnStr(12), "");
    EXPECT_EQ(Util::getItemKbnStr(16), "");
    EXPECT_EQ(Util::getItemKbnStr(-1), "");
    EXPECT_EQ(Util::getItemKbnStr_2("お部屋アイテム"), 0);
    EXPECT_EQ(Util::getItemKbnStr_2(""), 0);
    EXPECT_EQ(Util::getItemKbnStr_2("帽子"), 0);
    // Kind 6 is left out because its name reads back as 0, the answer for an unknown name. For the
    // same reason kind 0 passes whether its name is known or not.
    for (int kind : {0, 1, 2, 3, 4, 5, 7, 8, 9, 14, 15})
        EXPECT_EQ(Util::getItemKbnStr_2(Util::getItemKbnStr(kind)), kind) << kind;
    EXPECT_EQ(Util::getItemKbnStr(Const::SHOP_KBN_SETUP), Const::SETUP_STR);
}

TEST(Identifiers, VolumeTablesChainAndTagsMatchTheirLengths)
{
    for (int pair = 1; pair <= Const::PAIR_MAX; ++pair) {
        EXPECT_EQ(Util::getStoryTopCnt(pair),
            static_cast<int>(codePointCount(Const::PAIRS[static_cast<size_t>(pair - 1)].title_tag)));
        for (int volume = 2; volume <= 6; ++volume) {
            // Volume 6 of pair 3 stays out of the chain and has its own expected values below.
            if (pair == 3 && volume == 6)
                continue;
            EXPECT_EQ(Util::getStoryFirstNo(pair, volume),
                Util::getStoryFirstNo(pair, volume - 1) + Util::getShoLastNo(pair, volume - 1))
                << pair << "/" << volume;
        }
    }
    EXPECT_EQ(Util::getStoryFirstNo(3, 6), 33);
    EXPECT_EQ(Util::getShoLastNo(3, 6), 0);
    EXPECT_EQ(Util::getStoryTopCnt(0), 0);
    EXPECT_EQ(Util::getStoryFirstNo(5, 1), 0);
    EXPECT_EQ(Util::getShoLastNo(1, 7), 0);
}

TEST(Identifiers, SideStoryTitlesFromContent)
{
    Str str;
    // The third row repeats the first ID, so the lookups below also show that the earlier row
    // wins.
    str.Sub = {
        {.ID = "kashi_sub_001", .JP = "【菓子探偵】甘い誘拐", .ENG = "The Sweet Kidnapping"},
        {.ID = "kashi_sub_002", .JP = "【お菓子探偵】二度目", .ENG = "Twice"},
        {.ID = "kashi_sub_001", .JP = "second row", .ENG = "second row"},
    };
    // The Japanese tag gains its お here; the next title already has it and must not get a second
    // one.
    EXPECT_EQ(Util::getIdToSubStoryName(str, "kashi_sub_001", Const::GENGO_JP), "【お菓子探偵】甘い誘拐");
    EXPECT_EQ(Util::getIdToSubStoryName(str, "kashi_sub_002", Const::GENGO_JP), "【お菓子探偵】二度目");
    EXPECT_EQ(Util::getIdToSubStoryName(str, "kashi_sub_001", Const::GENGO_EN), "The Sweet Kidnapping");
    EXPECT_EQ(Util::getIdToSubStoryName(str, "kashi_sub_009", Const::GENGO_JP), "");

    auto const hit = Util::getSerchSetStory(str, "kashi_sub_002");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->item.ENG, "Twice");
    EXPECT_TRUE(hit->pass.empty());
    // This search compares the id exactly, whereas getPairFromSubStory accepts a leading space.
    EXPECT_FALSE(Util::getSerchSetStory(str, " kashi_sub_002"));
    // The result points into the list itself, so it holds only as long as the list is not changed.
    EXPECT_EQ(Util::getIdToStrItem(str.Sub, "kashi_sub_001"), &str.Sub[0]);
    EXPECT_EQ(Util::getIdToStrItem(str.Sub, "nothing"), nullptr);
}

}
}
