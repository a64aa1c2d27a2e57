/*
 * Checks that a SaveData record survives being written to a key-value store and loaded by a later
 * start, and what becomes of odd, short or misplaced texts. A test usually puts texts into `store`
 * or `secrets`, calls restart() for a fresh record over the same stores and lets init() load them;
 * it then looks at the fields, the stored texts and the log lines caught in `lines` and `errors`.
 * The password goes its own way, as a JSON text in the protected store together with the account
 * it belongs to.
 */
#include "content/Const.h"
#include "data/SaveText.h"
#include "SaveFixture.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <functional>

namespace qm {
namespace {

using testing::SaveFixture;

// The password the protected store holds beside its account.
std::string protectedPassword(PreferenceMap const& secrets)
{
    // at() and parse() throw when the key is missing or the text is not JSON, so a bare password
    // left in the protected store fails the calling test.
    return nlohmann::json::parse(secrets.at("pass")).at("pass").get<std::string>();
}
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::AllOf;
using ::testing::Contains;

std::string repeat(std::string_view piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// The size counts the leading 1, hence size - 1 zeros, and the last item has its comma too:
// flags(3) gives "1,0,0,".
std::string flags(int size) { return "1," + repeat("0,", size - 1); }

class SaveDataStore : public SaveFixture {};

TEST_F(SaveDataStore, FirstStartWritesEveryDefault)
{
    auto& save = restart();
    save.init();

    ASSERT_TRUE(save.initialized);
    EXPECT_EQ(save.user_id, "00000000-9d4a-4e7b");
    EXPECT_FALSE(store.has("user_id"));
    EXPECT_FALSE(store.has("init_kbn"));
    EXPECT_FALSE(store.has("pass"));
    EXPECT_EQ(stored("os"), "Other");
    EXPECT_EQ(stored("last_time"), "1000000");
    EXPECT_EQ(stored("select_pair"), "1");
    EXPECT_EQ(stored("gengo"), "0");
    for (auto key : {"kashi_main", "tosyo_main", "kami_main", "shitate_main"})
        EXPECT_EQ(stored(key), flags(20)) << key;
    for (auto key : {"kashi_sub", "tosho_sub", "kami_sub", "shitate_sub"})
        EXPECT_EQ(stored(key), flags(100)) << key;
    // The stored key is spelled tosho_sub, unlike tosyo_main above and the tosyo_sub field; this
    // spelling must stay out of the store.
    EXPECT_FALSE(store.has("tosyo_sub"));
    for (auto key : {"shop_yuzuki", "shop_hazuki", "shop_kuzuha", "shop_tokiwa", "shop_mutsuki", "shop_raizo",
             "shop_kyoma", "shop_oswin"})
        EXPECT_EQ(stored(key), repeat(repeat(",", 50) + ";", 16)) << key;
    EXPECT_EQ(stored("shop_pet"), repeat(",", 100));
    EXPECT_EQ(stored("kisekae_okini_cnt"), "5,5,5,5,5,5,5,5,");
    EXPECT_EQ(stored("kisekae_okini_no"), "1");
    // Three levels: 17 cells closed by commas, 30 slots closed by semicolons and 8 groups closed
    // by exclamation marks, 8 * (30 * 18 + 1) = 4328 characters in all.
    EXPECT_EQ(stored("kisekae_okini"), repeat(repeat(repeat(",", 17) + ";", 30) + "!", 8));
    EXPECT_EQ(stored("adv_save"), repeat("-1,-1,-1,-1,0,;", 5));
    EXPECT_EQ(stored("adv_okini"), repeat("-1,-1,-1,;", 10));
    EXPECT_EQ(stored("adv_auto"), "0");
    EXPECT_EQ(stored("adv_auto_kbn_sub"), "0");
    EXPECT_EQ(stored("fukidashi"), "1");

    auto const kisekae_text = stored("kisekae");
    auto const kisekae = save_text::split(kisekae_text, ';');
    ASSERT_EQ(kisekae.size(), 8u);
    EXPECT_EQ(kisekae[2], "301,301,301,301,301.non.non,tokiwa-face-normal,non,119,non,non.non.non.non.non.non,"
                          "non,non,non,non,non,non,");
    EXPECT_EQ(kisekae[7], "non,201,201,201,201.non.non,kyoma-face-normal,non,119,non,non.non.non.non.non.non,"
                          "non,non,non,non,non,non,");
    EXPECT_THAT(lines, ElementsAre("保存開始", "保存終了"));
    // 46 keys, the password among them in the protected store, and the two reward keys kept on
    // the device.
    EXPECT_EQ(store.values().size(), 47u);
    EXPECT_EQ(stored("reward_claims"), "");
    EXPECT_EQ(stored("reward_day"), "0");
    // A first start sets its defaults without flushing the store.
    EXPECT_EQ(store.flushCount(), 0);
}

// init() makes a new id when none is stored and does not store it, so two starts over the same
// store differ; once user_id has a text, that text wins.
TEST_F(SaveDataStore, UserIdIsNewUntilStored)
{
    restart().init();
    auto const first = save->user_id;
    restart().init();
    EXPECT_NE(save->user_id, first);
    store.set("user_id", "kept-id");
    restart().init();
    EXPECT_EQ(save->user_id, "kept-id");
}

// Every field set away from its default, every grid filled.
void fillRecord(SaveData& save)
{
    save.mail = "reader@example.com";
    save.pass = "p@ss;word";
    save.os = "iOS";
    save.last_time = "1767000000";
    save.gengo = 1;
    save.scenario_type = 1;
    save.point_free = 2147483647;
    save.point_buy = -3;
    save.select_pair = 3;
    for (int i = 0; i < 20; ++i)
        save.shitate_main[static_cast<size_t>(i)] = std::to_string(i % 2);
    save.tosyo_sub[99] = "1";
    // The text depends on character and slot, such as "sss_3007" for character 3 and slot 7, so
    // grids exchanged between characters would be noticed.
    for (int chara = 1; chara <= 8; ++chara)
        for (auto& row : *save.shopGrid(chara))
            for (size_t slot = 0; slot < row.size(); ++slot)
                row[slot] = "sss_" + std::to_string(chara * 1000 + static_cast<int>(slot));
    for (int kind : {7, 8, 9, 14})
        for (size_t slot = 0; slot < 100; ++slot)
            (*save.roomList(kind))[slot] = "item-cake-" + std::to_string(slot);
    for (auto& row : save.kisekae)
        for (auto& cell : row)
            cell = "201.non.301";
    save.kisekae_okini_no = 17;
    save.kisekae_okini_cnt = {30, 5, 6, 7, 8, 9, 10, 0};
    for (auto& slots : save.kisekae_okini)
        for (auto& slot : slots)
            for (auto& cell : slot)
                cell = "photo-12";
    save.adv_save[4] = {2, 1, 3, 4, 9};
    save.adv_okini[9] = {4, 2, 17};
    // The flag has to be set, since the positions that follow load only when it is; the same goes
    // for adv_auto_sub.
    save.adv_auto = true;
    save.adv_auto_pair = 2;
    save.adv_auto_kan = 6;
    save.adv_auto_sho = 8;
    save.adv_auto_kbn = 1;
    save.adv_auto_sub = true;
    save.adv_auto_pair_sub = 4;
    save.adv_auto_kan_sub = 12;
    save.adv_auto_kbn_sub = 2;
    save.fukidashi = false;
}

// Everything saveAll writes and init reads back, field by field.
void expectSameRecord(const SaveData& a, const SaveData& b)
{
    EXPECT_EQ(a.mail, b.mail);
    EXPECT_EQ(a.pass, b.pass);
    EXPECT_EQ(a.os, b.os);
    EXPECT_EQ(a.last_time, b.last_time);
    EXPECT_EQ(a.gengo, b.gengo);
    EXPECT_EQ(a.scenario_type, b.scenario_type);
    EXPECT_EQ(a.point_free, b.point_free);
    EXPECT_EQ(a.point_buy, b.point_buy);
    EXPECT_EQ(a.select_pair, b.select_pair);
    EXPECT_EQ(a.kashi_main, b.kashi_main);
    EXPECT_EQ(a.shitate_main, b.shitate_main);
    EXPECT_EQ(a.tosyo_sub, b.tosyo_sub);
    for (int chara = 1; chara <= 8; ++chara)
        EXPECT_EQ(*a.shopGrid(chara), *b.shopGrid(chara)) << chara;
    for (int kind : {7, 8, 9, 14})
        EXPECT_EQ(*a.roomList(kind), *b.roomList(kind)) << kind;
    EXPECT_EQ(a.kisekae, b.kisekae);
    EXPECT_EQ(a.kisekae_okini_no, b.kisekae_okini_no);
    EXPECT_EQ(a.kisekae_okini_cnt, b.kisekae_okini_cnt);
    EXPECT_EQ(a.kisekae_okini, b.kisekae_okini);
    EXPECT_EQ(a.adv_save, b.adv_save);
    EXPECT_EQ(a.adv_okini, b.adv_okini);
    EXPECT_EQ(a.adv_auto, b.adv_auto);
    EXPECT_EQ(a.adv_auto_pair, b.adv_auto_pair);
    EXPECT_EQ(a.adv_auto_kan, b.adv_auto_kan);
    EXPECT_EQ(a.adv_auto_sho, b.adv_auto_sho);
    EXPECT_EQ(a.adv_auto_kbn, b.adv_auto_kbn);
    EXPECT_EQ(a.adv_auto_sub, b.adv_auto_sub);
    EXPECT_EQ(a.adv_auto_pair_sub, b.adv_auto_pair_sub);
    EXPECT_EQ(a.adv_auto_kan_sub, b.adv_auto_kan_sub);
    EXPECT_EQ(a.adv_auto_sho_sub, b.adv_auto_sho_sub);
    EXPECT_EQ(a.adv_auto_kbn_sub, b.adv_auto_kbn_sub);
    EXPECT_EQ(a.fukidashi, b.fukidashi);
}

TEST_F(SaveDataStore, FullRecordRoundTrips)
{
    auto& first = restart();
    first.init();
    fillRecord(first);
    first.saveAll();
    auto const written = store.values();
    // Moves the written record out of the fixture before restart(), so that it is still there to
    // be compared with the freshly loaded one.
    auto const previous = std::move(save);

    restart().init();
    ASSERT_TRUE(save->initialized);
    expectSameRecord(*previous, *save);
    EXPECT_EQ(store.values(), written);
    EXPECT_EQ(protectedPassword(secrets.inner.values()), "p@ss;word");
    EXPECT_FALSE(store.has("pass"));
}

TEST_F(SaveDataStore, LenientValuesLoadAsDefaults)
{
    struct Case {
        std::string_view what;
        std::string_view key;
        std::string text;
        std::function<void(const SaveData&)> check;
    };
    // One unusable cell costs that cell, not the list. In the first case 40 is cut to 30, "abc"
    // falls back to 5, the blanks around 7 are dropped, and -2 and -2147483648 rise to 0. A number
    // followed by letters gives the default instead of its leading digits, so "12abc" is 0 and not
    // 12.
    Case const cases[] = {
        {"counts outside 0 to 30", "kisekae_okini_cnt", "40,abc, 7 ,-2,0,30,-2147483648,5,",
            [](const SaveData& s) { EXPECT_THAT(s.kisekae_okini_cnt, ElementsAre(30, 5, 7, 0, 0, 30, 0, 5)); }},
        {"balloon 2", "fukidashi", "2", [](const SaveData& s) { EXPECT_FALSE(s.fukidashi); }},
        {"balloon x", "fukidashi", "x", [](const SaveData& s) { EXPECT_TRUE(s.fukidashi); }},
        {"balloon blank 1", "fukidashi", " 1 ", [](const SaveData& s) { EXPECT_TRUE(s.fukidashi); }},
        {"garbage integer", "point_buy", "12abc", [](const SaveData& s) { EXPECT_EQ(s.point_buy, 0); }},
        {"overflowing integer", "point_free", "99999999999", [](const SaveData& s) { EXPECT_EQ(s.point_free, 0); }},
        {"garbage pair", "select_pair", "", [](const SaveData& s) { EXPECT_EQ(s.select_pair, 1); }},
        {"pair past the last", "select_pair", "7", [](const SaveData& s) { EXPECT_EQ(s.select_pair, 1); }},
        {"pair below the first", "select_pair", "-2", [](const SaveData& s) { EXPECT_EQ(s.select_pair, 4); }},
        {"pair with blanks", "select_pair", " 3 ", [](const SaveData& s) { EXPECT_EQ(s.select_pair, 3); }},
        {"no closing comma", "kashi_main", "1,1,1," + repeat("0,", 16) + "1",
            [](const SaveData& s) {
                // Three ones, sixteen zeros and the final 1 make twenty items, and index 19 is the
                // one without a closing comma.
                EXPECT_EQ(s.kashi_main[19], "1");
                EXPECT_EQ(s.kashi_main[2], "1");
            }},
        {"overlong list", "kashi_main", repeat("1,", 25) + "junk", [](const SaveData& s) { EXPECT_EQ(s.kashi_main[19], "1"); }},
        {"bookmark garbage", "adv_save", "x,2,3,4,5,;" + repeat("-1,-1,-1,-1,0,;", 4),
            [](const SaveData& s) { EXPECT_THAT(s.adv_save[0], ElementsAre(-1, 2, 3, 4, 5)); }},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // The first start fills the emptied store with defaults, so the second one loads a
        // complete record in which a single text is odd.
        store.deleteAll();
        restart().init();
        store.set(c.key, c.text);
        if (c.key == "kashi_main")
            for (auto key : {"tosyo_main", "kami_main", "shitate_main"})
                store.set(key, flags(20));
        restart().init();
        ASSERT_TRUE(save->initialized);
        c.check(*save);
    }
}

TEST_F(SaveDataStore, AutosavePositionsLoadOnlyBehindTheirFlag)
{
    restart().init();
    store.set("adv_auto", "0");
    store.set("adv_auto_pair", "3");
    store.set("adv_auto_sub", "1");
    store.set("adv_auto_pair_sub", "4");
    store.set("adv_auto_kan_sub", "bad");
    // init() runs again on this same record, without restart(), so values already in memory reveal
    // what it skips. With adv_auto at 0 the stored 3 is ignored and 2 stays; with adv_auto_sub at
    // 1 the stored 4 is taken, while the unreadable "bad" leaves 7 in place.
    save->adv_auto_pair = 2;
    save->adv_auto_kan_sub = 7;
    save->init();
    EXPECT_FALSE(save->adv_auto);
    EXPECT_EQ(save->adv_auto_pair, 2);
    EXPECT_TRUE(save->adv_auto_sub);
    EXPECT_EQ(save->adv_auto_pair_sub, 4);
    EXPECT_EQ(save->adv_auto_kan_sub, 7);
}

TEST_F(SaveDataStore, AShortValueIsKeptAsideAndOnlyItsFieldStartsFromItsDefault)
{
    struct Case {
        std::string_view key;
        std::string text;
    };
    // These texts have too few cells or rows at some level, unlike the lenient cases above, where
    // a complete list holds a bad cell. Having 19 of 20 items, 15 of 16 rows, or 49 of 50 cells in
    // the first row alone is enough to count the whole value as damaged.
    Case const cases[] = {
        {"kashi_main", repeat("0,", 19)},
        {"tosyo_main", repeat("0,", 18) + "0"},
        {"shitate_sub", ""},
        {"shop_kyoma", repeat(repeat(",", 50) + ";", 15)},
        {"shop_hazuki", repeat(",", 49) + ";" + repeat(repeat(",", 50) + ";", 15)},
        {"shop_interior", repeat(",", 99)},
        {"kisekae", repeat(repeat("non,", 16) + ";", 7)},
        {"kisekae_okini_cnt", "5,5,5,5,5,5,5,"},
        {"kisekae_okini", repeat(repeat(repeat(",", 17) + ";", 30) + "!", 7) + repeat(repeat(",", 16) + ";", 30) + "!"},
        {"adv_save", repeat("-1,-1,-1,-1,0,;", 4) + "-1,-1,-1,-1,;"},
        {"adv_okini", "garbage"},
    };
    restart().init();
    auto const defaults = store.values();
    for (auto const& c : cases) {
        SCOPED_TRACE(c.key);
        std::string const key(c.key);
        store.deleteAll();
        restart().init();
        // Fields on either side of the damaged one, each with a value of its own.
        store.set("gengo", "1");
        store.set("shop_raizo", "7" + repeat(",", 50) + ";" + repeat(repeat(",", 50) + ";", 15));
        store.set("fukidashi", "0");
        store.set(c.key, c.text);
        lines.clear();

        restart().init();
        EXPECT_TRUE(save->initialized);
        EXPECT_EQ(save->gengo, 1);
        EXPECT_EQ(save->shop_raizo[0][0], "7");
        EXPECT_FALSE(save->fukidashi);
        EXPECT_EQ(stored(key + ".damaged"), c.text);
        EXPECT_EQ(stored(key), defaults.at(key));
        // One log line names the key of the copy and nothing arrives in errors: damage is a
        // notice, and the start goes on.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                      [&](std::string const& line) { return line.find(key + ".damaged") != std::string::npos; }),
            1);
        EXPECT_TRUE(errors.empty());

        // The record can still be saved afterwards, and neither that save nor the next start
        // removes the kept copy.
        save->point_buy = 500;
        save->saveAll();
        EXPECT_EQ(stored("point_buy"), "500");
        restart().init();
        EXPECT_EQ(save->point_buy, 500);
        EXPECT_EQ(stored(key + ".damaged"), c.text);
    }
}

TEST_F(SaveDataStore, AnEarlierDamagedTextIsKeptBesideTheNewOne)
{
    restart().init();
    store.set("kisekae.damaged", "first");
    // Each start meets a short text. The first "second" goes to -2 because the plain name is
    // taken; the repeated one matches a copy already kept and adds nothing; "third" goes to -3.
    for (std::string const text : {"second", "second", "third"}) {
        store.set("kisekae", text);
        restart().init();
    }
    EXPECT_EQ(stored("kisekae.damaged"), "first");
    EXPECT_EQ(stored("kisekae.damaged-2"), "second");
    EXPECT_EQ(stored("kisekae.damaged-3"), "third");
    EXPECT_FALSE(store.has("kisekae.damaged-4"));
}

TEST_F(SaveDataStore, SelectPairWrapsAndIsWrittenAtOnce)
{
    struct Case {
        int given;
        int stored;
    };
    // A number past the last gives the first and one below the first gives the last, without a
    // remainder: -3 gives 4, where counting round in fours would give 1.
    for (auto const c : {Case{5, 1}, Case{9, 1}, Case{0, 4}, Case{-3, 4}, Case{2, 2}}) {
        restart().setSelectPair(c.given);
        EXPECT_EQ(save->select_pair, c.stored);
        EXPECT_EQ(stored("select_pair"), std::to_string(c.stored));
    }
    save->setFukidashi(false);
    EXPECT_EQ(stored("fukidashi"), "0");
}

TEST_F(SaveDataStore, PlainPasswordMovesToTheProtectedStoreOnce)
{
    store.set("pass", "hunter22");
    restart().init();
    EXPECT_EQ(save->pass, "hunter22");
    EXPECT_FALSE(store.has("pass"));
    EXPECT_FALSE(store.flushed().contains("pass"));
    EXPECT_EQ(protectedPassword(secrets.inner.values()), "hunter22");
    EXPECT_EQ(save->getStringKey("pass"), "hunter22");
    EXPECT_TRUE(save->isKey("pass"));

    // With the plain key gone, this start can take the password from the protected store alone.
    restart().init();
    EXPECT_EQ(save->pass, "hunter22");
    for (auto const& line : lines)
        EXPECT_THAT(line, Not(HasSubstr("hunter22")));
}

TEST_F(SaveDataStore, PasswordStaysWhereItIsWhenTheProtectedStoreFails)
{
    store.set("pass", "hunter22");
    secrets.fails = true;
    restart().init();
    EXPECT_EQ(save->pass, "hunter22");
    // The plain text may go only once the protected store has taken it, or a failure there would
    // lose the password.
    EXPECT_EQ(stored("pass"), "hunter22");
    EXPECT_FALSE(errors.empty());

    secrets.fails = false;
    save->saveAll();
    EXPECT_FALSE(store.has("pass"));
    EXPECT_EQ(protectedPassword(secrets.inner.values()), "hunter22");
    for (auto const& line : errors)
        EXPECT_THAT(line, Not(HasSubstr("hunter22")));
}

TEST_F(SaveDataStore, UnreadableProtectedPasswordIsNotOverwrittenByAnEmptyOne)
{
    // A bare text without the JSON around it; protectedPassword() could not parse it below unless
    // the first start had wrapped it.
    secrets.inner.set("pass", "keep-me");
    restart().init();
    // While the protected store fails, an empty password may just mean that it could not be read,
    // so the save must leave the kept one alone. Once the store works again, the same empty
    // password means deletion and the key goes.
    secrets.fails = true;
    save->pass = "";
    save->saveAll();
    EXPECT_EQ(protectedPassword(secrets.inner.values()), "keep-me");

    secrets.fails = false;
    save->pass = "";
    save->saveAll();
    EXPECT_FALSE(secrets.inner.values().contains("pass"));
}

// A kill between the record and the protected store (a transfer or a registration cut off) leaves
// the record of one account with the password of another: the start keeps the record's account,
// says so, and drops the password, which would otherwise be uploaded for the wrong account.
TEST_F(SaveDataStore, APasswordOfAnotherAccountIsDroppedAtTheStart)
{
    auto const bound = [](char const* id, char const* mail) {
        return nlohmann::json{{"user_id", id}, {"mail", mail}, {"pass", "Other55"}}.dump();
    };
    struct Case {
        char const* what;
        std::string secret;
        char const* pass;
    };
    // Id and mail must both match the record: the second case differs in the id alone, the third
    // in the mail alone, and either is enough to drop the password.
    std::vector<Case> const cases{
        {"the record's own", bound("0f1e2d3c-4b5a-4968", "a@quillmere.example"), "Other55"},
        {"another id's", bound("99999999-4b5a-4968", "a@quillmere.example"), ""},
        {"another mail's", bound("0f1e2d3c-4b5a-4968", "b@quillmere.example"), ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        store.set("user_id", "0f1e2d3c-4b5a-4968");
        store.set("mail", "a@quillmere.example");
        secrets.inner.set("pass", c.secret);
        restart().init();
        EXPECT_EQ(save->user_id, "0f1e2d3c-4b5a-4968");
        EXPECT_EQ(save->mail, "a@quillmere.example");
        EXPECT_EQ(save->pass, c.pass);
        // *c.pass is 0 for an empty text, so an error is expected exactly when the password is
        // dropped.
        EXPECT_EQ(errors.empty(), *c.pass != 0);
    }
}

class ThrowingStore final : public PreferenceStore {
public:
    bool has(std::string_view key) const override { return inner.has(key); }
    std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
    void set(std::string_view key, std::string_view value) override
    {
        if (key == "gengo")
            throw std::runtime_error("disk full");
        inner.set(key, value);
    }
    void erase(std::string_view key) override { inner.erase(key); }
    void deleteAll() override { inner.deleteAll(); }
    bool flush() override { return inner.flush(); }

    MemoryPreferenceStore inner;
};

TEST_F(SaveDataStore, FailingWriteIsLoggedAndTheRestIsWritten)
{
    ThrowingStore failing;
    SaveData record(failing, secrets, platform());
    // The store is empty, so init() writes the defaults and meets the throwing key; the exception
    // must stay inside init() and cost that key alone.
    record.init();
    EXPECT_THAT(errors, Contains(AllOf(HasSubstr("gengo"), HasSubstr("disk full"))));
    EXPECT_TRUE(failing.inner.has("fukidashi"));
    EXPECT_FALSE(failing.inner.has("gengo"));
}

}
}
