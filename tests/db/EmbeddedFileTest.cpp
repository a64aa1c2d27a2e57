/*
 * Checks what the embedded database keeps, replaces or leaves out when its SQLite file or its seed
 * is old, changed, damaged or out of reach. Tests that need a reopening put each database in its
 * own block, so that one is closed before the next opens the same file. The deep-row test goes
 * round the database, writing through sqlite3 directly, and then counts the error lines that
 * reading causes. Each test has its own temporary folder, so no file passes from one to another.
 */
#include "DbTestCalls.h"

#include "../services/TempFolder.h"
#include "platform/base/Log.h"
#include "platform/db/EmbeddedDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <mutex>

namespace qm {
namespace {

void writeText(std::filesystem::path const& file, std::string const& text)
{
    // The unnamed stream closes at the end of this statement, so the whole text is in the file
    // before a database opens it. Binary mode keeps the bytes as given.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(EmbeddedDatabase, KeepsItsTreeInItsFileAndSeedsOnlyWhatTheSeedHolds)
{
    test::TempFolder folder;
    auto const file = folder / "online.db";
    auto const seed = folder / "seed.json";
    writeText(seed, R"({"Info": {"Information": {"0001": {"JP": "一"}, "0002": {"JP": "二"}}}})");
    {
        EmbeddedDatabase db(file, seed);
        ASSERT_TRUE(test::check(db).result.ok());
        ASSERT_EQ(test::get(db, "Info/Information").snapshot.children().size(), 2u);
        ASSERT_TRUE(test::update(db, "Save", {{"id1", {{"mail", "m@x"}}}}).result.ok());
        // A null child is a deletion: of the two seeded entries only 0002 is left. Were the same
        // seed applied again at the next opening, the count there would be 2 and not 1.
        ASSERT_TRUE(test::update(db, "Info/Information", {{"0001", nullptr}}).result.ok());
    }
    {
        // The same seed again: not written again, so what was changed since stays.
        EmbeddedDatabase db(file, seed);
        EXPECT_EQ(test::get(db, "Save/id1/mail").snapshot.text(), "m@x");
        EXPECT_EQ(test::get(db, "Info/Information").snapshot.children().size(), 1u);
    }
    // Neither 0001 nor 0002 is in this seed, so finding 0003 alone shows that the list was
    // replaced and not merged. Save is not named in it, which is why the record must stay.
    writeText(seed, R"({"Info": {"Information": {"0003": {"JP": "三"}}}, "NewReleasedItems": {"0001": {"ID": "x"}}})");
    {
        // A new seed replaces the lists it names; the records stay.
        EmbeddedDatabase db(file, seed);
        auto const news = test::get(db, "Info/Information").snapshot.children();
        ASSERT_EQ(news.size(), 1u);
        EXPECT_EQ(news[0].key(), "0003");
        EXPECT_TRUE(test::get(db, "NewReleasedItems/0001").snapshot.exists());
        EXPECT_EQ(test::get(db, "Save/id1/mail").snapshot.text(), "m@x");
    }
}

TEST(EmbeddedDatabase, AFileThatIsNotADatabaseIsKeptAsideAndANewOneMade)
{
    test::TempFolder folder;
    auto const file = folder / "online.db";
    // A SQLite file opens with a fixed header, which 4096 letters x cannot match.
    writeText(file, std::string(4096, 'x'));
    EmbeddedDatabase db(file, std::nullopt);
    ASSERT_TRUE(test::check(db).result.ok());
    EXPECT_TRUE(test::update(db, "Save", {{"id", {{"mail", "m"}}}}).result.ok());
    EXPECT_TRUE(std::filesystem::exists(folder / "online.db.damaged-1"));
}

TEST(EmbeddedDatabase, AFileThatCannotBeOpenedMakesEveryRequestUnavailable)
{
    test::TempFolder folder;
    // SQLite creates a missing file but not a missing folder, so the opening fails. The
    // constructor does not throw; the failure shows in the status of each request.
    EmbeddedDatabase db(folder / "missing-folder" / "online.db", std::nullopt);
    EXPECT_EQ(test::check(db).result.status, DbStatus::Unavailable);
    EXPECT_EQ(test::get(db, "Save").result.status, DbStatus::Unavailable);
}

// Rows another program wrote into the file, as no write of this client can.
TEST(EmbeddedDatabase, ARowTooDeepOrUnreadableIsLeftOutWithOneLogLineAndTheRestIsRead)
{
    // Grows to 16 + 600,000 characters. Its first key below Information is "a", the child that
    // must be absent from the snapshots below.
    std::string deep_path = "Info/Information";
    for (int i = 0; i < 300'000; ++i)
        deep_path += "/a";
    std::string deep_value;
    for (int i = 0; i < 400'000; ++i)
        deep_value += "[";
    deep_value.append(400'000, ']');
    struct Case {
        char const* what;
        std::string path, value;
    };
    // The third value is shallow by itself, but 62 arrays below three keys make 65 levels in all.
    // Every path differs from 0001/JP, the good row that must still be read.
    Case const cases[] = {
        {"a path 300,000 keys deep", deep_path, "1"},
        {"a value nested 400,000 deep", "Info/Information/0002/JP", deep_value},
        {"a value 62 deep below a path of three keys", "Info/Information/0003", std::string(62, '[') + std::string(62, ']')},
        {"a value that is not JSON", "Info/Information/0002/JP", "{oops"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        auto const file = folder / "online.db";
        {
            // Lets the database create its table and one good row, then closes it before the raw
            // connection opens the file.
            EmbeddedDatabase db(file, std::nullopt);
            ASSERT_TRUE(test::update(db, "Info/Information", {{"0001", {{"JP", "一"}}}}).result.ok());
        }
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(raw, "INSERT INTO tree (path, value) VALUES (?1, ?2)", -1, &insert, nullptr), SQLITE_OK);
        // The lengths are passed explicitly, and SQLITE_TRANSIENT makes SQLite take its own copy
        // of the bytes.
        sqlite3_bind_text(insert, 1, c.path.data(), static_cast<int>(c.path.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, c.value.data(), static_cast<int>(c.value.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // The statement must go first: sqlite3_close() refuses to close a connection that still
        // has one.
        sqlite3_finalize(insert);
        sqlite3_close(raw);

        std::mutex mutex;
        std::vector<std::string> errors;
        // The sink refers to locals of this loop pass, so it has to be removed before the pass
        // ends. By the time errors is read without the lock, the database is gone and the sink
        // removed.
        int const sink = log::addSink([&](log::Level level, std::string_view line) {
            std::lock_guard lock(mutex);
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        {
            EmbeddedDatabase db(file, std::nullopt);
            // One read at the list itself and one from the root, which meets the bad row while
            // building a larger tree. Two reads, hence two error lines.
            for (std::string const path : {"Info/Information", ""}) {
                test::Answer const answer = test::get(db, path);
                ASSERT_TRUE(answer.result.ok()) << answer.result.message;
                DbSnapshot const news = path.empty() ? answer.snapshot.child("Info").child("Information") : answer.snapshot;
                EXPECT_EQ(news.child("0001").child("JP").text(), "一") << path;
                EXPECT_FALSE(news.hasChild("a")) << path;
            }
        }
        log::removeSink(sink);
        ASSERT_EQ(errors.size(), 2u) << "one line for each read";
        EXPECT_THAT(errors[0], ::testing::HasSubstr("left out"));
        // Copying the row would take hundreds of thousands of characters in the deep cases.
        EXPECT_LT(errors[0].size(), 400u) << "the row is named, not copied";
    }
}

TEST(EmbeddedDatabase, ADamagedSeedSeedsNothingAndTheDatabaseStillWorks)
{
    test::TempFolder folder;
    // This is well-formed JSON, so it is the key with a dot that spoils the seed, not the syntax.
    writeText(folder / "seed.json", R"({"Info": {"bad.key": 1}})");
    EmbeddedDatabase db(std::nullopt, folder / "seed.json");
    ASSERT_TRUE(test::check(db).result.ok());
    EXPECT_FALSE(test::get(db, "Info").snapshot.exists());
}

}
}
