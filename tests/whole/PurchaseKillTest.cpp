// The real program killed (SIGKILL) at random moments while a player buys in the shop, the
// side-story list and the dress-up editor; after every kill the record on disk, and the game
// started again on it, must agree on points and ownership: every point spent bought something
// owned, nothing owned was not paid for, nothing was bought twice.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>

#include "KillRun.h"
#include "content/Const.h"
#include "data/SaveData.h"
#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

constexpr int kYuzuki = 1;
constexpr int32_t kFreeAtStart = 2000;
constexpr int32_t kBoughtAtStart = 3000;

// The player's taps, from the title of a returning player with points: a coat in the shop, a
// set with its side story in the shop, a side story alone in the side-story list, an accessory
// in the room's dress-up editor.
constexpr char const* kPurchases = R"(await U20/Bg/Start
tap U20/Bg/Start
await U1/Pages/Viewport/Content/Menu/GoShop
tap U1/Pages/Viewport/Content/Menu/GoShop
await U4_1/Body/Chara1
tap U4_1/Body/Chara1
await U4_2/Body/Outer
tap U4_2/Body/Outer
await U4_3/List/Viewport/Content/202/Buy
tap U4_3/List/Viewport/Content/202/Buy
await PopUpLayer/U4_3_PopUpItem/Bg/Buy
tap PopUpLayer/U4_3_PopUpItem/Bg/Buy
await PopUpLayer/U4_3_PopUpBuy/Bg/Close
tap PopUpLayer/U4_3_PopUpBuy/Bg/Close
await TopMenu/SceneTitle/Back
tap TopMenu/SceneTitle/Back
await U4_2/Body/Setup
tap U4_2/Body/Setup
await U4_3/List/Viewport/Content/sss_202/Buy
tap U4_3/List/Viewport/Content/sss_202/Buy
await PopUpLayer/U4_3_PopUpItem/Bg/Buy
tap PopUpLayer/U4_3_PopUpItem/Bg/Buy
await PopUpLayer/U4_3_PopUpBuy/Bg/Close
tap PopUpLayer/U4_3_PopUpBuy/Bg/Close
await U4_3/List/Viewport/Content/Tip1/Give
key back
await U4_2/Body/Room
key back
await U4_1/Body/Chara1
key back
await U1/Pages/Viewport/Content/Menu/GoSub
tap U1/Pages/Viewport/Content/Menu/GoSub
await U3_1/Body/Pairs/Pair1
tap U3_1/Body/Pairs/Pair1
await U3_2/Body/Tabs/Tab2
tap U3_2/Body/Tabs/Tab2
await U3_2/Body/List/Viewport/Content/kashi_sub_008/Mi/Buy
tap U3_2/Body/List/Viewport/Content/kashi_sub_008/Mi/Buy
await PopUpLayer/U3_PopUpBuyTan/Bg/Ok
tap PopUpLayer/U3_PopUpBuyTan/Bg/Ok
await PopUpLayer/U5_3_PopUpBuy/Bg/Close
key back
await U3_2/Body/Tabs/Tab1
key back
await U3_1/Body/Pairs/Pair1
key back
await U1/Pages/Viewport/Content/Menu/GoRoom
tap U1/Pages/Viewport/Content/Menu/GoRoom
await U5_1/Charas/Chara1
tap U5_1/Charas/Chara1
await U5_2/Menu/Handle
tap U5_2/Menu/Handle
await U5_2/Menu/Kigae
tap U5_2/Menu/Kigae
await U5_3/Menu/Kind4
tap U5_3/Menu/Kind4
await U5_3/Item/Bg/List/Viewport/Content/201
tap U5_3/Item/Bg/List/Viewport/Content/201
await PopUpLayer/U5_3_PopUpItem2/Bg/BtnArea/Buy
tap PopUpLayer/U5_3_PopUpItem2/Bg/BtnArea/Buy
await U5_3/Back
)";

// The start, up to the home screen where the first purchase begins.
constexpr char const* kStart = "await U20/Bg/Start\ntap U20/Bg/Start\nawait U1/Pages/Viewport/Content/Menu/GoShop\n";

int count(StringList const& slots, std::string_view id)
{
    return static_cast<int>(std::count(slots.begin(), slots.end(), id));
}

// One purchase of the script: its price and whether the record holds it, and how often.
struct Bought {
    char const* what;
    int32_t price;
    std::function<int(SaveData const&)> times;
};

std::vector<Bought> const& purchases()
{
    auto const grid = [](SaveData const& save, int kind) -> StringList const& {
        return (*save.shopGrid(kYuzuki))[static_cast<size_t>(kind)];
    };
    static std::vector<Bought> const table{
        {"the coat 202", 300, [=](SaveData const& s) { return count(grid(s, Const::SHOP_KBN_OUTER), "202"); }},
        // The set: its entry, the outfit it holds and its side story, bought together.
        {"the set 202 with kashi_sub_003", 320,
            [=](SaveData const& s) {
                int const entry = count(grid(s, Const::SHOP_KBN_SETUP), "sss_202");
                int const outfit = count(grid(s, Const::SHOP_KBN_SETUP), "202");
                int const story = s.WasSubStoryPurchased("kashi_sub_003") ? 1 : 0;
                return entry == outfit && outfit == story ? entry : -1;
            }},
        {"the side story kashi_sub_008", 200, [](SaveData const& s) { return s.WasSubStoryPurchased("kashi_sub_008") ? 1 : 0; }},
        {"the accessory 201", 100, [=](SaveData const& s) { return count(grid(s, Const::SHOP_KBN_ACCESSORIES), "201"); }},
    };
    return table;
}

struct Agreement {
    int32_t spent = 0;
    int32_t paid_for = 0;  // the prices of what is owned
    int bought = 0;
    std::string problems;
};

class PurchaseKillTest : public testing::KillTest {
protected:
    // A returning player (the terms accepted) with points of both kinds and nothing bought, whose
    // daily bonus is taken for every day of the run, so that only purchases change the points.
    void startingRecord()
    {
        fs::remove_all(profile());
        fs::create_directories(profile());
        PreferenceMap const values{{std::string(Const::SAVE_INIT), "1"},
            {std::string(Const::SAVE_POINT_FREE), std::to_string(kFreeAtStart)},
            {std::string(Const::SAVE_POINT_BUY), std::to_string(kBoughtAtStart)},
            {std::string(Const::SAVE_REWARD_DAY), "99991231"}};
        std::ofstream(record(), std::ios::binary) << encodePreferences(values);
    }

    // What the record on disk says, read as the game reads it.
    Agreement agreement()
    {
        Agreement a;
        testing::RecordOnDisk disk(record());
        if (!disk.problem().empty()) {
            a.problems = disk.problem();
            return a;
        }
        SaveData const& save = disk.save();
        a.spent = kFreeAtStart + kBoughtAtStart - save.point_free - save.point_buy;
        for (Bought const& b : purchases()) {
            int const times = b.times(save);
            if (times < 0 || times > 1)
                a.problems += std::string(b.what) + (times < 0 ? " is owned only in part; " : " is owned twice; ");
            if (times == 1) {
                a.paid_for += b.price;
                ++a.bought;
            }
        }
        if (a.spent != a.paid_for)
            a.problems += std::to_string(a.spent) + " points spent for what costs " + std::to_string(a.paid_for) + "; ";
        return a;
    }

    bool damagedKeptAside() const
    {
        for (auto const& entry : fs::directory_iterator(profile()))
            if (entry.path().filename().string().find("damaged") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(PurchaseKillTest, PointsAndOwnershipAgreeAfterEveryKill)
{
    fs::path const script = writeScript(kPurchases);
    fs::path const start_script = writeScript(kStart, "start.script");

    // The whole script once, unharmed: everything bought, and how long it takes.
    startingRecord();
    ProcessResult const whole = testing::runProcess(game({"--script", script.string()}), {}, std::chrono::seconds(120));
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    Agreement const all = agreement();
    ASSERT_EQ(all.problems, "");
    ASSERT_EQ(all.bought, static_cast<int>(purchases().size())) << "the script no longer buys everything";

    // The moments fall after the start, while the player is buying.
    startingRecord();
    ProcessResult const start = testing::runProcess(game({"--script", start_script.string()}), {}, std::chrono::seconds(60));
    ASSERT_EQ(start.exit_status, 0) << start.err;

    int const kills = this->kills();
    unsigned const seed = this->seed();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> moment(std::min(start.wall_ms, whole.wall_ms) * 0.9, whole.wall_ms);
    int restarts = 0;
    int inconsistent = 0;
    std::vector<int> bought_when_killed(purchases().size() + 1);
    for (int kill = 0; kill < kills; ++kill) {
        startingRecord();
        double const at = moment(random);
        ASSERT_NO_FATAL_FAILURE(killAt(script, at));
        Agreement const killed = agreement();
        // The next start reads the record as it is: it starts, keeps nothing aside, and still agrees.
        ProcessResult const next = startAgain();
        ++restarts;
        Agreement const after = agreement();
        std::string problems = killed.problems;
        if (next.exit_status != 0)
            problems += "the next start failed: " + next.err + "; ";
        if (damagedKeptAside())
            problems += "the next start kept the record aside as damaged; ";
        if (after.problems != "" || after.spent != killed.spent || after.bought != killed.bought)
            problems += "the next start changed it: " + after.problems + "; ";
        if (!problems.empty()) {
            ++inconsistent;
            ADD_FAILURE() << "killed at " << at << " ms (seed " << seed << "): " << problems;
        }
        ++bought_when_killed[static_cast<size_t>(killed.bought)];
    }
    std::cout << "seed " << seed << ": " << kills << " kills over a " << whole.wall_ms << " ms run, " << restarts
              << " restarts, " << inconsistent << " inconsistencies; purchases on disk at the kill:";
    for (size_t n = 0; n < bought_when_killed.size(); ++n)
        std::cout << " " << n << "x" << bought_when_killed[n];
    std::cout << std::endl;
}

}
}
