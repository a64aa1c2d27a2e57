#include "app/GameSession.h"

#include "core/GameController.h"
#include "platform/base/Log.h"
#include "platform/headless/Harness.h"

#include "../core/TitleSteps.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qm {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::kTerms;

// The game as the program starts it, headless, on one data folder that outlives each run, so
// that a test can stop the game and start it again as a player would.
class TitleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        std::filesystem::remove_all(folder);
    }
    void TearDown() override
    {
        stop();
        log::removeSink(sink_);
        log::setStderrEnabled(true);
        std::filesystem::remove_all(folder);
    }

    // Starts the program and runs it until the title or the terms over it take taps.
    void start()
    {
        DataFolder data(folder);
        data.ensure();
        harness = std::make_unique<Harness>(
            HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
        game = std::make_unique<GameSession>(data, InstallSettings{});
        game->load(harness->engine(), QM_SOURCE_DIR "/assets/scene.json");
        ASSERT_TRUE(frameUntil([this] { return testing::termsOpen(*harness) || testing::titleOpen(*harness); }))
            << "the title never took taps";
    }
    // Pauses and closes the program as quitting it does.
    void stop()
    {
        if (!game)
            return;
        harness->engine().setPaused(true);
        game->flush();
        game->close();
        game.reset();
        harness.reset();
    }
    template <class Ready>
    bool frameUntil(Ready ready, int limit = 900)
    {
        for (int i = 0; i < limit && !ready(); ++i)
            frame();
        return ready();
    }
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            game->everyFrame();
            harness->step();
        }
    }
    void seconds(double s) { frame(static_cast<int>(s * 60 + 0.5)); }
    std::string label(std::string const& path) { return harness->labelText(path); }
    bool titleGone() { return harness->engine().find("U20") == nullptr; }

    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("title-test-" + std::to_string(::getpid()));
    std::vector<std::string> errors;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<GameSession> game;

private:
    int sink_ = 0;
};

TEST_F(TitleTest, TheFirstStartShowsTheTermsUntilTheyAreAccepted)
{
    std::string const terms(kTerms);
    start();
    ASSERT_TRUE(testing::termsOpen(*harness));
    EXPECT_EQ(label(terms + "/Bg/Name"), "利用規約");
    // Nothing of the title can be reached, and the start button is covered and does nothing while
    // the box is clear.
    EXPECT_THAT(harness->whyNotTappable("U20/Bg/Start"), HasSubstr("covered"));
    EXPECT_TRUE(harness->isActive(terms + "/Bg/StartGame/Ng"));
    harness->tap(terms + "/Bg/StartGame");
    seconds(0.5);
    EXPECT_TRUE(testing::termsOpen(*harness));
    EXPECT_FALSE(titleGone());

    // Both documents open over the terms and close again.
    struct Document {
        char const* button;
        char const* title;
        char const* body;
    };
    for (Document const d : {Document{"Kiyaku", "利用規約", "この利用規約"}, Document{"Policy", "プライバシーポリシー", "本ゲーム"}}) {
        SCOPED_TRACE(d.button);
        harness->tap(terms + "/Bg/" + d.button);
        seconds(0.3);
        EXPECT_EQ(label("PopUpLayer/U7_View/Bg/Image/Text"), d.title);
        EXPECT_THAT(label("PopUpLayer/U7_View/Bg/ListView/Content/Text1"), StartsWith(d.body));
        harness->tap("PopUpLayer/U7_View/Bg/Close");
        seconds(0.3);
        EXPECT_EQ(harness->engine().find("PopUpLayer/U7_View"), nullptr);
    }

    // Leaving without accepting shows them again at the next start.
    stop();
    start();
    ASSERT_TRUE(testing::termsOpen(*harness));

    harness->tap(terms + "/Bg/Toggle");
    EXPECT_TRUE(harness->isActive(terms + "/Bg/Toggle/Check"));
    EXPECT_FALSE(harness->isActive(terms + "/Bg/StartGame/Ng"));
    harness->tap(terms + "/Bg/StartGame");
    ASSERT_TRUE(frameUntil([this] { return titleGone(); }));
    frame();
    EXPECT_TRUE(harness->isActive("U1"));
    EXPECT_EQ(harness->require("PopUpLayer").childCount(), 0u);
    EXPECT_EQ(GameController::Instance->save_data->init_kbn, 1);

    // Accepted once, never asked again: the title alone takes taps after its opening.
    stop();
    start();
    EXPECT_TRUE(testing::titleOpen(*harness));
    EXPECT_EQ(harness->engine().find(kTerms), nullptr);
    harness->tap("U20/Bg/Start");
    harness->tap("U20/Bg/Start");  // during the fade-out: nothing more happens
    ASSERT_TRUE(frameUntil([this] { return titleGone(); }));
    EXPECT_TRUE(harness->isActive("U1"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TitleTest, SwitchingTheLanguageFromTheTitleRefreshesItAtOnceAndTheScreensWhenThePopUpCloses)
{
    start();
    testing::startFromTitle(*harness);
    stop();
    start();
    ASSERT_TRUE(testing::titleOpen(*harness));
    std::string const popup = "PopUpLayer/U7_GengopopUp";
    std::string const homeButton = "U1/Pages/Viewport/Content/Menu/GoMain/Text";
    EXPECT_EQ(label("U20/Bg/Text"), "作家の街クイルミアへようこそ");
    EXPECT_TRUE(harness->isActive("U20/Bg/Title/TitleJp"));

    harness->tap("U20/Bg/Gengo");
    seconds(0.3);
    EXPECT_TRUE(harness->isActive(popup + "/Bg/GengoBg/JP-M"));
    harness->tap(popup + "/Bg/GengoBg");
    EXPECT_EQ(label("U20/Bg/Text"), "Welcome to Quillmere, the city of writers");
    EXPECT_EQ(label("U20/Bg/Start/Text"), "Start");
    EXPECT_TRUE(harness->isActive("U20/Bg/Title/TitleEn"));
    EXPECT_FALSE(harness->isActive("U20/Bg/Title/TitleJp"));
    EXPECT_TRUE(harness->isActive(popup + "/Bg/GengoBg/EN-M"));
    EXPECT_EQ(label(homeButton), "メインストーリー") << "the screens wait for the pop-up to close";

    // Twice more: back to Japanese and to English again, kept at each press.
    for (auto [texts, stored] : {std::pair{"作家の街クイルミアへようこそ", "0"}, std::pair{"Welcome to Quillmere, the city of writers", "1"}}) {
        harness->tap(popup + "/Bg/GengoBg");
        EXPECT_EQ(label("U20/Bg/Text"), texts);
        EXPECT_EQ(GameController::Instance->save_data->getStringKey("gengo"), stored);
    }
    harness->tap(popup + "/Bg/Close");
    seconds(0.3);
    EXPECT_EQ(harness->engine().find(popup), nullptr);
    EXPECT_EQ(label(homeButton), "Main Story");

    stop();
    start();
    EXPECT_EQ(label("U20/Bg/Text"), "Welcome to Quillmere, the city of writers");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
