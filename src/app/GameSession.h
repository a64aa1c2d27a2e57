#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/InstallSettings.h"
#include "core/GameController.h"
#include "platform/media/PhotoGallery.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/services/DataFolder.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/WebClient.h"

namespace qm {

class Audio;
class BootLoader;
class Soundtrack;

// A file the installation ships is missing or broken, so the game cannot run: the program says
// so in one line and exits with status 1.
class InstallationFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class Engine;
class GameNovel;
class SystemServices;

// The game's scene with what it needs from this machine: the player's stores in the data
// folder, web requests, the online database (the hosted one when its address is set, else the
// embedded one),
// the analytics file, the hand-over of network completions to the main thread once per frame,
// and the novel player with its saves in the data folder.
class GameSession {
public:
    // `system` (the clipboard and the browser) may be null. Without `audio` the session keeps a
    // RecordingAudio of its own: nothing is heard, what would play is noted.
    GameSession(DataFolder const& data, InstallSettings const& settings, SystemServices* system = nullptr,
        Audio* audio = nullptr);
    ~GameSession();
    GameSession(GameSession const&) = delete;
    GameSession& operator=(GameSession const&) = delete;

    // Registers the game's behaviours and shows the boot view, which loads the game scene of
    // `scene_file` over the next frames; once it has taken over, the novel player is built under
    // its novel layer. Every problem is logged and the game goes on with what could be built.
    void load(Engine& engine, std::filesystem::path const& scene_file);
    // Once per frame, before the engine's frame: what network completions handed to the main
    // thread, and the novel player once the game scene is there. Throws InstallationFault when
    // the game scene lacks a panel the game cannot run without.
    void everyFrame();
    // Writes the player's preference store and waits for it; after every pause, when the game
    // has saved. (Every frame that changed it has started a write already.)
    void flush() { preferences_->flush(); }
    // Lets go of what the game keeps in the engine (the boot loader, the novel player); the
    // engine must still be there.
    void close();

    Audio& audio() { return *environment_.audio; }

private:
    void startNovel();
    InstallationFault installationFault(std::string const& panel) const;

    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<ProtectedStore> secrets_;
    MainThreadQueue main_thread_;
    WebClient web_;
    GameEnvironment environment_;
    DataFolder data_;
    InstallSettings settings_;
    std::optional<DesktopGallery> gallery_;
    std::unique_ptr<Database> database_;
    std::optional<std::filesystem::path> novel_saves_;
    Engine* engine_ = nullptr;
    std::filesystem::path scene_file_;
    std::unique_ptr<BootLoader> boot_;
    std::future<NovelBooks> books_;  // read on a worker while the boot view plays
    std::unique_ptr<GameNovel> novel_;
    std::unique_ptr<Audio> own_audio_;
    std::unique_ptr<Soundtrack> soundtrack_;
    bool novel_started_ = false;
    uint64_t end_of_frame_ = 0;
    bool refusal_shown_ = false;
};

}
