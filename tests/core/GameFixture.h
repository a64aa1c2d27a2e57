#pragma once

#include "core/GameController.h"
#include "core/GameScene.h"
#include "core/ScreenContracts.h"
#include "home/U1.h"
#include "home/U20.h"
#include "home/U6.h"
#include "shop/ShopScreens.h"
#include "shop/U4_1.h"
#include "shop/U4_2.h"
#include "shop/U4_3.h"
#include "room/RoomScreens.h"
#include "room/U5_1.h"
#include "room/U5_2.h"
#include "room/U5_3.h"
#include "room/U5_4.h"
#include "room/U5_5.h"
#include "story/StoryScreens.h"
#include "story/U2_1.h"
#include "story/U2_2.h"
#include "story/U2_3.h"
#include "story/U3_1.h"
#include "story/U3_2.h"
#include "platform/base/Log.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"
#include "platform/services/MemoryPreferenceStore.h"

#include "GameRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace qm::testing {

// "U1.startScene shown alpha=100": an operation called on a panel and the state its object was in.
inline std::string recordedCall(std::string_view code, std::string const& operation, Scene const& panel)
{
    return std::string(code) + "." + operation + (panel.object().activeSelf() ? " shown" : " hidden")
        + " alpha=" + std::to_string(static_cast<int>(panel.GetOpacityGroup()->alpha * 100));
}

// A panel that writes down each operation the controller calls on it, with the state its
// object is in at that moment.
class RecordingScene : public Scene, public KigaeScene {
public:
    RecordingScene(std::string code, std::vector<std::string>* calls) : Scene(code), calls_(calls) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<RecordingScene>(*this); }

    void startScene() override { note("startScene"); }
    void backScene() override { note("backScene"); }
    void commonScene() override { note("commonScene"); }
    void setKigae() override { note("setKigae"); }

private:
    void note(std::string const& operation)
    {
        calls_->push_back(recordedCall(typeName(), operation, *this));
    }
    std::vector<std::string>* calls_;
};

// A screen class of its own (its layout binds its handlers) that only writes down the entries
// the controller calls instead of making them.
template <class Screen>
class RecordingScreen : public Screen {
public:
    explicit RecordingScreen(std::vector<std::string>* calls) : calls_(calls) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<RecordingScreen>(*this); }

    void startScene() override { note("startScene"); }
    void backScene() override { note("backScene"); }
    void commonScene() override { note("commonScene"); }

protected:
    void note(std::string const& operation) { calls_->push_back(recordedCall(this->typeName(), operation, *this)); }

private:
    std::vector<std::string>* calls_;
};

// The room screen, writing down its redraw as well.
class RecordingRoom : public RecordingScreen<U5_2> {
public:
    using RecordingScreen<U5_2>::RecordingScreen;
    std::unique_ptr<Component> clone() const override { return std::make_unique<RecordingRoom>(*this); }
    void setKigae() override { note("setKigae"); }
};

// The home screen's own behaviour (its layout needs it), writing down the entries the controller
// calls as RecordingScene does.
class RecordingHome : public U1 {
public:
    RecordingHome(GameEnvironment& environment, std::vector<std::string>* calls) : U1(environment), calls_(calls) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<RecordingHome>(*this); }

    void startScene() override
    {
        note("startScene");
        U1::startScene();
    }
    void backScene() override
    {
        note("backScene");
        U1::backScene();
    }

private:
    void note(std::string const& operation)
    {
        calls_->push_back(recordedCall("U1", operation, *this));
    }
    std::vector<std::string>* calls_;
};

// The title screen's own behaviour (its layout needs it), writing down what the controller and the
// loading overlay call on it before doing it.
class RecordingTitle : public U20 {
public:
    RecordingTitle(GameEnvironment& environment, std::vector<std::string>* calls) : U20(environment), calls_(calls) {}
    std::unique_ptr<Component> clone() const override { return std::make_unique<RecordingTitle>(*this); }

    void init() override
    {
        note("init");
        U20::init();
    }
    void StartScene() override
    {
        note("StartScene");
        U20::StartScene();
    }

private:
    void note(std::string const& operation)
    {
        calls_->push_back(recordedCall("U20", operation, *this));
    }
    std::vector<std::string>* calls_;
};

// The real game scene from assets/scene.json, its panels recording what they are asked (the real
// home, title and settings among them), on the headless harness. The controller has started once the fixture is set up. A test that sets
// `novel_config` in beforeStart gets the game's novel player too.
class GameFixture : public ::testing::Test, protected GameRig {
protected:
    std::vector<std::string> calls;
    std::vector<std::string> errors;
    GameController* game = nullptr;
    std::optional<NovelPlayerConfig> novel_config;
    // Declared after the harness, so that it goes while the engine is still there.
    std::unique_ptr<GameNovel> novel;

    void SetUp() override
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        beforeStart();
        registerCoreBehaviours(harness.behaviours(), environment);
        registerHomeScreen(harness.behaviours(), environment);
        registerStoryScreens(harness.behaviours());
        registerShopScreens(harness.behaviours());
        registerRoomScreens(harness.behaviours());
        std::vector<SCENE_ID> panels(kRegisteredScenes.begin(), kRegisteredScenes.end());
        panels.push_back(SCENE_ID::U20);
        for (SCENE_ID id : panels) {
            std::string code = sceneIdName(id);
            if (id == SCENE_ID::U1)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingHome>(environment, &calls); });
            else if (id == SCENE_ID::U20)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingTitle>(environment, &calls); });
            else if (id == SCENE_ID::U7 || id == SCENE_ID::U9)
                continue;  // the real settings and favourites: nothing here watches them
            else if (id == SCENE_ID::U6)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U6>>(&calls); });
            else if (id == SCENE_ID::U2_1)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U2_1>>(&calls); });
            else if (id == SCENE_ID::U2_2)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U2_2>>(&calls); });
            else if (id == SCENE_ID::U2_3)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U2_3>>(&calls); });
            else if (id == SCENE_ID::U3_1)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U3_1>>(&calls); });
            else if (id == SCENE_ID::U3_2)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U3_2>>(&calls); });
            else if (id == SCENE_ID::U4_1)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U4_1>>(&calls); });
            else if (id == SCENE_ID::U4_2)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U4_2>>(&calls); });
            else if (id == SCENE_ID::U4_3)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U4_3>>(&calls); });
            else if (id == SCENE_ID::U5_1)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U5_1>>(&calls); });
            else if (id == SCENE_ID::U5_2)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingRoom>(&calls); });
            else if (id == SCENE_ID::U5_3)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U5_3>>(&calls); });
            else if (id == SCENE_ID::U5_4)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U5_4>>(&calls); });
            else if (id == SCENE_ID::U5_5)
                harness.behaviours().add(code, [this] { return std::make_unique<RecordingScreen<U5_5>>(&calls); });
            else
                harness.behaviours().add(code, [this, code] { return std::make_unique<RecordingScene>(code, &calls); });
        }
        auto problems = loadGameScene(harness.engine(), QM_SOURCE_DIR "/assets/scene.json", environment);
        for (auto const& problem : problems)
            ADD_FAILURE() << problem;
        if (novel_config)
            novel = std::make_unique<GameNovel>(harness.engine(), environment, QM_SOURCE_DIR "/assets/layouts",
                *novel_config);
        harness.step();
        game = GameController::Instance;
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override
    {
        log::removeSink(sink_);
        log::setStderrEnabled(true);
    }
    // Runs before the scene is built; a test may prepare the stores here.
    virtual void beforeStart() {}
    // Frames until the online database's client has started (it opens on a thread of its own).
    void waitForOnline()
    {
        auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!game->saveDb.valid() && std::chrono::steady_clock::now() < give_up) {
            harness.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(game->saveDb.valid()) << "the online database did not start";
    }

    Object& panel(SCENE_ID id) { return harness.require(sceneIdName(id)); }
    float alpha(SCENE_ID id) { return panel(id).need<OpacityGroup>().alpha; }
    bool shown(SCENE_ID id) { return panel(id).activeSelf(); }
    // Makes `id` the visible, current screen as a finished transition leaves it.
    void showOnly(SCENE_ID id)
    {
        for (SCENE_ID other : kRegisteredScenes)
            panel(other).setActive(other == id);
        game->GetScene(id).SetOpacity(1);
        game->now_scene_id = id;
        game->next_scene_id = id;
    }

private:
    int sink_ = 0;
};

}
