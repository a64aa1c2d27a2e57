/*
 * Drives small platform services one at a time, without the game: locale matching, uuids, local
 * time, the log file, the task queue and the check an address passes before it is opened. The time
 * zone and the log output belong to the whole process, so an object in a scope holds each change
 * and leaving the scope ends it. The log tests read their file back once the sink is gone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>
#include <thread>

#include "LogCapture.h"
#include "NonRegularFiles.h"
#include "TempFolder.h"
#include "platform/services/Clock.h"
#include "platform/services/LogFile.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/SystemLanguage.h"
#include "platform/services/SystemServices.h"
#include "platform/services/Uuid.h"

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SystemLanguage, JapaneseIsTheLocalesOfJapaneseAlone)
{
    struct Case {
        char const* locale;
        bool japanese;
    };
    // The language code must end where the string ends or at a separator such as _, - or @, so
    // "jam" fails although it begins with "ja". Case is ignored, and strings shorter than the code
    // are simply not Japanese.
    for (Case const c : {Case{"ja", true}, Case{"ja_JP.UTF-8", true}, Case{"ja-JP", true}, Case{"JA_jp", true},
             Case{"ja@latin", true}, Case{"jam", false}, Case{"en_US.UTF-8", false}, Case{"en-GB", false},
             Case{"C", false}, Case{"C.UTF-8", false}, Case{"", false}, Case{"j", false}})
        EXPECT_EQ(isJapaneseLocale(c.locale), c.japanese) << c.locale;
}

TEST(Uuid, IsARandomVersion4InLowerCase)
{
    // The fixed 4 is the version digit, and 8, 9, a or b are the digits whose top two bits are the
    // variant's 10.
    std::regex const form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        auto id = randomUuid();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// Sets TZ for the object's lifetime, then puts back the old value or removes the variable. tzset()
// has to follow each change so that the C library takes up the new zone.
class TimeZone {
public:
    explicit TimeZone(char const* tz)
    {
        // The value is copied because setenv may invalidate the pointer getenv returned.
        if (char const* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, which is not the same as set to an empty string.
    std::optional<std::string> old_;
};

TEST(Clock, LocalTimeFollowsTheDeviceTimeZone)
{
    {
        TimeZone utc("UTC0");
        // The last field is the weekday counted from Sunday as 0: 1 January 1970 was a Thursday,
        // hence 4.
        EXPECT_EQ(toLocalDateTime(0), (LocalDateTime{1970, 1, 1, 0, 0, 0, 4}));
        EXPECT_EQ(toLocalDateTime(1709596800), (LocalDateTime{2024, 3, 5, 0, 0, 0, 2}));
    }
    TimeZone japan("JST-9");
    // POSIX zones count hours west of UTC, so JST-9 is nine hours ahead. An hour before midnight
    // UTC is 23:00 on the 4th, which is 8:00 on the 5th in Japan; ten hours before is 14:00, so
    // 23:00 on the 4th.
    EXPECT_EQ(toLocalDateTime(1709596800 - 3600), (LocalDateTime{2024, 3, 5, 8, 0, 0, 2}));
    EXPECT_EQ(toLocalDateTime(1709596800 - 10 * 3600), (LocalDateTime{2024, 3, 4, 23, 0, 0, 1}));
}

TEST(LogFile, AppendsLinesWithLevelMarksUntilClosed)
{
    test::TempFolder folder;
    test::LogCapture quiet;
    auto file = folder / "game.log";
    test::writeFile(file, "earlier run\n");
    {
        auto sink = LogFile::open(file);
        ASSERT_NE(sink, nullptr);
        log::info("保存開始");
        log::error("cannot write the preference store");
        log::warning("slow");
    }
    log::info("after close");
    auto text = test::readFile(file);
    EXPECT_THAT(text, ::testing::StartsWith("earlier run\n"));
    std::regex const line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d (error: |warning: )?.*)");
    std::vector<std::string> lines;
    // Skips the 12 characters of "earlier run" and its line break.
    std::istringstream in(text.substr(12));
    for (std::string l; std::getline(in, l);) {
        EXPECT_TRUE(std::regex_match(l, line)) << l;
        // Cuts the 19 characters of date and time and the space after them.
        lines.push_back(l.substr(20));
    }
    EXPECT_THAT(lines, ElementsAre("保存開始", "error: cannot write the preference store", "warning: slow"));

    EXPECT_EQ(LogFile::open(folder / "missing" / "game.log"), nullptr);
}

TEST(LogFile, LongLogIsKeptAsTheOlderOne)
{
    test::TempFolder folder;
    test::LogCapture quiet;
    auto file = folder / "game.log";
    test::writeFile(file, std::string(100, 'a'));
    test::writeFile(folder / "game.log.1", "oldest");
    LogFile::open(file, 200).reset();
    EXPECT_EQ(test::readFile(file).size(), 100u) << "short enough: appended to";
    // 100 bytes are over the limit of 50, so the log moves to game.log.1, replacing "oldest", and
    // an empty one is begun.
    LogFile::open(file, 50).reset();
    EXPECT_EQ(test::readFile(folder / "game.log.1"), std::string(100, 'a'));
    EXPECT_EQ(test::readFile(file), "");

    // A folder in the older log's place is kept aside and the rotation still happens.
    std::filesystem::remove(folder / "game.log.1");
    std::filesystem::create_directory(folder / "game.log.1");
    test::writeFile(file, std::string(100, 'b'));
    LogFile::open(file, 50).reset();
    EXPECT_EQ(test::readFile(folder / "game.log.1"), std::string(100, 'b'));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "game.log.1.damaged-1"));
    EXPECT_EQ(test::readFile(file), "");
}

TEST(LogFile, AnythingButAFileInItsPlaceIsKeptAsideNeverFollowedAndANewLogIsBegun)
{
    for (test::NonRegularFile const& odd : test::kNonRegularFiles) {
        SCOPED_TRACE(odd.what);
        test::TempFolder folder;
        test::LogCapture quiet;
        auto const file = folder / "log.txt";
        auto const outside = folder / "outside.txt";
        test::writeFile(outside, "not the game's");
        odd.make(file, outside);
        {
            auto sink = LogFile::open(file, 0);
            ASSERT_NE(sink, nullptr);
            log::info("after the start");
        }
        // symlink_status looks at the entry itself; following a link would let a link to a regular
        // file pass.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_THAT(test::readFile(file), HasSubstr("kept as " + (folder / "log.txt.damaged-1").string()));
        EXPECT_THAT(test::readFile(file), HasSubstr("after the start"));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(folder / "log.txt.damaged-1")));
        EXPECT_FALSE(std::filesystem::exists(folder / "log.txt.1")) << "not rotated";
        EXPECT_EQ(test::readFile(outside), "not the game's");
    }
}

TEST(MainThreadQueue, RunsPostedTasksOnlyWhenDrainedAndInOrder)
{
    MainThreadQueue queue;
    std::vector<int> ran;
    std::thread other([&] {
        // i is captured by value because the tasks run after the loop has ended.
        for (int i = 0; i < 3; ++i)
            queue.post([&ran, i] { ran.push_back(i); });
    });
    other.join();
    EXPECT_TRUE(ran.empty());
    queue.post([&] {
        ran.push_back(3);
        queue.post([&] { ran.push_back(4); });
    });
    // A task posted during a drain waits for the next one, so this drain runs the three from the
    // thread and the one that pushes 3, but not the one that pushes 4.
    EXPECT_EQ(queue.drain(), 4u);
    EXPECT_THAT(ran, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(ran.back(), 4);
}

TEST(SystemServices, OnlyWebAddressesAreOpened)
{
    struct Case {
        std::string_view url;
        bool opened;
    };
    Case const cases[] = {
        {"https://quillmere.example/about/", true},
        {"http://quillmere.example/en/contact/", true},
        {"HTTPS://quillmere.example/", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"https://a.example/ --help", false},
        {"https://a.example/\n", false},
        {"", false},
    };
    RecordingSystemServices services;
    for (auto const& c : cases)
        EXPECT_EQ(services.openUrl(c.url), c.opened) << c.url;
    EXPECT_EQ(services.opened_urls.size(), 3u);
}

}
}
