/*
 * Checks where DataFolder puts its root, when it creates the folder and which file names it
 * accepts. The location test sets XDG_DATA_HOME and HOME for the whole process through
 * Environment, which puts the earlier values back when it goes out of scope. The name test
 * compares paths only and does not ask for its root to be created.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/services/DataFolder.h"

namespace qm {
namespace {

// Unset and empty are different cases: nullptr unsets a variable and "" sets it empty. An optional
// without a value remembers that the variable was not set before.
class Environment {
public:
    Environment(char const* xdg, char const* home)
    {
        keep("XDG_DATA_HOME", xdg_);
        keep("HOME", home_);
        put("XDG_DATA_HOME", xdg);
        put("HOME", home);
    }
    ~Environment()
    {
        put("XDG_DATA_HOME", xdg_ ? xdg_->c_str() : nullptr);
        put("HOME", home_ ? home_->c_str() : nullptr);
    }

private:
    static void keep(char const* name, std::optional<std::string>& into)
    {
        if (char const* v = std::getenv(name))
            into = v;
    }
    static void put(char const* name, char const* value)
    {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> xdg_;
    std::optional<std::string> home_;
};

TEST(DataFolder, GivenFolderThenXdgDataHomeThenHome)
{
    struct Case {
        std::optional<std::filesystem::path> given;
        char const* xdg;
        char const* home;
        std::filesystem::path expected;
    };
    // A given folder is used as it is, without "Quillmere" added, and an empty given path counts
    // as none. An XDG_DATA_HOME that is relative or empty is passed over as if unset, which leads
    // to the folder under HOME.
    Case const cases[] = {
        {"/srv/saves", "/xdg", "/home/a", "/srv/saves"},
        {std::nullopt, "/xdg", "/home/a", "/xdg/Quillmere"},
        {std::nullopt, "relative/xdg", "/home/a", "/home/a/.local/share/Quillmere"},
        {std::nullopt, "", "/home/a", "/home/a/.local/share/Quillmere"},
        {std::nullopt, nullptr, "/home/a", "/home/a/.local/share/Quillmere"},
        {std::filesystem::path(), "/xdg", "/home/a", "/xdg/Quillmere"},
    };
    for (auto const& c : cases) {
        Environment env(c.xdg, c.home);
        auto folder = DataFolder::locate(c.given);
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(folder->root(), c.expected) << c.expected;
    }
}

TEST(DataFolder, IsCreatedOnDemand)
{
    test::TempFolder temp;
    DataFolder folder(temp / "a" / "b");
    EXPECT_FALSE(std::filesystem::exists(folder.root()));
    ASSERT_TRUE(folder.ensure());
    EXPECT_TRUE(std::filesystem::is_directory(folder.root()));

    // A regular file stands where a parent folder is needed, so creation fails and logs one error.
    test::writeFile(temp / "file", "x");
    test::LogCapture log;
    EXPECT_FALSE(DataFolder(temp / "file" / "below").ensure());
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(DataFolder, NamesThatWouldLeaveTheFolderAreRefused)
{
    DataFolder folder("/data");
    struct Case {
        std::string_view name;
        std::optional<std::filesystem::path> expected;
    };
    // The explicit length 3 keeps the NUL and the "b"; a view built from the literal alone would
    // end after "a".
    Case const cases[] = {
        {"pref.dat", "/data/pref.dat"},
        {"12.png", "/data/12.png"},
        {"novel/auto_main.sav", "/data/novel/auto_main.sav"},
        {"", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"../pref.dat", std::nullopt},
        {"novel/../../x", std::nullopt},
        {"./pref.dat", std::nullopt},
        {"novel/", std::nullopt},
        {"a\\..\\b", std::nullopt},
        {std::string_view("a\0b", 3), std::nullopt},
    };
    for (auto const& c : cases)
        EXPECT_EQ(folder.file(c.name), c.expected) << c.name;
}

}
}
