/*
 * Checks the command-line parser from the outside: which argument lists it accepts and what they
 * set, which it refuses and with what exact message, and which flags the help names. Parsing
 * yields either Options or a FlagError, so the first two tests walk a table and first check which
 * of the two came back. A new flag is covered by adding a row to the tables and its name to the
 * help list.
 */
#include "app/Flags.h"

#include <gtest/gtest.h>

#include <vector>

namespace qm {
namespace {

// Lets a table row be passed straight to parseFlags(). The lists hold the arguments alone, without
// a program name in front.
std::variant<Options, FlagError> parse(std::vector<char const*> args)
{
    return parseFlags(args);
}

TEST(Flags, AcceptedCommandLines)
{
    struct Case {
        std::vector<char const*> args;
        std::function<void(Options const&)> check;
    };
    // Each row pairs an argument list with a check of just the fields it is about. The empty row
    // pins the defaults, and the row giving --frames twice shows that the later value wins: 5,
    // then 7, leaves 7.
    Case const cases[] = {
        {{}, [](Options const& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.frames);
             EXPECT_TRUE(o.screenshot.empty());
         }},
        {{"--headless", "--frames", "12", "--screenshot", "out.png"}, [](Options const& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 12);
             EXPECT_EQ(o.screenshot, "out.png");
         }},
        {{"--frames=3", "--dump-tree=tree.txt"}, [](Options const& o) {
             // A value may be joined with "=" as well as follow as the next argument; both forms
             // fill the same field.
             EXPECT_EQ(o.frames, 3);
             EXPECT_EQ(o.dump_tree, "tree.txt");
         }},
        {{"--assets", "/a", "--resources", "/r", "--scene", "layouts/test/Scene.json"}, [](Options const& o) {
             EXPECT_EQ(o.assets_dir, "/a");
             EXPECT_EQ(o.resources_dir, "/r");
             EXPECT_EQ(o.scene, "layouts/test/Scene.json");
         }},
        {{"--data-dir", "/tmp/p2", "--font", "/f.ttf", "--database-url", "https://db.example"},
         [](Options const& o) {
             EXPECT_EQ(o.settings.data_dir, "/tmp/p2");
             EXPECT_EQ(o.settings.font, "/f.ttf");
             EXPECT_EQ(o.settings.database_url, "https://db.example");
             // A setting whose flag was not given stays unset, even when its neighbours are filled
             // in.
             EXPECT_FALSE(o.settings.clock_host);
         }},
        {{"--exit-after-first-frame", "--window", "375x667"}, [](Options const& o) {
             EXPECT_TRUE(o.exit_after_first_frame);
             // One value fills two fields: "375x667" is split at the x into width 375 and height
             // 667.
             EXPECT_EQ(o.window_width, 375);
             EXPECT_EQ(o.window_height, 667);
         }},
        {{"--script", "play.txt", "--headless"}, [](Options const& o) { EXPECT_EQ(o.script, "play.txt"); }},
        {{"--frames", "5", "--frames", "7"}, [](Options const& o) { EXPECT_EQ(o.frames, 7); }},
        {{"--renderer", "software"}, [](Options const& o) { EXPECT_EQ(o.settings.renderer, "software"); }},
        {{"--help"}, [](Options const& o) { EXPECT_TRUE(o.help); }},
        {{"--compose", "8", "--outfit", "non,201", "--headless"}, [](Options const& o) {
             EXPECT_EQ(o.compose, 8);
             EXPECT_EQ(o.outfit, "non,201");
         }},
        {{"--compose=3", "--outfit-file", "o.txt"}, [](Options const& o) { EXPECT_EQ(o.outfit_file, "o.txt"); }},
        {{"--play", "kashi_main_001", "--frame-stats", "--vsync", "off"}, [](Options const& o) {
             EXPECT_TRUE(o.frame_stats);
             EXPECT_EQ(o.vsync, false);
         }},
        {{"--vsync=on", "--frames", "9"}, [](Options const& o) { EXPECT_EQ(o.vsync, true); }},
    };
    for (Case const& c : cases) {
        auto result = parse(c.args);
        // The text after the check is built only when it fails, that is when the result holds a
        // FlagError; on success std::get<FlagError> would throw. The empty test guards the row
        // without arguments, which has no args[0].
        ASSERT_TRUE(std::holds_alternative<Options>(result))
            << (c.args.empty() ? "" : c.args[0]) << ": " << std::get<FlagError>(result).message;
        c.check(std::get<Options>(result));
    }
}

TEST(Flags, RefusedCommandLinesSayWhy)
{
    struct Case {
        std::vector<char const*> args;
        std::string message;
    };
    // The rows cover unknown names, missing or malformed values, and flags that exclude or require
    // one another. Numbers must be read whole and in range: "12x" is not taken as 12, the 20-digit
    // count is refused rather than wrapped round, and 9 is past the last character id, 8. The
    // message quotes the value as it was typed.
    Case const cases[] = {
        {{"--fullscreen"}, "unknown flag --fullscreen (see --help)"},
        {{"game.json"}, "unexpected argument \"game.json\" (see --help)"},
        {{"--frames"}, "--frames needs a value: --frames N"},
        {{"--frames", "0"}, "--frames needs a whole number from 1 (got \"0\")"},
        {{"--frames", "-4"}, "--frames needs a whole number from 1 (got \"-4\")"},
        {{"--frames", "12x"}, "--frames needs a whole number from 1 (got \"12x\")"},
        {{"--frames", "99999999999999999999"}, "--frames needs a whole number from 1 (got \"99999999999999999999\")"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--screenshot="}, "--screenshot needs a non-empty value (got \"\")"},
        {{"--window", "375"}, "--window needs WIDTHxHEIGHT, for example 375x667 (got \"375\")"},
        {{"--window", "0x10"}, "--window needs WIDTHxHEIGHT, for example 375x667 (got \"0x10\")"},
        {{"--frames", "2", "--script", "s.txt"}, "--frames, --exit-after-first-frame and --script each end the run: give one"},
        {{"--database-token", "abc"}, "unknown flag --database-token (see --help)"},
        {{"--database-token-file", "abc"}, "unknown flag --database-token-file (see --help)"},
        {{"--analytics-secret", "abc"}, "unknown flag --analytics-secret (see --help)"},
        {{"--headless", "--frame-stats"}, "--frame-stats times the window's frames: it cannot go with --headless"},
        {{"--compose", "9"}, "--compose needs a character id from 1 to 8 (got \"9\")"},
        {{"--vsync", "yes"}, "--vsync needs on or off (got \"yes\")"},
        {{"--outfit", "201"}, "--outfit and --outfit-file go with --compose"},
        {{"--compose", "1", "--outfit", "201", "--outfit-file", "o.txt"}, "--outfit and --outfit-file both give the outfit: give one"},
        {{"--compose", "1", "--play", "kashi_main_001"}, "--compose, --play and --scene each choose what to show: give one"},
    };
    for (Case const& c : cases) {
        auto result = parse(c.args);
        // Stops the test at the first row that is accepted by mistake, since there would be no
        // error to read; a wrong message only fails its row and the loop goes on.
        ASSERT_TRUE(std::holds_alternative<FlagError>(result)) << c.message;
        EXPECT_EQ(std::get<FlagError>(result).message, c.message);
    }
}

TEST(Flags, HelpListsEveryFlag)
{
    std::string const help = helpText();
    // Only the names listed here are looked up, so a new flag is not checked until it is added.
    // EXPECT rather than ASSERT lets one run report each missing name.
    for (char const* flag : {"--headless", "--frames", "--screenshot", "--exit-after-first-frame",
                             "--data-dir", "--dump-tree", "--script", "--help", "--font",
                             "--database-url", "--clock-host",
                             "--site-root", "--analytics-endpoint", "--assets", "--resources", "--renderer"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}
}
