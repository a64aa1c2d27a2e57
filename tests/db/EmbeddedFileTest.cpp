/*
 * Checks how the embedded database treats the files it is given: its own file across reopening, a
 * seed that stays the same or changes, and files that are damaged or cannot be opened. Each test
 * works in its own temporary folder, and reopening is done by ending one scope and constructing a
 * new database on the same file.
 */
#include "DbTestCalls.h"

#include "../services/TempFolder.h"
#include "platform/db/EmbeddedDatabase.h"

#include <gtest/gtest.h>

#include <fstream>

namespace qm {
namespace {

void writeText(std::filesystem::path const& file, std::string const& text)
{
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // database opens the file.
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
        // Deletes one of the two seeded entries. If the unchanged seed were applied again on
        // reopening, the count below would be 2 instead of 1.
        ASSERT_TRUE(test::update(db, "Info/Information", {{"0001", nullptr}}).result.ok());
    }
    {
        // The same seed again: not written again, so what was changed since stays.
        EmbeddedDatabase db(file, seed);
        EXPECT_EQ(test::get(db, "Save/id1/mail").snapshot.text(), "m@x");
        EXPECT_EQ(test::get(db, "Info/Information").snapshot.children().size(), 1u);
    }
    writeText(seed, R"({"Info": {"Information": {"0003": {"JP": "三"}}}, "NewReleasedItems": {"0001": {"ID": "x"}}})");
    {
        // A new seed replaces the lists it names; the records stay.
        EmbeddedDatabase db(file, seed);
        auto const news = test::get(db, "Info/Information").snapshot.children();
        // Entry "0002" was still stored, so a count of 1 shows that the list was replaced and not
        // merged. "Save" is not named in the seed and keeps its record.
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
    writeText(file, std::string(4096, 'x'));
    EmbeddedDatabase db(file, std::nullopt);
    ASSERT_TRUE(test::check(db).result.ok());
    EXPECT_TRUE(test::update(db, "Save", {{"id", {{"mail", "m"}}}}).result.ok());
    // The unreadable file is moved to a new name, so its contents are not lost when the fresh
    // database takes its place.
    EXPECT_TRUE(std::filesystem::exists(folder / "online.db.damaged-1"));
}

TEST(EmbeddedDatabase, AFileThatCannotBeOpenedMakesEveryRequestUnavailable)
{
    test::TempFolder folder;
    // The parent folder does not exist. The constructor does not throw; the failure is reported by
    // the requests.
    EmbeddedDatabase db(folder / "missing-folder" / "online.db", std::nullopt);
    EXPECT_EQ(test::check(db).result.status, DbStatus::Unavailable);
    EXPECT_EQ(test::get(db, "Save").result.status, DbStatus::Unavailable);
}

TEST(EmbeddedDatabase, ADamagedSeedSeedsNothingAndTheDatabaseStillWorks)
{
    test::TempFolder folder;
    // The dot makes the key invalid. The seed is then dropped as a whole, while check() still
    // succeeds.
    writeText(folder / "seed.json", R"({"Info": {"bad.key": 1}})");
    EmbeddedDatabase db(std::nullopt, folder / "seed.json");
    ASSERT_TRUE(test::check(db).result.ok());
    EXPECT_FALSE(test::get(db, "Info").snapshot.exists());
}

}
}
