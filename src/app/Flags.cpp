/*
 * Turns the command line into an Options value, or into the one message that says why it cannot. A
 * table built once describes each flag by its name, value name, help text and setter; the parser
 * looks arguments up in it and the help is printed from it, so a new row serves both. Setters
 * check one value by itself, while rules between flags are checked after the whole line is read.
 * The first problem ends the parsing, and the options read so far are dropped.
 */
#include "app/Flags.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <vector>

namespace qm {

namespace {

using Setter = std::function<std::optional<std::string>(Options&, std::string_view)>;

// The views own nothing, so the text behind them has to live as long as the table. A setter
// returns nullopt when it stored the value, otherwise the middle of a sentence: parseFlags puts
// the flag's name before it and the refused value after it.
struct Flag {
    std::string_view name;
    std::string_view value_name;   // empty: a switch without a value
    std::string_view help;
    Setter set;
};

// Takes a pointer to member, so one function serves every plain text option. An empty value is
// refused because an empty string in Options stands for a flag that was not given.
Setter text(std::string Options::*member)
{
    return [member](Options& o, std::string_view v) -> std::optional<std::string> {
        if (v.empty())
            return "needs a non-empty value";
        o.*member = std::string(v);
        return std::nullopt;
    };
}

Setter toggle(bool Options::*member)
{
    // The value goes unnamed: parseFlags refuses one for a switch, so it is empty here.
    return [member](Options& o, std::string_view) -> std::optional<std::string> {
        o.*member = true;
        return std::nullopt;
    };
}

// Accepts only digits that make a number from 1 to `most`. from_chars skips no blanks and takes no
// plus sign, the end check refuses "12x", and a number too large for long comes back as an error;
// "", "0", "-3" and "+5" all give nullopt.
std::optional<long> positive(std::string_view v, long most)
{
    long value = 0;
    auto const [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (error != std::errc{} || end != v.data() + v.size() || value < 1 || value > most)
        return std::nullopt;
    return value;
}

std::vector<Flag> const& flags()
{
    // Built on the first call and kept for the rest of the run, so references into it stay valid.
    // The order of the rows is the order of the help.
    static std::vector<Flag> const table = [] {
        std::vector<Flag> t{
            {"--assets", "DIR", "content and layouts (default: the source tree's assets)",
             text(&Options::assets_dir)},
            {"--resources", "DIR", "built pictures and books (default: the build's resources)",
             text(&Options::resources_dir)},
            {"--scene", "FILE", "a scene file (relative to the assets) to show instead of the game",
             text(&Options::scene)},
            {"--headless", "", "run without a window (no display needed)", toggle(&Options::headless)},
            {"--frames", "N", "run N frames, then exit",
             [](Options& o, std::string_view v) -> std::optional<std::string> {
                 o.frames = positive(v, 100'000'000);
                 if (!o.frames)
                     return "needs a whole number from 1";
                 return std::nullopt;
             }},
            {"--exit-after-first-frame", "", "exit once the first frame is shown; prints the monotonic clock then",
             toggle(&Options::exit_after_first_frame)},
            {"--screenshot", "PATH", "write the last frame as PNG at exit", text(&Options::screenshot)},
            {"--dump-tree", "PATH", "write the object tree as text at exit", text(&Options::dump_tree)},
            {"--script", "PATH", "play the steps of a script, then exit", text(&Options::script)},
            {"--frame-stats", "", "print the window's frame times after the first (update, draw, present: p50, p95, p99, worst) at exit",
             toggle(&Options::frame_stats)},
            {"--vsync", "on|off", "wait for the display at every present (default: on, off for --frames, --script and --exit-after-first-frame)",
             [](Options& o, std::string_view v) -> std::optional<std::string> {
                 if (v != "on" && v != "off")
                     return "needs on or off";
                 // Either word sets the optional, so an explicit off stays distinct from a flag
                 // that was not given.
                 o.vsync = v == "on";
                 return std::nullopt;
             }},
            {"--settings", "FILE", "installation settings file (default: ~/.config/Quillmere/settings.conf)",
             text(&Options::settings_file)},
            {"--window", "WxH", "window size in pixels (default: fits the screen)",
             [](Options& o, std::string_view v) -> std::optional<std::string> {
                 // "375x667" splits at index 3 into 375 and 667. "375" has no x and gives neither
                 // number; "1x2x3" fails because "2x3" is not a number. Both sides are at most
                 // 16384, so the casts to int below fit.
                 size_t const x = v.find('x');
                 std::optional<long> const w = x == std::string_view::npos ? std::nullopt : positive(v.substr(0, x), 16384);
                 std::optional<long> const h = x == std::string_view::npos ? std::nullopt : positive(v.substr(x + 1), 16384);
                 if (!w || !h)
                     return "needs WIDTHxHEIGHT, for example 375x667";
                 o.window_width = static_cast<int>(*w);
                 o.window_height = static_cast<int>(*h);
                 return std::nullopt;
             }},
        };
        // These rows come from the settings' own list. A field with an empty flag gets no row, so
        // it cannot be set from the command line.
        for (SettingField const& field : settingFields()) {
            if (field.flag.empty())
                continue;
            auto member = field.layer;
            // The first match wins in both chains: a web address shows URL whatever its key is. A
            // key that neither chain names falls to the general texts at the end, so a new setting
            // gets a working flag without a change here.
            t.push_back({field.flag, field.web_address            ? "URL"
                                     : field.key == "renderer"      ? "gpu|software"
                                     : field.key == "database_file" ? "FILE"
                                     : field.key == "gallery_dir"   ? "DIR"
                                     : field.key == "opener"        ? "PROGRAM"
                                                                    : "VALUE",
                         field.key == "data_dir"   ? "player data folder (a separate profile)"
                         : field.key == "font"     ? "font family or font file"
                         : field.key == "database_file"
                             ? "the embedded online database (default: online.db in the user's data folder, shared by every profile)"
                         : field.key == "database_url" ? "the hosted online database (https); without it the embedded one is used"
                         : field.key == "renderer" ? "drawing in the window (default gpu)"
                         : field.key == "gallery_dir"
                             ? "the album photos are copied into (default: Quillmere in the desktop's pictures folder)"
                         : field.key == "opener" ? "the program sharing a photo opens its folder with (default xdg-open)"
                         : field.key == "clock_host"
                             ? "the game's web server, asked for the time at start-up; without it the clock is not read"
                         : field.key == "site_root"
                             ? "the web site; the settings screen opens its pages (English below en/); without it no links"
                         : field.key == "analytics_endpoint"
                             ? "the measurement service analytics events are also sent to (with its measurement id)"
                         : field.key == "analytics_measurement_id"
                             ? "the measurement service's id for this game (its secret: settings file only)"
                                                   : "installation setting (see the settings file)",
                         [member](Options& o, std::string_view v) -> std::optional<std::string> {
                             // Unlike text(), this stores an empty value instead of refusing it,
                             // so "=" with nothing after it reaches the settings layer.
                             o.settings.*member = std::string(v);
                             return std::nullopt;
                         }});
        }
        t.push_back({"--play", "LABEL", "play one scenario label (with --script, --frames, --screenshot, --dump-tree, --frame-stats, --vsync as the game); with --headless alone, to its end, listing every problem",
                     text(&Options::play)});
        t.push_back({"--compose", "CHARA_ID",
                     "artists: draw character 1..8 in its room from an outfit record (default: the first-start outfit)",
                     [](Options& o, std::string_view v) -> std::optional<std::string> {
                         // The lower bound matters: 0 in Options means no character, so it must
                         // not pass as an id.
                         auto const id = positive(v, 8);
                         if (!id)
                             return "needs a character id from 1 to 8";
                         o.compose = static_cast<int>(*id);
                         return std::nullopt;
                     }});
        t.push_back({"--outfit", "\"COL0,...,COL15\"", "with --compose: the outfit record's 16 columns",
                     text(&Options::outfit)});
        t.push_back({"--outfit-file", "FILE", "with --compose: a file holding the outfit record's columns",
                     text(&Options::outfit_file)});
        // Only sets a switch: parsing goes on, so a wrong flag beside it still gives an error.
        t.push_back({"--help", "", "show this help", toggle(&Options::help)});
        return t;
    }();
    return table;
}

}

std::variant<Options, FlagError> parseFlags(std::span<char const* const> args)
{
    Options options;
    // A repeated flag runs its setter again, so the last value stays: "--frames 5 --frames 9"
    // leaves 9.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inline_value;
        // Splits at the first "=" only, so the value may contain more of them: "--scene=a=b" gives
        // the value "a=b".
        if (size_t const equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            inline_value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        auto const& table = flags();
        auto const flag = std::find_if(table.begin(), table.end(), [&](Flag const& f) { return f.name == arg; });
        if (flag == table.end()) {
            if (arg.starts_with("-"))
                return FlagError{"unknown flag " + std::string(arg) + " (see --help)"};
            return FlagError{"unexpected argument \"" + std::string(arg) + "\" (see --help)"};
        }
        std::string_view value;
        if (flag->value_name.empty()) {
            if (inline_value)
                return FlagError{std::string(arg) + " takes no value"};
        } else if (inline_value) {
            value = *inline_value;
        } else if (i + 1 < args.size()) {
            // Takes the next argument as it stands, even one that starts with dashes, and moves
            // past it so that the loop does not read it as a flag.
            value = args[++i];
        } else {
            return FlagError{std::string(arg) + " needs a value: " + std::string(arg) + " " +
                             std::string(flag->value_name)};
        }
        // For "--frames 0" the message reads: --frames needs a whole number from 1 (got "0").
        if (std::optional<std::string> problem = flag->set(options, value))
            return FlagError{std::string(arg) + " " + *problem + " (got \"" + std::string(value) + "\")"};
    }
    // Each of these decides alone when the run stops, so two of them would contradict each other.
    // Counting after the loop makes the order of the flags irrelevant.
    int const endings = (options.frames ? 1 : 0) + (options.exit_after_first_frame ? 1 : 0) +
                        (options.script.empty() ? 0 : 1);
    if (endings > 1)
        return FlagError{"--frames, --exit-after-first-frame and --script each end the run: give one"};
    if (!options.compose && (!options.outfit.empty() || !options.outfit_file.empty()))
        return FlagError{"--outfit and --outfit-file go with --compose"};
    if (!options.outfit.empty() && !options.outfit_file.empty())
        return FlagError{"--outfit and --outfit-file both give the outfit: give one"};
    if (options.compose && (!options.play.empty() || !options.scene.empty()))
        return FlagError{"--compose, --play and --scene each choose what to show: give one"};
    if (options.headless && options.frame_stats)
        return FlagError{"--frame-stats times the window's frames: it cannot go with --headless"};
    return options;
}

std::string helpText()
{
    std::string out = "Usage: quillmere [flags]\n\n"
                      "Opens the game in a window. Flags:\n";
    for (Flag const& flag : flags()) {
        std::string left = "  " + std::string(flag.name);
        if (!flag.value_name.empty())
            left += " " + std::string(flag.value_name);
        // The help column starts at 32. "  --headless" is 12 characters and gets 20 spaces; a left
        // part of 32 or more keeps its own line and the help starts below it, so the two never
        // touch.
        if (left.size() < 32)
            left.resize(32, ' ');
        else
            left += "\n" + std::string(32, ' ');
        out += left + std::string(flag.help) + "\n";
    }
    // Written by hand, unlike the flags above: a change to the script steps, the environment names
    // or the exit statuses has to be repeated here.
    out += "\nScript steps, one a line (\"#\" starts a comment):\n"
           "  wait N                 run N frames\n"
           "  await OBJECT/PATH      run frames until that object takes taps and is fully shown\n"
           "                         (at most 30 s)\n"
           "  tap OBJECT/PATH        tap the object at that path\n"
           "  type OBJECT/PATH text  type text into the input field at that path\n"
           "  flick left|right|up|down\n"
           "  screenshot FILE        write the current frame as PNG\n"
           "  dump FILE              write the object tree as text\n"
           "\nSettings come from the settings file, then the environment (QM_DATA_DIR, QM_FONT,\n"
           "QM_DATABASE_URL, QM_DATABASE_FILE, QM_CLOCK_HOST, QM_SITE_ROOT,\n"
           "QM_ANALYTICS_ENDPOINT, QM_ANALYTICS_MEASUREMENT_ID, QM_ANALYTICS_SECRET, QM_RENDERER), then the\n"
           "flags. Secrets are never given as flags; the game holds no database secret at all. With no\n"
           "database address the online save and the\n"
           "news use the embedded database on this machine and the game runs offline.\n"
           "\nExit status: 0 done, 1 failed (a script step, a screenshot), 2 bad flags or settings.\n";
    return out;
}

}
