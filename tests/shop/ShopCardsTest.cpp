// The order of the item list: a tip card after every 15th card and one at the end when none came;
// a card whose picture is missing is left out, with its set card.

#include "shop/ShopCards.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

std::vector<StrItem> rows(int count, std::string const& set_story = "")
{
    std::vector<StrItem> list;
    for (int i = 1; i <= count; ++i) {
        StrItem row;
        row.ID = std::to_string(i);
        row.ENG = "Item " + row.ID;
        row.PARA1 = "トップス";
        row.PARA2 = "100";
        row.PARA3 = i == 1 ? set_story : "";
        list.push_back(row);
    }
    return list;
}

std::string order(std::vector<ShopCard> const& cards)
{
    std::string text;
    for (ShopCard const& c : cards)
        text += c.kind == ShopCard::Kind::Tip ? "T" : c.kind == ShopCard::Kind::Set ? "s" : "i";
    return text;
}

TEST(ShopCardsTest, ATipCardFollowsEveryFifteenthCardOrEndsTheList)
{
    log::setStderrEnabled(false);
    struct Case {
        int rows;
        std::string set_story;
        std::vector<std::string> missing;
        size_t cards;
        std::vector<size_t> tips;  // positions of tip cards
    };
    Case const cases[] = {
        {0, "", {}, 0, {0}},
        {10, "", {}, 10, {10}},
        {15, "", {}, 15, {15}},
        {30, "", {}, 30, {15, 31}},
        // A set card counts as a card.
        {15, "kashi_sub_003", {}, 16, {15}},
        // Missing pictures: the row is left out, its set card with it.
        {16, "kashi_sub_003", {"1", "2"}, 14, {14}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows");
        auto const table = rows(c.rows, c.set_story);
        ShopCardSource source;
        source.rows = &table;
        source.label = "トップス";
        source.storyOwned = [](std::string_view) { return false; };
        source.hasPicture = [&](StrItem const& r) {
            return std::find(c.missing.begin(), c.missing.end(), r.ID) == c.missing.end();
        };
        auto const cards = planShopCards(source);
        std::vector<size_t> tips;
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i].kind == ShopCard::Kind::Tip)
                tips.push_back(i);
        EXPECT_EQ(cards.size() - tips.size(), c.cards) << order(cards);
        EXPECT_EQ(tips, c.tips) << order(cards);
    }
    log::setStderrEnabled(true);
}

}
}
