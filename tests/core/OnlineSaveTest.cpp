/*
 * Drives the online save of a running game scene through registration, upload, download and the
 * applying of a download, then checks the stored data on both sides. Requests only start work:
 * their outcome lands in the static states GameController::saveResult and loadResult, which the
 * tests wait on while stepping frames. A download takes two steps, LoadOnline to fetch and
 * LoadDatabase to check and apply, so a fetch can complete and still change nothing.
 * OnlineSaveTest runs over the embedded database in memory; OnlineWaitTest swaps in a REST client
 * and a local server that can fail, redirect or hold its answers.
 */
#include "GameFixture.h"
#include "OnlineSteps.h"

#include "../db/DbLoopbackServer.h"
#include "../db/DbTestCalls.h"
#include "content/Const.h"
#include "platform/db/RestDatabase.h"
#include "platform/services/MainThreadQueue.h"
#include "data/OnlineRecord.h"
#include "platform/services/WebClient.h"

#include <gmock/gmock.h>

#include <set>

namespace qm {
namespace {

using testing::GameFixture;
using ::testing::ElementsAreArray;

// The exact-match test spells out variants of these two by hand (other letter case, one letter
// short), so a change here has to be carried over there.
constexpr char kMail[] = "reader@quillmere.example";
constexpr char kPass[] = "Quill42";

// The online save of the real game scene over the embedded database in memory.
class OnlineSaveTest : public GameFixture {
protected:
    void SetUp() override
    {
        // The base must come first: it sets `game`, which waitForOnline() reads to see whether the
        // database client is up.
        GameFixture::SetUp();
        waitForOnline();
    }
    OnlineDbResult settle(OnlineRequestState const& state)
    {
        return testing::settle(state, [this] { harness.step(); });
    }
    void registerOnline()
    {
        ASSERT_EQ(testing::registerOnline(*game, kMail, kPass, [this] { harness.step(); }), OnlineDbResult::Completed);
    }
    // The record online under the id and the test's mail and password.
    DbSnapshot online(std::string const& id, std::string const& mail = kMail, std::string const& pass = kPass)
    {
        // The key is derived from id, mail and password together, so one differing part looks in
        // another place. This reads the rig's embedded database directly; under OnlineWaitTest the
        // game talks to `server` instead, and its uploads are not found here.
        return test::get(database, "Save/" + online_record::recordKey(id, mail, pass).value()).snapshot;
    }
    OnlineDbResult download(std::string id, std::string mail, std::string pass)
    {
        // Only fetches. The record and the stores stay as they are until the test calls
        // LoadDatabase().
        game->LoadOnline(std::move(id), std::move(mail), std::move(pass));
        return settle(GameController::loadResult);
    }
};

TEST_F(OnlineSaveTest, TheUploadHoldsTheRecordWithEmptyStorySavesAndNeitherTheMailNorThePassword)
{
    SaveData& record = *game->save_data;
    // Values that differ from the empty ones, so that finding "-1" and "0" online later proves the
    // upload blanked them rather than that they were never set.
    record.adv_save[0] = {1, 2, 3, 4, 0};
    record.adv_okini[0] = {1, 1, 2};
    record.adv_auto = true;
    record.adv_auto_pair = 2;
    record.adv_auto_sub = true;
    record.adv_auto_kan_sub = 3;
    record.point_buy = 120;
    record.kisekae_okini_cnt[0] = 7;

    // Without an id in the store an automatic upload does nothing.
    auto const before = GameController::saveResult.ticket();
    // The ticket tells one request from the next, so an unchanged ticket shows that no request was
    // even begun, which a look at the result alone could not.
    game->SaveOnline(false);
    EXPECT_EQ(GameController::saveResult.ticket(), before);
    EXPECT_FALSE(online(record.user_id).exists());

    registerOnline();
    DbSnapshot const uploaded = online(record.user_id);
    std::vector<std::string> keys;
    // The expected keys come from the record's own list, less the two that must stay on the
    // device.
    for (auto const& [key, text] : record.storedTexts())
        if (key != "mail" && key != "pass")
            keys.emplace_back(key);
    std::vector<std::string> uploaded_keys;
    for (DbSnapshot const& child : uploaded.children())
        uploaded_keys.push_back(child.key());
    EXPECT_THAT(uploaded_keys, ::testing::UnorderedElementsAreArray(keys));
    // The comparison above takes its expectation from storedTexts(), so a key lost there would go
    // unnoticed on both sides; the fixed count catches that. A new stored key means raising it.
    EXPECT_EQ(keys.size(), 44u);
    EXPECT_FALSE(test::get(database, "Save/" + record.user_id).snapshot.exists()) << "nothing under the bare id";

    // Five rows of five cells, a comma after each cell and a semicolon after each row. The
    // bookmark {1, 2, 3, 4, 0} set above must have gone up as "-1,-1,-1,-1,-1,;".
    std::string const empty_bookmarks = "-1,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;";
    std::string empty_favourites;
    for (int i = 0; i < 10; ++i)
        empty_favourites += "-1,-1,-1,;";
    EXPECT_EQ(uploaded.child("adv_save").text(), empty_bookmarks);
    EXPECT_EQ(uploaded.child("adv_okini").text(), empty_favourites);
    // Switches are blanked to "0" and positions to "-1": adv_auto is true on the device and
    // adv_auto_pair is 2, yet "0" and "-1" are online.
    for (char const* key : {"adv_auto", "adv_auto_sub"})
        EXPECT_EQ(uploaded.child(key).text(), "0") << key;
    for (char const* key : {"adv_auto_pair", "adv_auto_kan", "adv_auto_sho", "adv_auto_kbn", "adv_auto_pair_sub",
             "adv_auto_kan_sub", "adv_auto_sho_sub", "adv_auto_kbn_sub"})
        EXPECT_EQ(uploaded.child(key).text(), "-1") << key;
    // Searching the whole text of the record also finds the mail or password inside another value,
    // not just under a key of its own.
    EXPECT_EQ(uploaded.value().dump().find(kMail), std::string::npos);
    EXPECT_EQ(uploaded.value().dump().find(kPass), std::string::npos);
    // The rest as the record stores it.
    for (auto const& [key, text] : record.storedTexts()) {
        // The adv_ keys are left out because the live record still holds the real story saves,
        // while the upload holds the blanked ones checked above.
        if (!key.starts_with("adv_") && key != "pass" && key != "mail") {
            EXPECT_EQ(uploaded.child(key).text(), text) << key;
        }
    }

    // With the id stored, a purchase's automatic upload sends the record again.
    record.point_buy = 80;
    game->SaveOnline(false);
    // The upload has to settle before the database is read, or the read could still see the 120 of
    // the registration.
    EXPECT_EQ(settle(GameController::saveResult), OnlineDbResult::Completed);
    EXPECT_EQ(online(record.user_id).child("point_buy").text(), "80");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(OnlineSaveTest, ASideStoryPurchaseUploadsTheRecordOnceItIsRegistered)
{
    SaveData& record = *game->save_data;
    auto const before = GameController::saveResult.ticket();
    // The record starts the upload itself when a side story is added; the test never calls
    // SaveOnline().
    record.addSubStory("kashi_sub_003");
    EXPECT_EQ(GameController::saveResult.ticket(), before) << "nothing is uploaded before registration";

    registerOnline();
    record.addSubStory("kashi_sub_004");
    EXPECT_EQ(settle(GameController::saveResult), OnlineDbResult::Completed);
    // Cells count from 0: kashi_sub_003 sets the fourth and kashi_sub_004 the fifth. The first of
    // the two was bought before registration and goes up now because the whole record is sent. A
    // missing child reads as "" and fails the check.
    EXPECT_TRUE(online(record.user_id).child("kashi_sub").text().value_or("").starts_with("1,0,0,1,1,"));
}

TEST_F(OnlineSaveTest, ADownloadNeedsTheIdTheMailAndThePasswordExactly)
{
    registerOnline();
    std::string const id = game->save_data->user_id;
    struct Case {
        char const* what;
        std::string id, mail, pass;
        OnlineDbResult expected;
    };
    using R = OnlineDbResult;
    // The fully right case comes first: it shows the record can be reached, so the mismatches
    // after it come from the part that was altered. The id with "/mail" would address a child if
    // it were used as a path unchecked.
    std::vector<Case> const cases{
        {"all three right", id, kMail, kPass, R::Completed},
        {"the password in other letter case", id, kMail, "qUILL42", R::MisMatched},
        {"the password one letter short", id, kMail, "Quill4", R::MisMatched},
        {"the mail in other letter case", id, "Reader@quillmere.example", kPass, R::MisMatched},
        {"an id nobody has", "ffffffff-ffff-ffff", kMail, kPass, R::MisMatched},
        {"an id that names a child", id + "/mail", kMail, kPass, R::MisMatched},
        {"no id", "", kMail, kPass, R::MisMatched},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(download(c.id, c.mail, c.pass), c.expected);
    }
}

TEST_F(OnlineSaveTest, ANewMailAndPasswordMoveTheRecordAndAFailedRegistrationChangesNothing)
{
    SaveData& record = *game->save_data;
    std::string const id = record.user_id;
    // An earlier version kept the record under the bare id: the first upload of a run deletes it.
    ASSERT_TRUE(test::update(database, "Save", {{id, {{"mail", kMail}}}}).result.ok());
    registerOnline();
    record.point_buy = 40;
    game->SaveOnline(false);
    ASSERT_EQ(settle(GameController::saveResult), OnlineDbResult::Completed);
    // The deletion has no result of its own to wait for, since saveResult speaks for the upload
    // only, so the test looks again after each frame, for at most 100 frames.
    for (int i = 0; i < 100 && test::get(database, "Save/" + id).snapshot.exists(); ++i)
        harness.step();
    EXPECT_FALSE(test::get(database, "Save/" + id).snapshot.exists());

    // Same id, new mail and password: the record's key changes with them, so the record must
    // appear under the new key and vanish from the old one.
    ASSERT_EQ(testing::registerOnline(*game, "new@quillmere.example", "Ink77", [this] { harness.step(); }),
        OnlineDbResult::Completed);
    EXPECT_FALSE(online(id).exists()) << "the old account's record is gone";
    EXPECT_EQ(online(id, "new@quillmere.example", "Ink77").child("point_buy").text(), "40");
    EXPECT_EQ(record.mail, "new@quillmere.example");
    EXPECT_EQ(record.pass, "Ink77");

}

TEST_F(OnlineSaveTest, AppliedDownloadZeroesThePointsAndKeepsThisDevicesLanguageAndFavouriteSlots)
{
    SaveData& record = *game->save_data;
    // These values are uploaded by the registration below; the local ones are changed afterwards,
    // so each check can tell which side a value came from.
    record.point_buy = 500;
    record.point_free = 20;
    record.shop_yuzuki[0][0] = "212";
    record.kisekae[0][0] = "212";
    record.gengo = 1;
    record.kisekae_okini_cnt[0] = 12;
    record.adv_save[1] = {2, 1, 1, 3, 0};
    registerOnline();
    std::string const id = record.user_id;

    // This device before the download: another language, other slots, its own balloon state.
    record.user_id = "local-id-not-kept";
    record.gengo = 0;
    record.kisekae_okini_cnt[0] = 9;
    record.shop_yuzuki[0][0] = "";
    record.setAccount("local-id-not-kept", "", "");
    record.saveAll();
    // Erased after setAccount() and saveAll(), so that neither can put an id back and the one
    // found later must come from the download.
    preferences.erase(Const::SAVE_USER_ID);
    preferences.set(Const::SAVE_INIT, "1");

    ASSERT_EQ(download(id, kMail, kPass), OnlineDbResult::Completed);
    // True means the fetched record passed its checks and was applied.
    ASSERT_TRUE(game->LoadDatabase());
    EXPECT_EQ(record.user_id, id);
    EXPECT_EQ(preferences.get(Const::SAVE_USER_ID), id);
    // The upload carried 500 bought and 20 free points; neither may return with a download.
    EXPECT_EQ(record.point_buy, 0);
    EXPECT_EQ(record.point_free, 0);
    // The local cell was emptied before the download, so "212" can only have come from online.
    EXPECT_EQ(record.shop_yuzuki[0][0], "212");
    EXPECT_EQ(record.kisekae[0][0], "212");
    for (auto const& row : record.adv_save)
        EXPECT_THAT(row, ElementsAreArray({-1, -1, -1, -1, -1}));
    EXPECT_EQ(record.gengo, 0);
    EXPECT_EQ(record.kisekae_okini_cnt[0], 9);
    EXPECT_EQ(record.init_kbn, 1);
    EXPECT_EQ(record.mail, kMail);
    EXPECT_EQ(record.pass, kPass);
    // The protected store keeps the password in one JSON text together with the id and mail it
    // belongs to.
    EXPECT_EQ(nlohmann::json::parse(secrets.values().at("pass")),
        (nlohmann::json{{"user_id", id}, {"mail", kMail}, {"pass", kPass}}))
        << "the password as typed, with its account";
    EXPECT_EQ(preferences.flushed().at("point_buy"), "0") << "the store is forced to disk";
    EXPECT_FALSE(game->LoadDatabase()) << "a download is applied once";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(OnlineSaveTest, ADamagedDownloadChangesNothing)
{
    registerOnline();
    std::string const id = game->save_data->user_id;
    struct Case {
        char const* what;
        char const* key;
        nlohmann::json value;
    };
    // Each value breaks one rule of its key. The long bookmark text has the right shape, five rows
    // of five, and only its first cell is out of range; the server time of twenty digits exceeds
    // the 64-bit limit of 9223372036854775807.
    std::vector<Case> cases{
        {"an outfit grid with too few rows", "kisekae", "201,201;"},
        {"a shop grid with too few cells", "shop_hazuki", ",,,;"},
        {"a missing list", "shop_pet", nullptr},
        {"a number where a text belongs", "tosyo_main", 1},
        {"a reading mode out of range", "scenario", "99999"},
        {"a server time before any time", "last_time", "-99999999999999999999"},
        {"a server time past 64 bits", "last_time", "99999999999999999999"},
        {"an autosave position before the tables", "adv_auto_pair", "-5"},
        {"an autosave position past the tables", "adv_auto_sho_sub", "2147483647"},
        {"a bookmark position past the tables", "adv_save", "2147483647,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;-1,-1,-1,-1,-1,;"},
        {"a pair out of range", "select_pair", "0"},
    };
    // Outfit cells naming a path, or holding a NUL byte.
    for (std::string cell : {std::string("../../../etc/passwd"), std::string("212\0x", 6)}) {
        nlohmann::json damaged = online(id).value();
        std::string kisekae = damaged["kisekae"];
        // Only the text before the first comma is swapped, so the grid keeps its rows and cells
        // and the cell's content is what must be refused. The explicit length given above keeps
        // the NUL byte in the string.
        kisekae.replace(0, kisekae.find(','), cell);
        cases.push_back({"a hostile outfit cell", "kisekae", kisekae});
    }
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json damaged = online(id).value();
        damaged[c.key] = c.value;
        ASSERT_TRUE(test::update(database, "Save", {{online_record::recordKey(id, kMail, kPass).value(), damaged}}).result.ok());
        auto const stored = preferences.values();
        auto const secret = secrets.values();
        // The fetch itself completes; the damage is found only when LoadDatabase() checks what
        // came.
        ASSERT_EQ(download(id, kMail, kPass), OnlineDbResult::Completed);
        EXPECT_FALSE(game->LoadDatabase());
        EXPECT_EQ(preferences.values(), stored);
        EXPECT_EQ(secrets.values(), secret);
        EXPECT_TRUE(game->save_data->initialized);
    }
}

// The same game over the REST client, against a loopback server that holds its answers until
// the test lets them go.
class OnlineWaitTest : public OnlineSaveTest {
protected:
    // Runs before the scene is built, so the controller starts on the REST client. SetUp() makes
    // the call, not a constructor, so `rest` already exists by then.
    void beforeStart() override { environment.database = &rest; }

    // The order matters: `web` is built on `main_thread`, and `rest` on `web` and the server's
    // address. Destruction runs the other way round.
    test::DbLoopbackServer server{"operator-secret"};
    MainThreadQueue main_thread;
    WebClient web{main_thread};
    RestDatabase rest{web, server.address(), ""};
};

TEST_F(OnlineWaitTest, ARegistrationTheServerFailsKeepsTheRecordsAccount)
{
    registerOnline();
    SaveData& record = *game->save_data;
    auto const stored = preferences.values();
    auto const secret = secrets.values();
    // Set only now, so that the registration above succeeds and there is an account to keep.
    server.fail(test::DbLoopbackServer::Failure::ServerError);
    game->RegisterOnline("other@quillmere.example", "Other55");
    EXPECT_EQ(settle(GameController::saveResult), OnlineDbResult::Falted);
    // After a failed answer there is no new account to take over, so this returns false and
    // record, preferences and protected store must all be unchanged.
    EXPECT_FALSE(game->keepRegistration());
    EXPECT_EQ(record.mail, kMail);
    EXPECT_EQ(record.pass, kPass);
    EXPECT_EQ(preferences.values(), stored);
    EXPECT_EQ(secrets.values(), secret);
}

TEST_F(OnlineWaitTest, AfterSevenSecondsTheWaitEndsAsFailedAndALateAnswerChangesNothing)
{
    registerOnline();
    std::string const id = game->save_data->user_id;
    game->save_data->point_buy = 70;
    game->save_data->saveAll();
    server.fail(test::DbLoopbackServer::Failure::Held);

    struct Request {
        char const* what;
        OnlineRequestState& state;
        std::function<void()> send;
    };
    std::vector<Request> const requests{
        {"upload", GameController::saveResult, [&] { game->SaveOnline(false); }},
        {"download", GameController::loadResult, [&] { game->LoadOnline(id, kMail, kPass); }},
    };
    for (Request const& request : requests) {
        SCOPED_TRACE(request.what);
        size_t const received = server.count();
        request.send();
        // The request is at the server, which holds it.
        auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Sleeps without stepping, so no game time passes before the request has reached the
        // server and the seven seconds are counted from there.
        while (server.count() == received && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(server.count(), received + 1);
        std::optional<OnlineDbResult> acted;
        int frames = 0;
        harness.engine().routines().start(game->object().weak_from_this(), "test.wait",
            waitForOnlineResult(request.state, harness.engine().time(), GameController::time_out_limit,
                [&](OnlineDbResult result) { acted = result; }));
        // The limit of 600 frames lies well above the expected end and turns a wait that never
        // ends into a failed check instead of a hang.
        while (!acted && frames < 600) {
            harness.step();
            ++frames;
        }
        EXPECT_EQ(acted, OnlineDbResult::Falted);
        // Seven seconds at 60 frames each are 420 frames; up to 423 are accepted, for the frames
        // the routine needs to start and to notice the time.
        EXPECT_GE(frames, 7 * 60) << "not before seven seconds";
        EXPECT_LE(frames, 7 * 60 + 3);
    }
    // Taken after both waits have failed and before the held answers go out, so a difference later
    // can only come from a late answer.
    auto const stored = preferences.values();
    server.releaseHeld();
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both late answers must be in before the frame below, or the checks would pass merely because
    // nothing had arrived yet.
    while (web.pending() > 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(web.pending(), 0u);
    harness.step();
    EXPECT_EQ(GameController::saveResult.load(), OnlineDbResult::Falted);
    EXPECT_EQ(GameController::loadResult.load(), OnlineDbResult::Falted);
    EXPECT_FALSE(game->LoadDatabase()) << "the late download is not kept";
    EXPECT_EQ(preferences.values(), stored);
}

// A server (a captive portal, a proxy) answering every upload with a redirect and an empty body
// stored nothing: the upload fails, after a purchase as when the player asks for it.
TEST_F(OnlineWaitTest, AnUploadAnsweredWithARedirectIsAFailure)
{
    registerOnline();
    std::string const id = game->save_data->user_id;
    DbSnapshot const before = test::get(server.store(), "Save/" + id).snapshot;
    // Set after the registration, so the redirect meets only the upload that follows.
    server.fail(test::DbLoopbackServer::Failure::Redirect);
    game->save_data->point_buy = 70;
    game->SaveOnline(false);
    EXPECT_EQ(settle(GameController::saveResult), OnlineDbResult::Falted);
    server.fail(test::DbLoopbackServer::Failure::None);
    EXPECT_EQ(test::get(server.store(), "Save/" + id).snapshot.value(), before.value()) << "nothing was stored";
}

}
}
