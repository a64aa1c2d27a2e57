#include "core/BootLoader.h"

#include "content/StringTable.h"
#include "core/GameController.h"
#include "core/GameScene.h"
#include "core/LoadScene.h"
#include "home/U1.h"
#include "shop/ShopScreens.h"
#include "room/RoomScreens.h"
#include "story/StoryScreens.h"
#include "platform/base/Log.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"
#include "platform/services/MemoryPreferenceStore.h"

#include "GameRig.h"
#include "TitleSteps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace qm {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;

class BootFixture : public ::testing::Test, protected testing::GameRig {
protected:
    std::vector<std::string> progress_lines;
    std::vector<std::string> errors;

    void SetUp() override
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            if (line.starts_with("loading: "))
                progress_lines.emplace_back(line.substr(9));
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
    }
    void TearDown() override
    {
        log::removeSink(sink_);
        log::setStderrEnabled(true);
    }

    Object* picture() { return harness.engine().find("Boot/Picture"); }
    float pictureAlpha() { return picture()->need<OpacityGroup>().alpha; }

private:
    int sink_ = 0;
};

// Loading whose progress the test sets frame by frame.
class ScriptedLoading final : public BootLoading {
public:
    void beginLoading(std::string_view scene_name) override { begun.emplace_back(scene_name); }
    float progress() const override { return value; }
    bool isDone() const override { return done; }

    std::vector<std::string> begun;
    float value = 0;
    bool done = false;
};

TEST_F(BootFixture, TheBootPictureFadesOnlyOnceTheProgressReachesNineTenths)
{
    ScriptedLoading loading;
    registerCoreBehaviours(harness.behaviours(), environment);
    harness.behaviours().add(std::string(LoadScene::kTypeName), [&loading] { return std::make_unique<LoadScene>(loading); });
    harness.load("Boot");

    struct Frame {
        float progress;
        bool fading;  // the picture has begun to fade by the end of the frame after
    };
    Frame const frames[] = {{0, false}, {0.3f, false}, {0.89f, false}, {0.8999f, false}, {0.9f, true}, {0.95f, true}};
    for (Frame const& f : frames) {
        SCOPED_TRACE(f.progress);
        loading.value = f.progress;
        harness.step();  // LoadScene reads the progress and maybe starts a fade
        harness.step();  // a fade makes its first progress
        EXPECT_EQ(pictureAlpha() < 1, f.fading);
    }
    EXPECT_THAT(loading.begun, ElementsAre("Main"));
    EXPECT_EQ(progress_lines.size(), 12u);
    EXPECT_EQ(progress_lines.front(), "0");
    EXPECT_EQ(progress_lines[4], "0.89");

    loading.done = true;
    harness.step(3);
    EXPECT_EQ(progress_lines.size(), 12u);  // the routine ended with the loading
    EXPECT_TRUE(errors.empty());
}

// The first frame waits for no full-screen decode: the boot view is a flat fill with the quill
// until its picture, decoded on a worker, comes in.
TEST_F(BootFixture, TheBootPictureStreamsInOverAFlatFill)
{
    ScriptedLoading loading;
    registerCoreBehaviours(harness.behaviours(), environment);
    harness.behaviours().add(std::string(LoadScene::kTypeName), [&loading] { return std::make_unique<LoadScene>(loading); });
    harness.load("Boot");
    auto const showsThePicture = [&] {
        for (DrawItem const& item : harness.lastDraw().items)
            if (item.texture && item.texture->width() == 750 && item.texture->height() == 1334)
                return true;
        return false;
    };
    harness.step();
    ASSERT_FALSE(harness.lastDraw().items.empty());
    EXPECT_EQ(harness.lastDraw().items.front().texture, nullptr) << "the flat fill first";
    EXPECT_FALSE(showsThePicture());
    EXPECT_TRUE(testing::stepUntilAnswered(harness, showsThePicture));
}

TEST_F(BootFixture, TheBootViewLoadsTheGameSceneAndHandsOverToIt)
{
    registerCoreBehaviours(harness.behaviours(), environment);
    registerHomeScreen(harness.behaviours(), environment);
    registerStoryScreens(harness.behaviours());
    registerShopScreens(harness.behaviours());
    registerRoomScreens(harness.behaviours());
    BootLoader boot(harness.engine(), environment, QM_SOURCE_DIR "/assets/scene.json", BootOptions{{}});
    EXPECT_THAT(boot.showBootView(), ElementsAre());
    ASSERT_NE(picture(), nullptr);

    // The content asset loads on a worker thread, so how many frames the loading takes, and
    // whether the content or the last layout comes first, depend on the machine: the test
    // waits for the hand-over, however long a loaded machine takes, and checks what holds
    // either way.
    std::vector<float> alphas;
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!boot.isDone() && std::chrono::steady_clock::now() < give_up) {
        harness.step();
        if (!boot.isDone())
            alphas.push_back(pictureAlpha());
    }
    ASSERT_TRUE(boot.isDone());
    EXPECT_THAT(boot.problems(), ElementsAre());
    EXPECT_TRUE(errors.empty()) << errors.front();

    // Every frame reports its progress, the one that hands over included (its picture is gone
    // by then). The fade can only have begun in the frame after a report of nine tenths or more.
    ASSERT_EQ(progress_lines.size(), alphas.size() + 1);
    std::vector<float> progress;
    for (auto const& line : progress_lines)
        progress.push_back(std::strtof(line.c_str(), nullptr));
    // No layout is built before the first report; the content may have come already.
    EXPECT_THAT(progress_lines.front(), AnyOf("0", "0.2"));
    EXPECT_EQ(progress_lines.back(), "1");
    for (size_t i = 0; i < alphas.size(); ++i) {
        bool const reached_before = i > 0 && progress[i - 1] >= 0.9f;
        if (!reached_before) {
            EXPECT_EQ(alphas[i], 1) << "frame " << i << " after progress " << progress_lines[i];
        }
    }
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_LE(progress[i - 1], progress[i]) << "frame " << i;

    // The content and the scene's shared texts came with it.
    EXPECT_FALSE(environment.str_list.Story.empty());
    EXPECT_NE(environment.fade_obj, nullptr);
    EXPECT_GT(StringTable::Instance().mainStoryTitle.GetLocalCount(), 0);

    // The game scene starts in the next frame, with the splash up.
    harness.step();
    EXPECT_EQ(harness.engine().find("Boot"), nullptr);
    ASSERT_NE(GameController::Instance, nullptr);
    EXPECT_EQ(GameController::Instance->str_list, &environment.str_list);
    EXPECT_TRUE(harness.isActive("Loading/Overlay/Splash"));
    EXPECT_EQ(harness.require("Loading/Overlay").need<OpacityGroup>().alpha, 1);
}

}
}
