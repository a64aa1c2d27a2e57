/*
 * These tests drive a key-value store that keeps its entries in one file, and judge it by what a
 * second store opened on the same path reads back. Changes sit in memory until a flush writes
 * them, either in the calling thread or handed to a background writer. Disk faults are brought
 * about by swapping the process-wide table of write calls or by a file size limit, so each must be
 * undone before later checks touch the disk. Damage is expected to be moved to a numbered name and
 * logged once, while a file that cannot be opened or moved must stay as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "FailingDisk.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/services/FilePreferenceStore.h"

namespace qm {
namespace {

using ::testing::HasSubstr;

class FilePreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder / "pref.dat"; }
    // The paths are sorted as text, so the last one is the newest only while the numbers have one
    // digit: "damaged-10" would come before "damaged-2". Keep this in mind before adding rounds to
    // the tests that use back().
    std::vector<std::filesystem::path> asideFiles() const
    {
        std::vector<std::filesystem::path> found;
        for (auto const& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("pref.dat.damaged-"))
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    test::TempFolder folder;
    test::LogCapture log;
};

TEST_F(FilePreferenceStoreTest, FlushedChangesComeBackAfterReopening)
{
    {
        FilePreferenceStore store(file());
        EXPECT_FALSE(store.has("gengo"));
        store.set("gengo", "1");
        store.set("mail", "a@example.com");
        store.set("gone", "x");
        store.erase("gone");
        ASSERT_TRUE(store.flush());
        // Set after the flush and never handed to a writer, so closing the store must drop it
        // rather than save it.
        store.set("unflushed", "lost");
    }
    FilePreferenceStore reopened(file());
    EXPECT_EQ(reopened.get("gengo"), "1");
    EXPECT_EQ(reopened.get("mail"), "a@example.com");
    EXPECT_FALSE(reopened.has("gone"));
    EXPECT_FALSE(reopened.has("unflushed"));
    reopened.deleteAll();
    ASSERT_TRUE(reopened.flush());
    EXPECT_FALSE(FilePreferenceStore(file()).has("gengo"));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(FilePreferenceStoreTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty)
{
    // A valid record that holds "gengo", so the cut and altered copies below would show that key
    // if the store accepted any part of them.
    std::string const good = [&] {
        FilePreferenceStore store(file());
        store.set("gengo", "1");
        store.flush();
        return test::readFile(file());
    }();
    // The third entry keeps the full length and changes only the last byte, so a check of the
    // length alone would not notice it.
    std::string const contents[] = {
        "",
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1) + "!",
        "gengo=1\n",
    };
    for (size_t i = 0; i < std::size(contents); ++i) {
        test::writeFile(file(), contents[i]);
        // A capture for this round alone, so that the count of one error belongs to this opening
        // and not to earlier rounds.
        test::LogCapture one;
        FilePreferenceStore store(file());
        EXPECT_FALSE(store.has("gengo")) << i;
        ASSERT_EQ(one.errors().size(), 1u) << i;
        EXPECT_THAT(one.errors()[0], HasSubstr("pref.dat"));
        auto aside = asideFiles();
        // Aside files add up over the rounds: round 0 leaves damaged-1, and round 3 must find four
        // files with damaged-4 last. An older one that was overwritten would make the count too
        // small.
        ASSERT_EQ(aside.size(), i + 1);
        EXPECT_EQ(aside.back().filename(), "pref.dat.damaged-" + std::to_string(i + 1));
        EXPECT_EQ(test::readFile(aside.back()), contents[i]) << i;

        store.set("fresh", "yes");
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(FilePreferenceStore(file()).get("fresh"), "yes");
    }
}

TEST_F(FilePreferenceStoreTest, FailingWriteKeepsTheOldFileWholeAndIsReported)
{
    FilePreferenceStore store(file());
    store.set("points", "5000");
    ASSERT_TRUE(store.flush());
    std::string const before = test::readFile(file());

    for (auto fault : test::kEveryDiskFault) {
        SCOPED_TRACE(test::FailingDisk::name(fault));
        test::LogCapture one;
        // 200 characters are far more than the 16 bytes that the short write fault lets into a
        // file.
        store.set("points", std::string(200, '9'));
        {
            // The inner scope ends the fault before the checks below, and the flush that must
            // succeed then runs with the real calls and limits.
            test::FailingDisk disk(fault);
            EXPECT_FALSE(store.flush());
        }
        ASSERT_EQ(one.errors().size(), 1u);
        EXPECT_THAT(one.errors()[0], HasSubstr("cannot write the preference store"));
        EXPECT_EQ(test::readFile(file()), before);
        EXPECT_EQ(test::filesIn(folder.path()), std::vector<std::string>{"pref.dat"}) << "no temporary file is left";

        EXPECT_TRUE(store.flush()) << "the change is still pending and written by the next flush";
        EXPECT_EQ(FilePreferenceStore(file()).get("points"), std::string(200, '9'));
        // Puts the first value back on disk, because the next fault compares the file with the
        // bytes read before the loop.
        store.set("points", "5000");
        ASSERT_TRUE(store.flush());
    }
}

TEST_F(FilePreferenceStoreTest, AFolderOrLinkInTheTemporaryFilesPlaceDoesNotBlockSaving)
{
    // The target of the link case: if the store wrote its temporary data through the link, this
    // text would change.
    auto const outside = folder / "outside.txt";
    test::writeFile(outside, "not ours");
    std::function<void(std::filesystem::path const&)> const blockers[] = {
        [](auto const& tmp) { std::filesystem::create_directory(tmp); },
        [&](auto const& tmp) { std::filesystem::create_symlink(outside, tmp); },
        [](auto const& tmp) { test::writeFile(tmp, "left by a crash"); },
    };
    for (size_t i = 0; i < std::size(blockers); ++i) {
        SCOPED_TRACE(i);
        std::filesystem::remove_all(folder / "pref.dat.tmp");
        blockers[i](folder / "pref.dat.tmp");
        FilePreferenceStore store(file());
        // The value differs in each round, so a record left by the round before cannot pass for a
        // new save.
        store.set("points", std::to_string(i));
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(FilePreferenceStore(file()).get("points"), std::to_string(i));
        EXPECT_EQ(test::readFile(outside), "not ours");
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(FilePreferenceStoreTest, SpecialFileOrHugeFileIsDamageKeptAside)
{
    // Each entry puts something else in the record's place. Reading the pipe could block and
    // /dev/zero has no end, so the store must not simply read until the end. The grown file is one
    // byte over the limit, and the link to "pref.dat" points at itself. The last link leads to a
    // whole record with "points", which would show up if the link were followed.
    std::function<void()> const make[] = {
        [&] { ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); },
        [&] { std::filesystem::create_symlink("/dev/zero", file()); },
        [&] { std::filesystem::create_directory(file()); },
        [&] { std::filesystem::resize_file((test::writeFile(file(), "QMPREFS\x1a"), file()), kStoreFileLimit + 1); },
        // A link is never read or written through, whether it leads to a record or nowhere.
        [&] { std::filesystem::create_symlink(folder / "nowhere.dat", file()); },
        [&] { std::filesystem::create_symlink("pref.dat", file()); },
        [&] {
            {
                FilePreferenceStore outside(folder / "outside.dat");
                outside.set("points", "5000");
                ASSERT_TRUE(outside.flush());
            }
            std::filesystem::create_symlink(folder / "outside.dat", file());
        },
    };
    for (size_t i = 0; i < std::size(make); ++i) {
        SCOPED_TRACE(i);
        make[i]();
        test::LogCapture one;
        FilePreferenceStore store(file());
        EXPECT_FALSE(store.savingRefused());
        EXPECT_FALSE(store.has("points"));
        ASSERT_EQ(one.errors().size(), 1u);
        EXPECT_THAT(one.errors()[0], HasSubstr("pref.dat.damaged-" + std::to_string(i + 1)));
        store.set("points", "1");
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(FilePreferenceStore(file()).get("points"), "1");
        // Frees the name for the next round, as mkfifo and create_symlink fail when it is taken.
        std::filesystem::remove(file());
    }
    // The last round saved "points" as "1" while the link had led here, so the old value proves
    // that nothing was written through it.
    EXPECT_EQ(FilePreferenceStore(folder / "outside.dat").get("points"), "5000");
}

// Open errors other than "no such file" (no permission, for one) say nothing about the record:
// it may be whole, so it is never replaced and the run saves nothing.
TEST_F(FilePreferenceStoreTest, FileThatCannotBeOpenedIsNeverReplaced)
{
    struct Case {
        char const* name;
        std::function<void()> block;
        std::function<void()> unblock;
    };
    std::vector<Case> cases;
    // For root the list stays empty and the test passes without checking anything.
    if (::geteuid() != 0)  // permissions do not hold for root
        cases.push_back({"no permission", [&] { ::chmod(file().c_str(), 0); }, [&] { ::chmod(file().c_str(), 0600); }});
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        {
            FilePreferenceStore store(file());
            store.set("points", "5000");
            ASSERT_TRUE(store.flush());
        }
        c.block();
        {
            test::LogCapture one;
            FilePreferenceStore store(file());
            ASSERT_TRUE(store.savingRefused());
            EXPECT_THAT(*store.savingRefused(), HasSubstr("nothing is saved"));
            ASSERT_EQ(one.errors().size(), 1u);
            EXPECT_THAT(one.errors()[0], HasSubstr("pref.dat"));
            EXPECT_FALSE(store.has("points"));
            // A value other than the saved "5000", so that a write by either kind of flush would
            // be seen once the file can be read again.
            store.set("points", "0");
            store.flushInBackground();
            EXPECT_FALSE(store.flush());
        }
        EXPECT_TRUE(asideFiles().empty());
        c.unblock();
        EXPECT_EQ(FilePreferenceStore(file()).get("points"), "5000");
    }
}

// The end of a frame hands the changes to the writer and returns; changes handed over while a
// write is running go into one next write.
TEST_F(FilePreferenceStoreTest, BackgroundFlushesNeverWaitAndCoalesce)
{
    // Static, so that the replacement function below can use them without a capture. They keep
    // their values between repeated runs, hence the reset.
    static std::atomic<int> syncs;
    static std::atomic<bool> release;
    syncs = 0;
    release = false;
    FileWriteCalls const saved = fileWriteCalls();
    fileWriteCalls().fsync = [](int fd) {
        ++syncs;
        // Holds the write until the loop of frames is done, but for 5 seconds at most (500 times
        // 10 ms). If handing over did wait, the test would therefore go on and fail on the number
        // of syncs instead of hanging.
        for (int i = 0; i < 500 && !release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ::fsync(fd);
    };
    {
        FilePreferenceStore store(file());
        for (int frame = 1; frame <= 20; ++frame) {
            store.set("frame", std::to_string(frame));
            store.flushInBackground();
        }
        release = true;
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(FilePreferenceStore(file()).get("frame"), "20");
        // One is allowed too: a writer that first gets to run after frame 20 finds all the changes
        // at once.
        EXPECT_LE(syncs.load(), 2) << "the first write, then one for the nineteen changes made meanwhile";
        store.set("frame", "21");
        store.flushInBackground();
    }
    // Restored only after the store is closed, since its writer may call the replacement until
    // then.
    fileWriteCalls() = saved;
    EXPECT_EQ(FilePreferenceStore(file()).get("frame"), "21") << "closing the store waits for its writer";
}

TEST_F(FilePreferenceStoreTest, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten)
{
    // No name is free beside a file whose name is already as long as names may be.
    auto file = folder / std::string(250, 'p');
    // The name of 250 characters fits the usual limit of 255 bytes, but ".damaged-1" would make it
    // 260.
    test::writeFile(file, "damaged");
    FilePreferenceStore store(file);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_THAT(log.errors()[0], HasSubstr("stays in place"));
    store.set("gengo", "1");
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(test::readFile(file), "damaged");
    EXPECT_EQ(store.get("gengo"), "1") << "the change waits in memory";
}

// A process killed at any moment of a flush leaves the old or the new store, never a mix.
TEST_F(FilePreferenceStoreTest, KilledFlushLeavesOldOrNewContent)
{
    // The two variants share 46 keys but no value: "key0" is 100 times 'a' in one and 400 times
    // 'b' in the other. A store mixed from both thus equals neither.
    auto content = [](int variant) {
        PreferenceMap values;
        for (int k = 0; k < 46; ++k)
            values["key" + std::to_string(k)] = std::string(static_cast<size_t>(100 + 300 * variant + k), char('a' + variant));
        if (variant == 1)
            values["only_in_b"] = "b";
        return values;
    };
    PreferenceMap const a = content(0);
    PreferenceMap const b = content(1);
    {
        FilePreferenceStore store(file());
        for (auto const& [k, v] : a)
            store.set(k, v);
        ASSERT_TRUE(store.flush());
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> flushes_before(1, 3);
    std::uniform_int_distribution<int> wait_us(0, 1500);
    int saw_a = 0;
    int saw_b = 0;
    for (int round = 0; round < 300; ++round) {
        // The child reports each finished flush, so the kill lands after a chosen number of
        // them and somewhere inside a later one, however fast or slow the machine is.
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            FilePreferenceStore store(file());
            // The child leaves this loop only by being killed. It writes b first, then a, in turn,
            // and clears the store each time so that "only_in_b" does not stay behind in a.
            for (int i = 0;; ++i) {
                store.deleteAll();
                for (auto const& [k, v] : (i % 2 ? a : b))
                    store.set(k, v);
                store.flush();
                [[maybe_unused]] auto n = ::write(done[1], "x", 1);
            }
        }
        ::close(done[1]);
        char byte;
        // The parent has closed its own writing end, so if the child dies early the read returns 0
        // instead of blocking forever.
        bool child_flushed = true;
        for (int n = flushes_before(random); n > 0 && child_flushed; --n)
            child_flushed = ::read(done[0], &byte, 1) == 1;
        if (child_flushed)
            ::usleep(static_cast<useconds_t>(wait_us(random)));
        ::kill(child, SIGKILL);
        // The child is reaped before the store is opened, so nothing can still be writing the file
        // while it is checked.
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);
        ASSERT_TRUE(child_flushed) << "round " << round;

        FilePreferenceStore store(file());
        // Asking for the keys of b is enough, as they include those of a; for a, "only_in_b" is
        // simply not found.
        PreferenceMap now;
        for (auto const& [k, v] : b)
            if (auto value = store.get(k))
                now[k] = *value;
        ASSERT_TRUE(now == a || now == b) << "round " << round;
        (now == a ? saw_a : saw_b)++;
    }
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(asideFiles().empty());
    // Both contents must have turned up over the 300 rounds, otherwise the kills would have tested
    // only one side of the change.
    EXPECT_GT(saw_a, 0);
    EXPECT_GT(saw_b, 0) << saw_a;
}

}
}
