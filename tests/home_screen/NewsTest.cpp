/*
 * Starts the whole game headlessly against online databases with known contents, then checks the
 * news and the new-release marks in the controller's lists and on the screens. The seeded suites
 * share one flow: a suite picks its seed, the seed is served from a temporary file before the
 * scene is built, set-up waits for the asynchronous reads, and the test then queries the
 * controller or taps through home and news. Another suite swaps in the REST client and a loopback
 * server that can be told to fail. The last one builds two mark-bearing widgets from a small
 * layout, without the game.
 */
#include "../menus/MenuFixture.h"

#include "../db/DbLoopbackServer.h"

#include "content/UpdateText.h"
#include "home/CharaLocalItem.h"
#include "home/ItemCategoryButton.h"
#include "platform/db/RestDatabase.h"
#include "platform/engine/Label.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/WebClient.h"
#include "platform/services/Clock.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace qm {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using S = SCENE_ID;

// The real start-up over an online database seeded with `seed` (the real seed when empty),
// with the device's clock at 2027/01/12 10:30 local time. The fixture waits until the three
// reads have been taken into the controller's lists.
class NewsTest : public testing::MenuFixture {
protected:
    // A suite assigns this before calling NewsTest::beforeStart, which reads it once; a later
    // change does not reach the database. Left empty, the environment keeps the database it
    // already has.
    std::string seed;
    // Fixed so that day differences, and the marks expected from them, do not depend on when the
    // tests run.
    FixedClock clock{0, LocalDateTime{2027, 1, 12, 10, 30, 0, 2}};

    // Runs inside MenuFixture::SetUp, before the behaviours receive the environment and the scene
    // is loaded, so the game starts with the clock and database set here.
    void beforeStart() override
    {
        environment.clock = &clock;
        if (seed.empty())
            return;
        // The process id keeps test processes running side by side from overwriting each other's
        // seed.
        seed_file_ = std::filesystem::temp_directory_path() / ("qm-news-seed-" + std::to_string(::getpid()) + ".json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the database is given its path.
        std::ofstream(seed_file_) << seed;
        database_ = std::make_unique<EmbeddedDatabase>(std::nullopt, seed_file_);
        environment.database = database_.get();
    }
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The base set-up can return while the reads are still under way; without this wait a test
        // could look at empty lists.
        ASSERT_TRUE(testing::stepUntilAnswered(harness, [&] { return readsDone(); })) << "the reads never arrived";
    }
    void TearDown() override
    {
        MenuFixture::TearDown();
        // The path stays empty when no seed was written, and then there is nothing to delete.
        if (!seed_file_.empty())
            std::filesystem::remove(seed_file_);
    }
    // Every seed here but the seven news has stories and items; the reads end in that order.
    bool readsDone() { return game->news_received && (!wait_for_releases || !game->releasedItemList.empty()); }
    // Set to false by a suite whose seed has no releases: its item list stays empty, so waiting
    // for an entry would end in a failed set-up.
    bool wait_for_releases = true;
    // Returns the first entry with this id, or null. The pointer leads into the list itself, so it
    // must not be used after the list is cleared or refilled.
    ItemReleaseData const* released(std::vector<ItemReleaseData> const& list, std::string_view id)
    {
        for (ItemReleaseData const& entry : list)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }
    // Slots count from 0 in news order, so index 2 gives the path ending in Items/Item2.
    std::string homeSlot(int index)
    {
        return "U1/Pages/Viewport/Content/NewsPage/Card/News/Items/Item" + std::to_string(index);
    }
    std::string newsEntry(int index) { return "U6/List/Viewport/Content/" + std::to_string(index); }
    // Swipes the home screen's pages to the news card.
    void showHomeNews()
    {
        harness.flick("U1/Pages", {-400, 0});
        harness.advance(1);
    }
    void openNews()
    {
        // Callers check which screen is shown right after this helper, so it runs the game on for
        // 0.6 s to let the change of screens finish.
        harness.tap("U1/Pages/Viewport/Content/Menu/GoNews");
        harness.advance(0.6);
    }

private:
    std::filesystem::path seed_file_;
    std::unique_ptr<EmbeddedDatabase> database_;
};

// Items of the release table, dated against the clock's 2027/01/12.
constexpr char const* kReleaseSeed = R"({
  "Info": {"Information": {"1": {"Date": "2027/01/10", "JP": "お知らせ", "EN": "News", "JP2": "", "EN2": "", "Url": ""}}},
  "NewReleasedStories": {"1": {"Date": "2027/01/05", "ID": "kashi_sub_011"}},
  "NewReleasedItems": {
    "01": {"Date": "2027/01/12", "ID": "yuzuki-outer-2"},
    "02": {"Date": "2026/12/27", "ID": "hazuki-outer-3"},
    "03": {"Date": "2026/12/26", "ID": "tokiwa-outer-3"},
    "04": {"Date": "2027/01/15", "ID": "kuzuha-outer-3"},
    "05": {"Date": "2027/1/05", "ID": "raizo-outer-3"},
    "06": {"Date": "2027/01/5", "ID": "mutsuki-outer-3"},
    "07": {"Date": "2027/01/07", "ID": "oswin-outer-3"},
    "08": {"Date": "2027/01/10", "ID": "oswin-setup-2"},
    "09": {"Date": "2027/01/10", "ID": "oswin-outer-2"},
    "10": {"Date": "2027/01/08", "ID": "bg-7"},
    "11": {"Date": "2027/01/11", "ID": "item-pets-6"}
  }
})";

// Assigns its seed before calling the base version, since that is where the seed is written out;
// the other way round the game would start on the default database.
class ReleaseMarksTest : public NewsTest {
    void beforeStart() override
    {
        seed = kReleaseSeed;
        NewsTest::beforeStart();
    }
};

// From 2026/12/27 to 2027/01/12 is 4 days to the year's end plus 12, so 16, and that release is
// still marked; one day older, at 17, it has no mark even on its own entry. Differences of 0
// (today) and -3 (three days ahead) mark the entry itself but neither its character nor its
// category.
TEST_F(ReleaseMarksTest, MarksFollowTheDayDifferenceFromTheReleaseDay)
{
    // The last three fields are the marks expected when asking by id, by character, and by
    // character and category; nullopt means no mark.
    struct Case {
        char const* what;
        char const* id;
        int chara, type;
        std::optional<std::string> own, character, category;
    };
    using std::nullopt;
    // Each case has a character of its own, so a mark found for the character or category can come
    // from no other release. Marks drop leading zeros: 2027/1/05 is shown as 1/5.
    Case const cases[] = {
        {"today: its own entry only", "yuzuki-outer-2", 1, 0, "1/12", nullopt, nullopt},
        {"16 days ago", "hazuki-outer-3", 2, 0, "12/27", "12/27", "12/27"},
        {"17 days ago", "tokiwa-outer-3", 3, 0, nullopt, nullopt, nullopt},
        {"three days ahead: its own entry only", "kuzuha-outer-3", 4, 0, "1/15", nullopt, nullopt},
        {"a one-digit month", "raizo-outer-3", 5, 0, "1/5", "1/5", "1/5"},
        {"a one-digit day does not parse", "mutsuki-outer-3", 6, 0, nullopt, nullopt, nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game->CheckCharaItemRelease(std::string_view(c.id)), c.own);
        EXPECT_EQ(game->CheckCharaItemRelease(c.chara), c.character);
        EXPECT_EQ(game->CheckCharaItemRelease(c.chara, c.type), c.category);
    }
    // A date that does not parse logs one error and keeps the item out of the list, so 11 seeded
    // items leave 10. The 17-day-old item is still among them: having no mark does not unlist it.
    EXPECT_EQ(released(game->releasedItemList, "mutsuki-outer-3"), nullptr);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "Date Parse Error"), 1);
    EXPECT_EQ(game->releasedItemList.size(), 10u);
}

// Removes releases one by one and watches each mark fall back to the newest release left in its
// group, or vanish with the last one.
TEST_F(ReleaseMarksTest, TheNewestItemMarksItsCharacterAndCategoryUntilItIsBought)
{
    // Oswin: a coat 5 days old, a set-up and a coat 2 days old, in that order.
    EXPECT_EQ(game->CheckCharaItemRelease(7), "1/10");
    EXPECT_EQ(game->CheckCharaItemRelease(7, Const::SHOP_KBN_OUTER), "1/10");
    EXPECT_EQ(game->CheckCharaItemRelease(7, Const::SHOP_KBN_SETUP), "1/10");
    EXPECT_EQ(game->CheckCharaItemRelease(7, Const::SHOP_KBN_TOPS), std::nullopt);
    // Room items have no character and share one mark: the pet of 1/11 wins over the wallpaper of
    // 1/8.
    EXPECT_EQ(game->CheckCharaRoomItemRelease(), "1/11");

    // The .png ending is ignored when matching. With this coat gone the category falls back to the
    // older coat of 1/7, while the character keeps 1/10 through the set-up.
    game->RemoveReleaseItem("oswin-outer-2.png");
    EXPECT_EQ(game->CheckCharaItemRelease(7, Const::SHOP_KBN_OUTER), "1/7");
    EXPECT_EQ(game->CheckCharaItemRelease(7), "1/10");
    game->RemoveReleaseItem("oswin-outer-3");
    EXPECT_EQ(game->CheckCharaItemRelease(7, Const::SHOP_KBN_OUTER), std::nullopt);
    EXPECT_EQ(game->CheckCharaItemRelease(std::string_view("oswin-outer-3")), std::nullopt);
    // Leaves bg-7 as the only room item, hence 1/8 below.
    game->RemoveReleaseItem("item-pets-6");
    EXPECT_EQ(game->CheckCharaRoomItemRelease(), "1/8");
    game->RemoveReleaseItem("nothing-like-it");
    // An id that matches nothing removes nothing: 10 listed items less the three removed above are
    // 7.
    EXPECT_EQ(game->releasedItemList.size(), 7u);
}

TEST_F(ReleaseMarksTest, ASideStoryReleaseIsFoundByItsIdWithItsDayDifference)
{
    ItemReleaseData const* story = game->CheckStoryReleasedNewly("kashi_sub_011");
    ASSERT_NE(story, nullptr);
    // Counted from the release day to the clock's day, 2027/01/05 to 2027/01/12, so a past release
    // gives a positive number.
    EXPECT_EQ(game->dayDifference(*story), 7);
    EXPECT_EQ(game->CheckStoryReleasedNewly("kashi_sub_012"), nullptr);
    // A coming volume from the scene settings.
    ASSERT_NE(game->IsInReleaseList(4, 6), nullptr);
    // This date has no day part and is kept as text.
    EXPECT_EQ(game->IsInReleaseList(4, 6)->date, "2027/02");
    EXPECT_EQ(game->IsInReleaseList(3, 6), nullptr);
}

// Ids and what the fill makes of them.
constexpr char const* kIdSeed = R"({
  "Info": {"Information": {"1": {"Date": "2027/01/10", "JP": "お知らせ", "EN": "News", "JP2": "", "EN2": "", "Url": ""}}},
  "NewReleasedStories": {
    "1": {"Date": "2027/01/05", "ID": "kashi_sub_011"},
    "2": {"Date": "2027/01/05", "ID": " shitate_sub_002 "},
    "3": {"Date": "2027/01/05", "ID": "nobody_sub_001"}
  },
  "NewReleasedItems": {
    "01": {"Date": "2027/01/10", "ID": "yuzuki-outer-3"},
    "02": {"Date": "2027/01/10", "ID": "  kyoma-setup-2\t"},
    "03": {"Date": "2027/01/10", "ID": "bg-7"},
    "04": {"Date": "2027/01/10", "ID": "item-pets-6"},
    "05": {"Date": "2027/01/10", "ID": "item-cake-2"},
    "06": {"Date": "2027/01/10", "ID": "sub-hasumi"},
    "07": {"Date": "2027/01/10", "ID": "yuzuki-hat-1"},
    "08": {"Date": "2027/01/10", "ID": "hat"},
    "09": {"Date": "2027/01/10"},
    "10": {"Date": "2027/01/10", "ID": "hazuki-outer-3"}
  }
})";

// Serves ids with stray blanks, unknown owners or kinds, and one entry without an id. The \t in
// the seed stands in a raw string, so it reaches the JSON parser as an escape and becomes a real
// tab there.
class ReleaseIdTest : public NewsTest {
    void beforeStart() override
    {
        seed = kIdSeed;
        NewsTest::beforeStart();
    }
};

// Looks entries up by their trimmed ids, so finding kyoma-setup-2 and shitate_sub_002 also shows
// that the blanks around them were removed.
TEST_F(ReleaseIdTest, TheIdNamesOwnerKindAndShopRow)
{
    struct Case {
        char const* id;
        bool story;
        int owner, type;
        char const* row;  // the shop row's ID; null: none
    };
    // Room items have owner -1 and stories have type -1. An unknown kind such as hat keeps type 0
    // and an unknown owner becomes 0, but the entry is still listed, without a shop row.
    Case const cases[] = {
        {"yuzuki-outer-3", false, 1, Const::SHOP_KBN_OUTER, "203"},
        {"kyoma-setup-2", false, 8, Const::SHOP_KBN_SETUP, "202"},
        {"bg-7", false, -1, Const::SHOP_KBN_KABEGAMI, "117"},
        {"item-pets-6", false, -1, Const::SHOP_KBN_PET, "406"},
        {"item-cake-2", false, -1, Const::SHOP_KBN_INTERIOR, "602"},
        {"sub-hasumi", false, -1, Const::SHOP_KBN_FRIEND, "504"},
        {"yuzuki-hat-1", false, 1, 0, nullptr},
        {"hat", false, 0, 0, nullptr},
        {"kashi_sub_011", true, 1, -1, nullptr},
        {"shitate_sub_002", true, 4, -1, nullptr},
        {"nobody_sub_001", true, 0, -1, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        ItemReleaseData const* entry = released(c.story ? game->releasedStoryList : game->releasedItemList, c.id);
        // Stops the test here, since the checks below read through the pointer.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->owner_id, c.owner);
        EXPECT_EQ(entry->type, c.type);
        if (c.row) {
            ASSERT_TRUE(entry->item);
            EXPECT_EQ(entry->item->ID, c.row);
        } else {
            EXPECT_FALSE(entry->item);
        }
    }
    // The entry without an id is reported under its key, 09, and the entry after it is still read,
    // as the next test relies on.
    EXPECT_THAT(errors, Contains(HasSubstr("Release 09 has no ID")));
}

// Owning is judged per character: yuzuki-outer-3 has the same row ID, 203, as the coat given to
// character 2, yet stays listed because character 1 does not own it. The hat has no shop row that
// could be owned, so it stays too.
TEST_F(ReleaseIdTest, AnItemThePlayerOwnsIsNotListed)
{
    ASSERT_NE(released(game->releasedItemList, "hazuki-outer-3"), nullptr);
    game->save_data->addShopItem(2, Const::SHOP_KBN_OUTER, "203", false);
    game->save_data->addShopItem(-1, Const::SHOP_KBN_KABEGAMI, "117", false);
    // Emptied first so that the wait below ends on the new answer and not on entries left from the
    // start.
    game->releasedItemList.clear();
    game->setReleaseItems();
    ASSERT_TRUE(testing::stepUntilAnswered(harness, [&] { return !game->releasedItemList.empty(); }));
    EXPECT_EQ(released(game->releasedItemList, "hazuki-outer-3"), nullptr);
    EXPECT_EQ(released(game->releasedItemList, "bg-7"), nullptr);
    EXPECT_NE(released(game->releasedItemList, "yuzuki-outer-3"), nullptr);
    EXPECT_NE(released(game->releasedItemList, "hat"), nullptr);
}

// Seven news items, keyed out of text order; the second has no date and no address.
constexpr char const* kSevenNewsSeed = R"({
  "Info": {"Information": {
    "10": {"Date": "2027/01/01", "JP": "七番目", "EN": "Seventh", "JP2": "七番目の本文", "EN2": "Body 7", "Url": ""},
    "1": {"Date": "2027/01/10", "JP": "一番目", "EN": "First", "JP2": "一番目の本文", "EN2": "Body 1", "Url": ""},
    "2": {"Date": "", "JP": "お知らせ一覧へ", "EN": "All news", "JP2": "二番目の本文", "EN2": "Body 2", "Url": ""},
    "3": {"Date": "2027/01/08", "JP": "三番目", "EN": "Third", "JP2": "三番目の本文", "EN2": "Body 3", "Url": "https://example.org/3"},
    "4": {"Date": "2027/01/07", "JP": "四番目", "EN": "Fourth", "JP2": "四番目の本文", "EN2": "Body 4", "Url": ""},
    "5": {"Date": "2027/01/06", "JP": "五番目", "EN": "Fifth", "JP2": "五番目の本文", "EN2": "Body 5", "Url": ""},
    "6": {"Date": "2027/01/05", "JP": "六番目", "EN": "Sixth", "JP2": "六番目の本文", "EN2": "Body 6", "Url": ""}
  }},
  "NewReleasedStories": {},
  "NewReleasedItems": {}
})";

// Its release tables are empty, so set-up waits for the news alone.
class SevenNewsTest : public NewsTest {
    void beforeStart() override
    {
        seed = kSevenNewsSeed;
        wait_for_releases = false;
        NewsTest::beforeStart();
    }
};

// Keys are ordered as numbers: 10 comes first in the seed and would follow 1 as text, yet its item
// must be the seventh. The home card shows titles, the news screen bodies, and the item without a
// date keeps its place in both.
TEST_F(SevenNewsTest, TheHomeScreenShowsTheFirstFiveAndTheNewsScreenAllSevenInKeyOrder)
{
    // Must hold at least U1::kNewsSlots titles, as the loop below indexes it up to that count.
    char const* const titles[] = {"一番目", "お知らせ一覧へ", "三番目", "四番目", "五番目"};
    harness.step();
    for (int i = 0; i < U1::kNewsSlots; ++i)
        EXPECT_EQ(harness.labelText(homeSlot(i) + "/Text"), titles[i]) << i;
    EXPECT_EQ(harness.labelText(homeSlot(0) + "/Date"), "2027/01/10");

    openNews();
    ASSERT_TRUE(shown(S::U6));
    ASSERT_EQ(harness.require("U6/List/Viewport/Content").childCount(), 7u);
    char const* const bodies[] = {"一番目の本文", "二番目の本文", "三番目の本文", "四番目の本文", "五番目の本文",
        "六番目の本文", "七番目の本文"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(harness.labelText(newsEntry(i) + "/Text"), bodies[i]) << i;
    EXPECT_EQ(harness.labelText(newsEntry(6) + "/Date"), "2027/01/01");
    EXPECT_FALSE(harness.isActive("U6/Empty"));

    // In English, the bodies and the title follow.
    game->save_data->gengo = 1;
    // Sent from the engine's root rather than the news panel, because the title checked below
    // belongs to the header outside it.
    broadcastUpdateText(harness.engine().root());
    EXPECT_EQ(harness.labelText(newsEntry(0) + "/Text"), "Body 1");
    EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), "News");
}

TEST_F(SevenNewsTest, EveryHomeEntryLeadsToTheNewsScreen)
{
    showHomeNews();
    // Dated entries too: the news screen shows them whole.
    for (int dated : {0, 2})
        EXPECT_EQ(harness.whyNotTappable(homeSlot(dated)), "") << dated;
    // The scene id changes with the tap itself, before any time passes; which panels are visible
    // is checked only after 0.6 s.
    harness.tap(homeSlot(0));
    EXPECT_EQ(game->getNowSceneID(), S::U6);
    harness.advance(0.6);
    EXPECT_TRUE(shown(S::U6));
    EXPECT_FALSE(shown(S::U1));
}

// The real seed on the real first start.
TEST_F(NewsTest, TheNewsScreenOpensFromHomeWithItsHeaderAndLeadsBack)
{
    EXPECT_TRUE(game->news_received);
    // This count and the ones below come from the real seed, so adding or removing news there
    // means changing them, here and in the hosted test.
    EXPECT_EQ(game->newsList.size(), 6u);
    EXPECT_EQ(harness.labelText(homeSlot(0) + "/Text"), "冬の新作アイテムが登場！");

    openNews();
    ASSERT_TRUE(shown(S::U6));
    EXPECT_FALSE(shown(S::U1));
    EXPECT_EQ(harness.labelText("TopMenu/SceneTitle/Text"), "お知らせ一覧");
    EXPECT_TRUE(harness.isActive("TopMenu/SceneTitle/Back"));
    EXPECT_TRUE(harness.isActive("TopMenu/SceneTitle/Info"));
    EXPECT_FALSE(harness.isActive("TopMenu/SubTitle"));
    EXPECT_EQ(alpha("TopMenu/SceneTitle/Back"), 1);
    EXPECT_EQ(harness.require("U6/List/Viewport/Content").childCount(), 6u);
    // Every entry is as tall as its body.
    for (auto const& entry : harness.require("U6/List/Viewport/Content").children()) {
        Object& text = entry->require("Text");
        // The first check fails if a long body is cut off, the second if the entry does not grow
        // with its text.
        EXPECT_GE(text.size().y, text.need<Label>().preferredHeight()) << entry->path();
        EXPECT_GT(entry->size().y, text.size().y) << entry->path();
    }

    harness.tap("TopMenu/SceneTitle/Back");
    harness.advance(0.6);
    EXPECT_EQ(game->getNowSceneID(), S::U1);
    EXPECT_TRUE(shown(S::U1));
    EXPECT_FALSE(shown(S::U6));
    EXPECT_FALSE(harness.isActive("TopMenu/SceneTitle/Back"));

    // A second visit lists the news once; the back key leads home too.
    openNews();
    // Entries left over from the first visit would make this 12.
    EXPECT_EQ(harness.require("U6/List/Viewport/Content").childCount(), 6u);
    harness.key(Key::Escape);
    harness.advance(0.6);
    EXPECT_TRUE(shown(S::U1));
    EXPECT_FALSE(shown(S::U6));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The same start over the hosted database's REST client, against a loopback server holding the
// real seed that answers or fails every request.
class HostedNewsTest : public testing::MenuFixture, public ::testing::WithParamInterface<test::DbLoopbackServer::Failure> {
protected:
    void beforeStart() override
    {
        // Set before the game starts, so that its very first reads already meet the chosen
        // failure.
        server.fail(GetParam());
        environment.database = &rest;
    }

    // The order of these members matters: the client needs the queue, and the database needs the
    // client and the server's address. They are destroyed in reverse, so the database goes before
    // what it uses. Server and database must be given the same token.
    test::DbLoopbackServer server{"token", QM_SOURCE_DIR "/assets/online/seed.json"};
    MainThreadQueue main_thread;
    WebClient web{main_thread};
    RestDatabase rest{web, server.address(), "token"};
};

// Runs once per failure kind. A failed start must log one error per read, leave the lists empty
// and hide the home card, yet the news screen still opens and shows its empty notice.
TEST_P(HostedNewsTest, TheNewsComesInOrTheFailureIsSaidAndNothingIsShown)
{
    bool const fails = GetParam() != test::DbLoopbackServer::Failure::None;
    char const* const failed[] = {"Getting Data failed", "NewReleasedStories data failed", "NewReleasedItems data failed"};
    char const* const card = "U1/Pages/Viewport/Content/NewsPage/Card/News";
    // The three reads are answered in any order: wait until every one has come in or been said.
    auto const said = [&](char const* line) { return std::count(errors.begin(), errors.end(), line) > 0; };
    // Failed reads leave the lists empty, so in that case the logged errors are the only sign that
    // all three have ended.
    ASSERT_TRUE(testing::stepUntilAnswered(harness, [&] {
        return fails ? std::all_of(std::begin(failed), std::end(failed), said)
                     : game->news_received && !game->releasedStoryList.empty() && !game->releasedItemList.empty() &&
                           harness.isActive(card);
    }));
    // Exactly one line per read: a second one would mean that a failure was reported twice.
    for (char const* line : failed)
        EXPECT_EQ(std::count(errors.begin(), errors.end(), line), fails ? 1 : 0) << line;
    EXPECT_EQ(game->news_received, !fails);
    EXPECT_EQ(game->newsList.size(), fails ? 0u : 6u);
    EXPECT_EQ(game->releasedStoryList.size(), fails ? 0u : 6u);
    EXPECT_EQ(harness.isActive(card), !fails);

    harness.tap("U1/Pages/Viewport/Content/Menu/GoNews");
    harness.advance(0.6);
    EXPECT_EQ(harness.require("U6/List/Viewport/Content").childCount(), fails ? 0u : 6u);
    EXPECT_EQ(harness.isActive("U6/Empty"), fails);
}

// None is the run in which the reads succeed; the other three must all lead to the same visible
// result.
INSTANTIATE_TEST_SUITE_P(Server, HostedNewsTest,
    ::testing::Values(test::DbLoopbackServer::Failure::None, test::DbLoopbackServer::Failure::ServerError,
        test::DbLoopbackServer::Failure::Redirect, test::DbLoopbackServer::Failure::TooDeep));

// Entries of the shop's lists with their NEW marks, built from a small layout.
class NewMarkTest : public ::testing::Test {
protected:
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    // The language the widgets see, read through the source set below: 0 shows the Japanese
    // objects, 1 the English ones.
    int gengo = 0;

    void SetUp() override
    {
        // The layout below names both types, so they are registered before it is parsed.
        harness.behaviours().add<CharaLocalItem>(std::string(CharaLocalItem::kTypeName));
        harness.behaviours().add<ItemCategoryButton>(std::string(ItemCategoryButton::kTypeName));
        setGengoSource([this] { return gengo; });
        LayoutResult built = harness.layouts().parse(R"({
            "name": "Marks",
            "children": [
              {"name": "Chara", "behaviour": {"type": "CharaLocalItem", "enObjs": ["NameEn", "Title/En"],
                 "jpObjs": ["NameJa"], "NewMark": "NewMark", "newMarkText": "NewMark/Date"},
               "children": [{"name": "NameEn"}, {"name": "NameJa"}, {"name": "Title", "children": [{"name": "En"}]},
                 {"name": "NewMark", "active": false, "children": [{"name": "Date", "components": {"Label": {}}}]}]},
              {"name": "Category", "behaviour": "ItemCategoryButton",
               "children": [{"name": "NewMark", "children": [{"name": "Date", "components": {"Label": {}}}]}]}
            ]
        })", "Marks");
        ASSERT_TRUE(built.ok()) << built.report();
        harness.engine().root().addChild(built.root);
        harness.step();
    }
    // The source captures this fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override { setGengoSource({}); }
};

// Title/En is nested, which shows that the layout's object names are paths below the entry and not
// just direct children.
TEST_F(NewMarkTest, ACharacterEntryShowsItsLanguagesObjectsAndItsMark)
{
    EXPECT_TRUE(harness.isActive("Marks/Chara/NameJa"));
    EXPECT_FALSE(harness.isActive("Marks/Chara/NameEn"));
    EXPECT_FALSE(harness.isActive("Marks/Chara/Title/En"));
    gengo = 1;
    broadcastUpdateText(harness.require("Marks"));
    EXPECT_FALSE(harness.isActive("Marks/Chara/NameJa"));
    EXPECT_TRUE(harness.isActive("Marks/Chara/NameEn"));
    EXPECT_TRUE(harness.isActive("Marks/Chara/Title/En"));

    auto& chara = harness.require("Marks/Chara").need<CharaLocalItem>();
    // The caller passes the whole text here, NEW! included; the category button adds that word
    // itself.
    chara.SetNewMark(true, "1/5 NEW!");
    EXPECT_TRUE(harness.isActive("Marks/Chara/NewMark"));
    EXPECT_EQ(harness.labelText("Marks/Chara/NewMark/Date"), "1/5 NEW!");
    chara.SetNewMark(false, "");
    EXPECT_FALSE(harness.isActive("Marks/Chara/NewMark"));

    // A copy switches its own objects.
    Object& copy = instantiate(harness.require("Marks/Chara"), harness.require("Marks"));
    gengo = 0;
    // Only the copy is updated. Had it kept references to the original's objects, the original
    // would turn Japanese and the last check would fail.
    copy.need<CharaLocalItem>().UpdateText();
    EXPECT_TRUE(copy.require("NameJa").activeSelf());
    EXPECT_FALSE(copy.require("NameEn").activeSelf());
    EXPECT_TRUE(harness.isActive("Marks/Chara/NameEn"));
}

// An absent date and an empty one both hide the mark. The cases run on one button in turn, so the
// last also shows that a hidden mark comes back with its new date.
TEST_F(NewMarkTest, ACategoryButtonShowsAMarkOnlyForADate)
{
    struct Case {
        std::optional<std::string> content;
        bool shown;
    };
    auto& button = harness.require("Marks/Category").need<ItemCategoryButton>();
    for (Case const& c : {Case{"3/7", true}, Case{std::nullopt, false}, Case{"", false}, Case{"12/25", true}}) {
        SCOPED_TRACE(c.content.value_or("none"));
        button.SetNewMark(c.content);
        EXPECT_EQ(harness.isActive("Marks/Category/NewMark"), c.shown);
        if (c.shown) {
            EXPECT_EQ(harness.labelText("Marks/Category/NewMark/Date"), *c.content + " NEW!");
        }
    }
}

}
}
