/*
 * Holds the shipped rules file against a table of reads and writes, once per backend, and expects
 * the same status from both. The embedded client applies the rules in process, while the hosted
 * one sends each request over loopback HTTP to a server that applies them. Both begin from the
 * shipped seed, so the public lists exist before a case runs. A second, smaller test gives rule
 * texts straight to the parser.
 */
#include "DbLoopbackServer.h"
#include "DbTestCalls.h"

#include "data/OnlineRecord.h"
#include "platform/db/RestDatabase.h"
#include "platform/db/RuledDatabase.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/WebClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace qm {
namespace {

// The loopback server skips the rules for a request that carries this as `auth`, so only the
// server is given it, not the client under test.
constexpr char kSecret[] = "operator-secret";
constexpr char kId[] = "0f1e2d3c-4b5a-4968";
constexpr char kMail[] = "reader@quillmere.example";
constexpr char kPass[] = "Quill42";

// Serves the embedded client only; DbLoopbackServer reads the same path in its constructor, so
// both backends judge by one text.
DbRules shippedRules() { return readRulesFile(QM_SOURCE_DIR "/assets/online/database.rules.json"); }

// A client as an installed copy holds it: the shipped rules over either backend, no secret.
class Client {
public:
    virtual ~Client() = default;
    virtual Database& db() = 0;
};

class EmbeddedClient final : public Client {
public:
    Database& db() override { return db_; }

private:
    RuledDatabase db_{std::make_unique<EmbeddedDatabase>(std::nullopt, QM_SOURCE_DIR "/assets/online/seed.json"),
        shippedRules()};
};

class HostedClient final : public Client {
public:
    Database& db() override { return db_; }

private:
    // The order of these members matters: the server must be up before address() is asked for, and
    // the database and web client go before the server and queue they use.
    test::DbLoopbackServer server_{kSecret, QM_SOURCE_DIR "/assets/online/seed.json"};
    MainThreadQueue main_thread_;
    WebClient web_{main_thread_};
    RestDatabase db_{web_, server_.address(), ""};
};

class DbRulesTest : public ::testing::TestWithParam<bool> {
protected:
    // The first arm names the base pointer type because pointers to the two derived clients have
    // no common type for the conditional.
    std::unique_ptr<Client> client = GetParam() ? std::unique_ptr<Client>(std::make_unique<HostedClient>())
                                                : std::make_unique<EmbeddedClient>();
};

TEST_P(DbRulesTest, OnlyWhoKnowsIdMailAndPasswordReadsOrWritesARecord)
{
    Database& db = client->db();
    std::string const key = online_record::recordKey(kId, kMail, kPass).value();
    nlohmann::json const record{{"point_buy", "30"}, {"kisekae", "212,"}};
    ASSERT_TRUE(test::update(db, "Save", {{key, record}}).result.ok());

    struct Case {
        char const* what;
        enum { Read, Write } kind;
        std::string path;
        nlohmann::json children;
        DbStatus status;
    };
    using S = DbStatus;
    // Each differs from the stored record's key in the case of one letter, so mail and password
    // both count exactly as typed.
    std::string const wrong_mail = online_record::recordKey(kId, "Reader@quillmere.example", kPass).value();
    std::string const wrong_pass = online_record::recordKey(kId, kMail, "quill42").value();
    // All cases share one database and run in order. The refused writes to wrong_pass come before
    // the read of it, and the one allowed write deletes a bare id that was never stored, so the
    // saved record must survive the whole table.
    std::vector<Case> const cases{
        {"the root", Case::Read, "", {}, S::Denied},
        {"listing the records", Case::Read, "Save", {}, S::Denied},
        {"the news", Case::Read, "Info/Information", {}, S::Ok},
        {"the released stories", Case::Read, "NewReleasedStories", {}, S::Ok},
        {"writing at the root", Case::Write, "", {{"Info", nullptr}}, S::Denied},
        {"writing the news", Case::Write, "Info", {{"Information", nullptr}}, S::Denied},
        {"the bare id", Case::Read, std::string("Save/") + kId, {}, S::Denied},
        {"a record under the bare id", Case::Write, "Save", {{kId, record}}, S::Denied},
        {"a record under the bare id's child", Case::Write, std::string("Save/") + kId, {{"point_buy", "9"}}, S::Denied},
        {"deleting what an earlier version kept under the bare id", Case::Write, "Save", {{kId, nullptr}}, S::Ok},
        {"a record that is not an object", Case::Write, "Save", {{wrong_pass, "text"}}, S::Denied},
        {"a record with a number", Case::Write, "Save", {{wrong_pass, {{"point_buy", 30}}}}, S::Denied},
        {"one child of a record", Case::Write, "Save/" + key, {{"point_buy", "9"}}, S::Denied},
        {"wrong mail: nothing there", Case::Read, "Save/" + wrong_mail, {}, S::Ok},
        {"wrong password: nothing there", Case::Read, "Save/" + wrong_pass, {}, S::Ok},
        {"the right three", Case::Read, "Save/" + key, {}, S::Ok},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        test::Answer const answer = c.kind == Case::Read ? test::get(db, c.path) : test::update(db, c.path, c.children);
        EXPECT_EQ(answer.result.status, c.status) << answer.result.message;
    }
    // Ok above only says the rules let the read through; these two show that nothing was stored
    // there.
    EXPECT_FALSE(test::get(db, "Save/" + wrong_mail).snapshot.exists());
    EXPECT_FALSE(test::get(db, "Save/" + wrong_pass).snapshot.exists());
    EXPECT_EQ(test::get(db, "Save/" + key).snapshot.value(), record) << "the refused writes changed nothing";
    EXPECT_TRUE(test::get(db, "Info/Information").snapshot.exists());
}

INSTANTIATE_TEST_SUITE_P(Backends, DbRulesTest, ::testing::Values(false, true),
    [](auto const& param_info) { return param_info.param ? "Hosted" : "Embedded"; });

TEST(DbRulesFile, RulesTheEvaluatorDoesNotKnowAreRefusedNotGuessed)
{
    // In turn: an unknown name, an unknown dotted key, a comparison of newData.val() with a
    // number, two wildcards side by side, and a top level that is no object. parse() returns a
    // message instead of rules for each.
    for (char const* text : {R"({"rules": {".read": "auth != null"}})", R"({"rules": {"Save": {".indexOn": "x"}}})",
             R"({"rules": {".write": "newData.val() == 1"}})", R"({"rules": {"$a": {}, "$b": {}}})", "[]"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(DbRules::parse(text))) << text;
    }
    EXPECT_TRUE(std::holds_alternative<DbRules>(DbRules::parse(R"({"rules": {".read": "!(false || false) && true"}})")));
}

}
}
