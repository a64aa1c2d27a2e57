/*
 * Runs one fixed list of updates and reads through two implementations of Database, the embedded
 * one and the REST client, and expects the same answers from both. The REST client talks to a
 * loopback server, whose record of requests and switchable failures then let the other tests check
 * the exact request lines, the status a failure turns into, the size limit and the addresses
 * accepted. Helpers such as test::get wait for a request and hand back an Answer with the result,
 * the snapshot and the thread the completion ran on.
 */
#include "DbLoopbackServer.h"
#include "DbTestCalls.h"

#include "platform/db/RestDatabase.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/WebClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace qm {
namespace {

using test::Answer;
using test::DbLoopbackServer;
using ::testing::HasSubstr;
using ::testing::Not;

// Holds /, + and &, which can mean something else in a query unless percent-encoded, so a token
// sent raw could arrive changed. The part before the slash is what the failure test looks for in
// messages.
constexpr char kToken[] = "tok-en/with+signs&more";

// One backend under test: the embedded one, or the REST client against the loopback server
// (which itself stores into an embedded one).
class Backend {
public:
    virtual ~Backend() = default;
    virtual Database& db() = 0;
};

class Embedded final : public Backend {
public:
    Database& db() override { return db_; }

private:
    EmbeddedDatabase db_{std::nullopt, std::nullopt};
};

class Rest final : public Backend {
public:
    explicit Rest(RestDatabase::Limits limits = {}, std::string token = kToken)
        : db_(web_, server.address(), std::move(token), limits)
    {
    }
    Database& db() override { return db_; }

    // Declared before web_ and db_, because members are built in this order and the constructor
    // reads server.address() for db_; on the way out db_ and web_ go before the server they talk
    // to.
    DbLoopbackServer server{kToken};

private:
    MainThreadQueue main_thread_;
    WebClient web_{main_thread_};
    RestDatabase db_;
};

struct Step {
    char const* what;
    enum Kind { Update, Get } kind;
    std::string path;
    nlohmann::json value;  // the children to update, or the value a get expects
    DbStatus status = DbStatus::Ok;
};

std::vector<Step> const& script()
{
    using J = nlohmann::json;
    // The steps share one database and must keep this order, since a get expects what the updates
    // before it left. Writing {"mail": "n@x"} under a1b2, for example, drops its pass, as the
    // named child is replaced whole, while c3d4 stays until the null removes it.
    static std::vector<Step> const steps{
        {"nothing there yet", Step::Get, "Save/a1b2", nullptr},
        {"a record under an id", Step::Update, "Save", {{"a1b2", {{"mail", "m@x"}, {"pass", "p1"}}}}},
        {"a second record", Step::Update, "Save", {{"c3d4", {{"mail", "メール@例"}}}}},
        {"read back whole", Step::Get, "Save/a1b2", {{"mail", "m@x"}, {"pass", "p1"}}},
        {"a child's text", Step::Get, "Save/c3d4/mail", "メール@例"},
        {"an update replaces the named child whole", Step::Update, "Save", {{"a1b2", {{"mail", "n@x"}}}}},
        {"and keeps the others", Step::Get, "Save", {{"a1b2", {{"mail", "n@x"}}}, {"c3d4", {{"mail", "メール@例"}}}}},
        {"null deletes", Step::Update, "Save", {{"c3d4", nullptr}}},
        {"gone", Step::Get, "Save/c3d4", nullptr},
        {"a value under a leaf replaces it", Step::Update, "Save/a1b2/mail", {{"inner", "x"}}},
        {"the leaf became an object", Step::Get, "Save/a1b2", {{"mail", {{"inner", "x"}}}}},
        {"numbers and flags stay what they are", Step::Update, "Info", {{"n", 3}, {"f", true}, {"s", "3"}}},
        {"read as written", Step::Get, "Info", {{"n", 3}, {"f", true}, {"s", "3"}}},
        {"a key with a dot", Step::Update, "Save", {{"a.b", "x"}}, DbStatus::BadRequest},
        {"a path with a dollar", Step::Get, "Save/a$b", nullptr, DbStatus::BadRequest},
        {"an empty key in a path", Step::Get, "Save//x", nullptr, DbStatus::BadRequest},
        {"nothing was written by the refused requests", Step::Get, "Save", {{"a1b2", {{"mail", {{"inner", "x"}}}}}}},
        {"an update that is not an object", Step::Update, "Save", J::array({1, 2}), DbStatus::BadRequest},
    };
    return steps;
}

void runScript(Database& db)
{
    for (Step const& step : script()) {
        SCOPED_TRACE(step.what);
        Answer const answer = step.kind == Step::Update ? test::update(db, step.path, step.value) : test::get(db, step.path);
        EXPECT_EQ(answer.result.status, step.status) << answer.result.message;
        // A refused request has no value to compare; that it changed nothing is checked by a later
        // get in the script.
        if (step.status != DbStatus::Ok)
            continue;
        EXPECT_NE(answer.thread, std::this_thread::get_id()) << "completions run on the client's thread";
        if (step.kind == Step::Get) {
            // A null in the script stands for nothing stored at that path.
            EXPECT_EQ(answer.snapshot.exists(), !step.value.is_null());
            if (!step.value.is_null()) {
                EXPECT_EQ(answer.snapshot.value(), step.value);
            }
        }
    }
}

TEST(DatabaseBackends, TheSameRequestsGiveTheSameResultsOnBoth)
{
    Embedded embedded;
    Rest rest;
    // The casts give both items the type Backend*, without which the braced list has no single
    // type to loop over.
    for (Backend* backend : {static_cast<Backend*>(&embedded), static_cast<Backend*>(&rest)}) {
        SCOPED_TRACE(backend == &embedded ? "embedded" : "rest");
        EXPECT_TRUE(test::check(backend->db()).result.ok());
        runScript(backend->db());
    }
}

TEST(DatabaseBackends, ChildrenComeInKeyOrderOnBoth)
{
    Embedded embedded;
    Rest rest;
    // Integers come first and by value, hence 9 before 10, where sorting as text would put 10
    // first. 01 with its leading zero and 2147483648, one past the 32-bit signed range, count as
    // text and sort with A and b.
    nlohmann::json const keys{{"10", 1}, {"9", 1}, {"b", 1}, {"-1", 1}, {"01", 1}, {"A", 1}, {"2147483648", 1}};
    for (Backend* backend : {static_cast<Backend*>(&embedded), static_cast<Backend*>(&rest)}) {
        ASSERT_TRUE(test::update(backend->db(), "List", keys).result.ok());
        Answer const answer = test::get(backend->db(), "List");
        std::vector<std::string> order;
        for (DbSnapshot const& child : answer.snapshot.children())
            order.push_back(child.key());
        EXPECT_EQ(order, (std::vector<std::string>{"-1", "9", "10", "01", "2147483648", "A", "b"}));
    }
}

TEST(RestDatabase, SendsTheOrderQuotedAndEncodedAndTheTokenAsAuth)
{
    Rest rest;
    ASSERT_TRUE(test::update(rest.db(), "Save", {{"id", {{"mail", "m"}}}}).result.ok());
    ASSERT_TRUE(test::get(rest.db(), "Save/id").result.ok());
    auto const received = rest.server.received();
    // One request per call and no more. Decoded, the orderBy of the get is "$key" with its quotes
    // around it.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], "PATCH /Save.json?print=silent&auth=" + percentEncode(kToken));
    EXPECT_EQ(received[1], "GET /Save/id.json?orderBy=%22%24key%22&auth=" + percentEncode(kToken));
}

TEST(RestDatabase, ErrorAnswersBecomeFailuresThatNeverShowTheToken)
{
    struct Case {
        char const* what;
        DbLoopbackServer::Failure failure;
        std::string token;
        DbStatus update;
        DbStatus get;
    };
    using F = DbLoopbackServer::Failure;
    std::vector<Case> const cases{
        {"a wrong token: 401", F::None, "wrong-token", DbStatus::Denied, DbStatus::Denied},
        {"no token: 401", F::None, "", DbStatus::Denied, DbStatus::Denied},
        {"the server fails: 500", F::ServerError, kToken, DbStatus::ServerError, DbStatus::ServerError},
        {"an answer that is not JSON", F::NotJson, kToken, DbStatus::BadAnswer, DbStatus::BadAnswer},
        {"an answer that never comes", F::NeverAnswers, kToken, DbStatus::Timeout, DbStatus::Timeout},
        // A redirect is never followed: the token would go wherever the server points.
        {"a redirect to another path and port: 302", F::Redirect, kToken, DbStatus::ServerError, DbStatus::ServerError},
        // Refused while parsing: a tree that deep would overflow the stack when it is copied.
        {"an answer nested 400,000 deep", F::TooDeep, kToken, DbStatus::BadAnswer, DbStatus::BadAnswer},
    };
    // Where the redirects point; nothing may reach it.
    test::LoopbackServer elsewhere;
    // Atomic, because the handlers count on the server's side while this thread reads.
    std::atomic<int> reached{0};
    elsewhere.server.Get(".*", [&](auto const&, auto& res) { ++reached; res.set_content("{}", "application/json"); });
    elsewhere.server.Patch(".*", [&](auto const&, auto& res) { ++reached; res.status = 204; });
    elsewhere.start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Long enough for the deep answer on a loaded machine; short where no answer comes.
        auto const timeout = std::chrono::milliseconds(c.failure == F::NeverAnswers ? 300 : 10000);
        Rest rest(RestDatabase::Limits{timeout, 4u << 20}, c.token);
        rest.server.fail(c.failure);
        rest.server.redirectTo(elsewhere.url("/Save/id.json"));
        Answer const updated = test::update(rest.db(), "Save", {{"id", {{"mail", "m"}}}});
        Answer const got = test::get(rest.db(), "Save/id");
        EXPECT_EQ(updated.result.status, c.update) << updated.result.message;
        EXPECT_EQ(got.result.status, c.get) << got.result.message;
        for (Answer const* answer : {&updated, &got}) {
            // Searching for the start of the token finds it in encoded form as well, since
            // percent-encoding leaves letters and hyphens as they are.
            EXPECT_THAT(answer->result.message, Not(HasSubstr("tok-en")));
            EXPECT_THAT(answer->result.message, Not(HasSubstr("127.0.0.1")));
        }
        // The counter is not reset between cases, so one followed redirect would fail this and the
        // cases after it.
        EXPECT_EQ(reached, 0);
    }
}

TEST(RestDatabase, AWrongTokenIsReportedWithTheServersWords)
{
    Rest rest({}, "wrong");
    EXPECT_THAT(test::get(rest.db(), "Save/id").result.message, HasSubstr("Permission denied"));
}

TEST(RestDatabase, AnAnswerLongerThanTheLimitIsRefused)
{
    Rest rest(RestDatabase::Limits{std::chrono::milliseconds(2000), 64});
    // The limit of 64 applies to the answer: this update carries 100 characters and still
    // succeeds, and the get that brings them back is refused.
    ASSERT_TRUE(test::update(rest.db(), "Save", {{"id", {{"mail", std::string(100, 'm')}}}}).result.ok());
    EXPECT_EQ(test::get(rest.db(), "Save/id").result.status, DbStatus::BadAnswer);
}

TEST(RestDatabase, OnlyHttpsAddressesOrPlainHttpOnThisMachine)
{
    struct Case {
        std::string address;
        bool usable;
    };
    for (Case const& c : std::vector<Case>{{"https://db.example.org", true}, {"https://db.example.org/", true},
             {"http://127.0.0.1:8080", true}, {"http://localhost:9", true}, {"http://[::1]:9", true},
             {"http://db.example.org", false}, {"http://127.0.0.1.example.org", false},
             {"http://user@127.0.0.1@db.example.org", false}, {"ftp://db.example.org", false}, {"https://", false}}) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(!RestDatabase::addressProblem(c.address), c.usable);
    }
    MainThreadQueue main_thread;
    WebClient web(main_thread);
    // A client can be built with an unusable address; its check and its requests then answer
    // Unavailable.
    RestDatabase db(web, "http://db.example.org", kToken);
    EXPECT_EQ(test::check(db).result.status, DbStatus::Unavailable);
    EXPECT_EQ(test::get(db, "Save/id").result.status, DbStatus::Unavailable);
}

}
}
