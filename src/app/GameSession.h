#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/InstallSettings.h"
#include "core/GameController.h"
#include "platform/services/DataFolder.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/WebClient.h"

namespace qm {

class Engine;

// The game's scene with what it needs from this machine: the player's stores in the data
// folder, web requests, the analytics file, and the hand-over of network completions to the
// main thread once per frame.
class GameSession {
public:
    GameSession(DataFolder const& data, InstallSettings const& settings);
    ~GameSession();
    GameSession(GameSession const&) = delete;
    GameSession& operator=(GameSession const&) = delete;

    // Registers the game's behaviours and builds the scene file's panels under the root. Every
    // problem is logged and the game goes on with what could be built.
    void load(Engine& engine, std::filesystem::path const& scene_file);
    // Runs what network completions handed to the main thread; once per frame.
    void everyFrame() { main_thread_.drain(); }
    // Writes the player's preference store; after every pause, when the game has saved.
    void flush() { preferences_->flush(); }

private:
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<ProtectedStore> secrets_;
    MainThreadQueue main_thread_;
    WebClient web_;
    GameEnvironment environment_;
};

}
