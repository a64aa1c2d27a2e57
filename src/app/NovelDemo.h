#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace qm {

class Engine;
class LayoutLoader;
class NovelPlayer;

// `--play LABEL` for writers: one scene of the books with the full reader (taps, Enter / Space,
// Escape, the backlog, auto, skip, the player's own save and load lists), run as the game is run,
// so that --script, --frames, --screenshot and --dump-tree do for it what they do for the game.
// A label ending in "_en" plays in English. The saves and reader settings are those of the data
// folder.
class PlayScene {
public:
    PlayScene(std::string label, std::optional<std::filesystem::path> data_dir, std::filesystem::path assets);
    ~PlayScene();
    PlayScene(PlayScene const&) = delete;
    PlayScene& operator=(PlayScene const&) = delete;

    // Builds the player under the engine's root and starts the label; false, with a log line,
    // when the player cannot be built.
    bool load(Engine& engine);
    // The scene is over: it ran out, or the reader left it.
    bool finished() const;
    // Lets go of the player and its listeners; the engine must still be there.
    void release();

private:
    std::string label_;
    std::optional<std::filesystem::path> data_dir_;
    std::filesystem::path assets_;
    Engine* engine_ = nullptr;
    std::unique_ptr<LayoutLoader> layouts_;
    std::unique_ptr<NovelPlayer> player_;
    std::uint64_t key_listener_ = 0;
    std::uint64_t pause_listener_ = 0;
};

// What `--play LABEL --headless` checks without a script: the label played to its end at once,
// every problem met printed with its book, sheet and row. Exit status 0 when there was none.
struct SceneCheck {
    std::string label;
    std::filesystem::path resources;
    std::filesystem::path assets;
    std::string font;
};
int checkScene(SceneCheck const& check);

}
