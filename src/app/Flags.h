#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/InstallSettings.h"

namespace qm {

// What the command line asks for. Paths are as given; the caller resolves them.
struct Options {
    std::string assets_dir;        // empty: the compile-time default
    std::string resources_dir;     // empty: the compile-time default
    std::string scene;             // a scene file, relative to the assets; empty: the default
    bool headless = false;
    std::optional<long> frames;
    bool exit_after_first_frame = false;
    std::string screenshot;
    std::string dump_tree;
    std::string script;
    bool frame_stats = false;
    std::optional<bool> vsync;     // unset: on for a person's run, off for a bounded one
    std::string settings_file;     // empty: the usual place
    int window_width = 0;
    int window_height = 0;
    SettingsLayer settings;        // the flags' layer of the installation settings
    bool help = false;
    std::string play;              // a scenario label to play alone
    int compose = 0;               // a character id 1..8 to compose alone in its room; 0 none
    std::string outfit;            // its outfit record, the 16 columns joined by ","
    std::string outfit_file;       // a file holding that text
};

struct FlagError {
    std::string message;           // one line, for stderr; the exit status is 2
};

// argv without the program name.
std::variant<Options, FlagError> parseFlags(std::span<char const* const> args);

std::string helpText();

}
