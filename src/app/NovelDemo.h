#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qm {

// What `--play LABEL` needs: writers check one scene in the window, and CI checks every scene
// headless.
struct NovelDemoPlan {
    std::string label;                               // "_en" at the end plays it in English
    bool headless = false;
    std::filesystem::path resources;
    std::filesystem::path assets;
    std::optional<std::filesystem::path> data_dir;   // saves and reader settings (window only)
    std::string font;
    int window_width = 0;
    int window_height = 0;
    bool software_renderer = false;
    std::optional<long> frames;                      // window: stop after this many frames
    std::filesystem::path screenshot;                // window: the last frame as PNG
};

// In the window: plays the label with the full reader (taps, Enter / Space, Escape, backlog,
// auto, skip, the player's own save and load list) until it ends or the window is closed, or
// for a number of frames at exactly 1/60 s each, keeping the last one as a picture.
// Headless: plays the label to its end at once and prints every problem met with its book,
// sheet and row. Exit status 0 when the label was played through without a problem, else 1.
int runNovelDemo(NovelDemoPlan const& plan);

}
