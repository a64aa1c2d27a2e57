#pragma once

#include "app/GameSession.h"
#include "content/LocalizeString.h"
#include "content/UpdateText.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "core/TopMenu.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"
#include "platform/novel/NovelPlayer.h"
#include "story/StoryLaunch.h"

#include "../core/TitleSteps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::testing {

// The game as the program starts it, headless, from a first start in a fresh data folder: the
// boot view, the splash, the home screen. Once set up, the home screen takes taps.
class StoryGame : public ::testing::Test {
protected:
    static constexpr char const* kAdvance = "NovelLayer/NovelPlayer/Game/Advance";

    std::vector<std::string> errors;
    std::vector<std::string> lines;

    void SetUp() override
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            lines.emplace_back(line);
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        std::filesystem::remove_all(folder_);
        boot();
    }
    // The program started again on the same data folder, up to its home screen.
    void restart()
    {
        game_->close();
        game_.reset();
        std::vector<Object*> parts;
        for (ObjectPtr const& part : harness.engine().root().children())
            parts.push_back(part.get());
        for (Object* part : parts)
            destroy(*part);
        harness.step();
        boot();
    }
    void boot()
    {
        data_.ensure();
        game_ = std::make_unique<GameSession>(data_, installSettings());
        game_->load(harness.engine(), QM_SOURCE_DIR "/assets/scene.json");
        // The boot loader reads the content on a worker thread: wait for it in real time.
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(GameController::Instance && game().novelPlayer()) && std::chrono::steady_clock::now() < deadline)
            frame();
        ASSERT_NE(GameController::Instance, nullptr) << "the game scene never took over";
        ASSERT_NE(game().novelPlayer(), nullptr);
        seconds(1.5);  // the splash
        ASSERT_TRUE(splashOver());
        startFromTitle(harness);
        ASSERT_TRUE(harness.isActive("U1")) << "the home screen never came";
        novel_layer_parts_ = harness.require("NovelLayer").childCount();
    }
    void TearDown() override
    {
        game_->close();
        game_.reset();  // its store's writer is done once it is gone
        log::removeSink(sink_);
        log::setStderrEnabled(true);
        std::filesystem::remove_all(folder_);
    }

    // The photo album lies in the test's folder and sharing runs a program that does nothing, so
    // that no test writes into the user's pictures or opens a window.
    virtual InstallSettings installSettings() const
    {
        InstallSettings settings;
        settings.gallery_dir = (folder_ / "gallery").string();
        settings.opener = "true";
        return settings;
    }

    GameController& game() { return *GameController::Instance; }
    NovelPlayer& player() { return *game().novelPlayer(); }
    StoryLaunch& launch() { return StoryLaunch::of(game()); }
    TopMenu& header() { return game().top_menu->need<TopMenu>(); }
    // What the game asks its (headless) sound to play.
    Audio& audio() { return game_->audio(); }
    std::filesystem::path const& dataFolder() const { return folder_; }

    // One frame as the program's loop runs it.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            game_->everyFrame();
            harness.step();
        }
    }
    void seconds(double s) { frame(static_cast<int>(s * 60 + 0.5)); }
    // A tap, then the time every screen change takes.
    void tapAndSettle(std::string const& path)
    {
        harness.tap(path);
        seconds(0.6);
    }
    // A menu or a fade cover left over the novel layer.
    bool somethingOverTheNovelLayer() { return harness.require("NovelLayer").childCount() != novel_layer_parts_; }
    bool shown(std::string_view path) { return harness.engine().find(path) && harness.isActive(path); }
    float alpha(std::string_view path) { return harness.require(path).need<OpacityGroup>().alpha; }

    void setLanguage(int gengo)
    {
        game().save_data->gengo = gengo;
        game().UpdateLanguageSetting();
        broadcastUpdateText(harness.engine().root());
    }

    // Home, the pair screen, the pair's volume list, the volume screen.
    void openPair() { tapAndSettle("U1/Pages/Viewport/Content/Menu/GoMain"); }
    void openVolumes() { tapAndSettle("U2_1/Body/Info/GoVolumes"); }
    void openVolume(int volume) { tapAndSettle("U2_2/Body/List/Viewport/Content/" + std::to_string(volume)); }
    // The volume from its start, past the question whether to read on from the autosave.
    void openVolumeFromItsStart(int volume)
    {
        openVolume(volume);
        if (shown("PopUpLayer/AutoSaveQuestion"))
            tapAndSettle("PopUpLayer/AutoSaveQuestion/Bg/FromStart");
    }
    // From the volume screen until the chapter's first line shows.
    void read()
    {
        harness.tap("U2_3/Body/ReadButton");
        for (int i = 0; i < 120 && player().currentText().empty(); ++i)
            frame();
        ASSERT_FALSE(player().currentText().empty()) << "no line of " << player().label() << " came";
    }
    // The title bar over the chapter being read.
    std::string titleBar() { return harness.labelText("NovelLayer/PlayLayer/Bar/Text"); }
    // Taps through the chapter being read until the player plays another label or the reading
    // has come to its end.
    void readChapter()
    {
        std::string const label = player().label();
        for (int i = 0; i < 2000; ++i) {
            if (player().label() != label || !game().isNovelReading) {
                frame();
                return;
            }
            if (player().isScenarioEnded())
                frame();
            else
                harness.tap(kAdvance);
        }
        FAIL() << label << " never ended";
    }

    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};

private:
    bool splashOver()
    {
        Object* overlay = LoadingScreen::Instance().overlayGroup.get();
        return overlay && !overlay->activeSelf();
    }

    std::filesystem::path folder_ = std::filesystem::temp_directory_path()
        / ("story-test-" + std::to_string(::getpid()) + "-"
            + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    DataFolder data_{folder_};
    std::unique_ptr<GameSession> game_;
    size_t novel_layer_parts_ = 0;
    int sink_ = 0;
};

}
