/*
 * Checks how installation settings are gathered from a file, the environment and flags, and which
 * results are refused. Each source becomes a layer of its own, and layers are applied one after
 * another over the defaults, so a later one wins where it has a value. Validation runs on the
 * merged result and returns an error only when something is wrong. The environment is a lookup
 * function passed in, which lets the tests supply their own variables.
 */
#include "app/InstallSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace qm {
namespace {

// The returned function owns a copy of the map, so it stays valid after the argument is gone. A
// name not in the map gives nullopt, which keeps "unset" apart from "set to empty".
Environment fakeEnvironment(std::map<std::string, std::string> values)
{
    return [values](char const* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    };
}

TEST(InstallSettings, FileThenEnvironmentThenFlagsEachOverride)
{
    SettingsError error;
    // The text mixes the forms a file may take: a comment, a blank line, spaces around the equals
    // sign or none, and a line with outer blanks and a carriage return, which must still yield
    // plain "clock.example".
    auto file = parseSettingsFile("# installation\n"
                                  "data_dir = /srv/file-data\n"
                                  "font = File Sans\n"
                                  "database_url = https://file.example\n"
                                  "  clock_host=clock.example  \r\n"
                                  "\n",
                                  "settings.conf", error);
    ASSERT_TRUE(file) << error.message;
    SettingsLayer const env = settingsFromEnvironment(
        fakeEnvironment({{"QM_FONT", "Env Sans"}, {"QM_DATABASE_URL", "https://env.example"}}));
    SettingsLayer flags;
    flags.database_url = "https://flag.example";

    InstallSettings settings;
    // The order of these calls is the precedence. database_url goes from file.example to
    // env.example to flag.example, while data_dir keeps the file's value because neither later
    // layer sets it.
    settings.apply(*file);
    settings.apply(env);
    settings.apply(flags);
    EXPECT_EQ(settings.data_dir, "/srv/file-data");
    EXPECT_EQ(settings.font, "Env Sans");
    EXPECT_EQ(settings.database_url, "https://flag.example");
    EXPECT_EQ(settings.clock_host, "clock.example");
    EXPECT_TRUE(settings.site_root.empty());
    EXPECT_FALSE(validate(settings));
}

TEST(InstallSettings, NothingGivenRunsOffline)
{
    InstallSettings settings;
    // An empty layer must change nothing, so the checks below see the defaults, and these must be
    // valid by themselves.
    settings.apply(settingsFromEnvironment(fakeEnvironment({})));
    EXPECT_FALSE(settings.online());
    EXPECT_EQ(settings.font, "Noto Sans CJK JP");
    EXPECT_FALSE(validate(settings));
}

TEST(InstallSettings, BadFilesNameTheLine)
{
    struct Case {
        char const* text;
        char const* message;
    };
    Case const cases[] = {
        {"font = A\ndatabase_address = x\n", "s.conf:2: unknown setting \"database_address\""},
        {"\n\njust words\n", "s.conf:3: expected \"key = value\""},
    };
    for (Case const& c : cases) {
        // A new error for each case, so a message left by the previous one cannot satisfy the
        // check.
        SettingsError error;
        EXPECT_FALSE(parseSettingsFile(c.text, "s.conf", error));
        EXPECT_EQ(error.message, c.message);
    }
}

TEST(InstallSettings, ValidationRefusesWhatCannotWork)
{
    struct Case {
        // A pointer to member lets one table set any of the string settings.
        std::string InstallSettings::*member;
        char const* value;
        char const* message;
    };
    Case const cases[] = {
        {&InstallSettings::database_url, "db.example", "Setting database_url must be an http or https address"},
        {&InstallSettings::database_url, "http://db.example",
            "Setting database_url: the database address must be https (plain http only on this machine)"},
        {&InstallSettings::site_root, "file:///etc/", "Setting site_root must be an http or https address"},
        {&InstallSettings::clock_host, "clock\nhost", "Setting clock_host holds a control character"},
        {&InstallSettings::font, "", "Setting font is empty"},
        {&InstallSettings::renderer, "vulkan", "Setting renderer must be gpu or software"},
    };
    for (Case const& c : cases) {
        // Each case spoils a single field of otherwise valid defaults, so the message can only
        // come from that field.
        InstallSettings settings;
        settings.*(c.member) = c.value;
        auto error = validate(settings);
        ASSERT_TRUE(error) << c.message;
        EXPECT_EQ(error->message, c.message);
    }
}

TEST(InstallSettings, DefaultFileFollowsXdg)
{
    // An absolute XDG_CONFIG_HOME wins over HOME. A relative one is ignored and the path falls
    // back to .config under HOME; with neither variable there is no default file at all.
    EXPECT_EQ(defaultSettingsFile(fakeEnvironment({{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/a"}})),
              std::filesystem::path("/cfg/Quillmere/settings.conf"));
    EXPECT_EQ(defaultSettingsFile(fakeEnvironment({{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/a"}})),
              std::filesystem::path("/home/a/.config/Quillmere/settings.conf"));
    EXPECT_FALSE(defaultSettingsFile(fakeEnvironment({})));
}

}
}
