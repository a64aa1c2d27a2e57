#pragma once

#include "content/LocalizeString.h"
#include "core/GameController.h"
#include "core/GameScene.h"
#include "core/TopMenu.h"
#include "home/U1.h"
#include "shop/ShopScreens.h"
#include "room/RoomScreens.h"
#include "story/StoryScreens.h"
#include "platform/base/Log.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"
#include "platform/services/MemoryPreferenceStore.h"

#include "../core/GameRig.h"
#include "../core/TitleSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::testing {

// The real game scene from assets/scene.json with its real header and common menu on the
// headless harness. Screens a test needs to watch are registered in registerScreens; the
// controller has started once the fixture is set up, with U1 as the current screen, kStartTime
// seconds have passed and the player has left the title (accepting the terms of use).
class MenuFixture : public ::testing::Test, protected GameRig {
protected:
    static constexpr double kStartTime = 2;

    std::vector<std::string> errors;
    std::vector<std::string> lines;  // every log line
    GameController* game = nullptr;

    void SetUp() override
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            lines.emplace_back(line);
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        beforeStart();
        registerCoreBehaviours(harness.behaviours(), environment);
        registerHomeScreen(harness.behaviours(), environment);
        registerStoryScreens(harness.behaviours());
        registerShopScreens(harness.behaviours());
        registerRoomScreens(harness.behaviours());
        registerScreens(harness.behaviours());
        auto problems = loadGameScene(harness.engine(), QM_SOURCE_DIR "/assets/scene.json", environment);
        for (auto const& problem : problems)
            ADD_FAILURE() << problem;
        harness.step();
        game = GameController::Instance;
        ASSERT_NE(game, nullptr);
        setGengoSource([this] { return game && game->save_data ? game->save_data->gengo : 0; });
        // Past the splash and the title the game shows at start, so that the screens take taps.
        harness.advance(kStartTime);
        startFromTitle(harness);
    }
    void TearDown() override
    {
        setGengoSource({});
        log::removeSink(sink_);
        log::setStderrEnabled(true);
    }
    // Runs before the scene is built; a test may prepare the stores here.
    virtual void beforeStart() {}
    virtual void registerScreens(BehaviourRegistry&) {}

    TopMenu& header() { return harness.require("TopMenu").need<TopMenu>(); }
    Object& panel(SCENE_ID id) { return harness.require(sceneIdName(id)); }
    bool shown(SCENE_ID id) { return panel(id).activeSelf(); }
    float alpha(std::string_view path) { return harness.require(path).need<OpacityGroup>().alpha; }
    // Makes `id` the visible, current screen as a finished transition leaves it.
    void showOnly(SCENE_ID id)
    {
        for (SCENE_ID other : kRegisteredScenes)
            panel(other).setActive(other == id);
        game->GetScene(id).SetOpacity(1);
        game->now_scene_id = id;
        game->next_scene_id = id;
    }
    void seconds(double s) { harness.advance(s); }

private:
    int sink_ = 0;
};

}
