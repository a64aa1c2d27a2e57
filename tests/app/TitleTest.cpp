#include "app/GameSession.h"

#include "core/GameController.h"
#include "platform/engine/InputField.h"
#include "platform/headless/Harness.h"
#include "platform/services/SystemServices.h"

#include "../core/TitleSteps.h"
#include "../services/LogCapture.h"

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
    void SetUp() override { std::filesystem::remove_all(root); }
    void TearDown() override
    {
        stop();
        std::filesystem::remove_all(root);
    }

    // Starts the program and runs it until the title or the terms over it take taps; `locale`
    // is what the system says its language is ("" for a session that asks no system).
    void start(std::string const& locale = "")
    {
        system.locale_name = locale;
        DataFolder data(folder);
        data.ensure();
        harness = std::make_unique<Harness>(
            HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
        game = std::make_unique<GameSession>(data, InstallSettings{}, locale.empty() ? nullptr : &system);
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
    bool frameUntil(Ready ready)
    {
        return testing::frameUntilReady(ready, [this] { frame(); });
    }
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            game->everyFrame();
            harness->step();
        }
    }
    void seconds(double s) { frame(static_cast<int>(s * 60 + 0.5)); }
    void awaitOnline(OnlineRequestState const& state) { testing::awaitOnline(state, [this] { frame(); }); }
    void type(std::string const& path, std::string const& text)
    {
        harness->require(path).need<InputField>().setText({});
        harness->type(path, text);
    }
    std::string label(std::string const& path) { return harness->labelText(path); }
    bool titleGone() { return harness->engine().find("U20") == nullptr; }

    std::filesystem::path const root = std::filesystem::temp_directory_path() / ("title-test-" + std::to_string(::getpid()));
    std::filesystem::path folder = root / "A";
    test::LogCapture logs;
    RecordingSystemServices system;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<GameSession> game;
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

    // The back key does not take the terms away: they wait for their answer.
    harness->key(Key::Escape);
    seconds(0.5);
    EXPECT_TRUE(testing::termsOpen(*harness));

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
    EXPECT_THAT(logs.errors(), ::testing::IsEmpty());
}

// A first start speaks the system's language, and the terms offer the other one before they are
// accepted; once chosen, the language is the record's and the system no longer decides it.
TEST_F(TitleTest, TheFirstStartSpeaksTheSystemsLanguageAndTheTermsSwitchIt)
{
    std::string const terms(kTerms);
    struct Case {
        char const* locale;
        char const* name;
        char const* other;
    };
    for (Case const c : {Case{"en_US.UTF-8", "Terms of Use", "利用規約"}, Case{"C", "Terms of Use", "利用規約"},
             Case{"ja_JP.UTF-8", "利用規約", "Terms of Use"}}) {
        SCOPED_TRACE(c.locale);
        std::filesystem::remove_all(folder);
        start(c.locale);
        ASSERT_TRUE(testing::termsOpen(*harness));
        EXPECT_EQ(label(terms + "/Bg/Name"), c.name);
        EXPECT_EQ(label(terms + "/Bg/Gengo/Text"), std::string(c.name) == "利用規約" ? "English" : "日本語");
        harness->tap(terms + "/Bg/Gengo");
        EXPECT_EQ(label(terms + "/Bg/Name"), c.other);
        bool const english = std::string(c.other) == "Terms of Use";
        EXPECT_EQ(harness->isActive("U20/Bg/Title/TitleEn"), english) << "the title beneath follows at once";
        EXPECT_EQ(GameController::Instance->save_data->getStringKey("gengo"), english ? "1" : "0");
        stop();
        start(c.locale);
        EXPECT_EQ(label(terms + "/Bg/Name"), c.other) << "the choice outlives the run";
        stop();
    }
    EXPECT_THAT(logs.errors(), ::testing::IsEmpty());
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
    EXPECT_THAT(logs.errors(), ::testing::IsEmpty());
}

// One player on two devices (two data folders sharing one online database): registered on the
// first, downloaded on the second through the title's transfer panel.
TEST_F(TitleTest, ARecordRegisteredOnOneDeviceIsTransferredToAnotherWithTheRightCredentials)
{
    start();
    testing::startFromTitle(*harness);
    // The settings from the common menu of the news screen (the home screen's header has no menu
    // button).
    harness->tap("U1/Pages/Viewport/Content/Menu/GoNews");
    seconds(0.6);
    harness->tap("TopMenu/SceneTitle/Info");
    seconds(0.3);
    harness->tap("PopUpLayer/Kyotu/Bg/Setting");
    seconds(0.3);
    harness->tap("U7/Body/Menu/Setting");
    seconds(0.3);
    std::string const form = "PopUpLayer/U7_Hikitugi_Setting/Bg/Form/Content/";
    harness->drag("PopUpLayer/U7_Hikitugi_Setting/Bg/Form", {0, 900});
    seconds(2);
    type(form + "Mail/Input", "yuzu@example.jp");
    type(form + "Pass/Input", "Quill");
    type(form + "Confirm/Input", "Quill");
    harness->tap(form + "Register");
    awaitOnline(GameController::saveResult);
    ASSERT_EQ(label("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"), "メールアドレス・パスワードを設定しました");
    std::string const id = GameController::Instance->save_data->user_id;
    // And back the way the player came: the pop-up, the screen, the settings, the news.
    for (char const* back : {"PopUpLayer/U7_Hikitugi_popUp/Bg/Close", "PopUpLayer/U7_Hikitugi_Setting/Bg/SceneTitle/Back",
             "U7/Body/SceneTitle/Back", "TopMenu/SceneTitle/Back"}) {
        harness->tap(back);
        seconds(0.6);
    }
    EXPECT_EQ(GameController::Instance->getNowSceneID(), SCENE_ID::U1);
    EXPECT_EQ(harness->require("PopUpLayer").childCount(), 0u);
    stop();

    folder = root / "B";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(root / "A" / "online.db", folder / "online.db");
    start();
    testing::startFromTitle(*harness);  // a first start on this device: the terms first
    stop();
    start();
    ASSERT_TRUE(testing::titleOpen(*harness));
    std::string const mine = GameController::Instance->save_data->user_id;
    ASSERT_NE(mine, id);
    // The back key closes the caution, then the panel; the title stays.
    harness->tap("U20/Bg/Hikitugi");
    seconds(0.3);
    harness->tap("U20/Hikitugi/Info");
    EXPECT_TRUE(harness->isActive("U20/Hikitugi/Caution"));
    for (int press = 0; press < 3; ++press) {
        harness->key(Key::Escape);
        seconds(0.3);
    }
    EXPECT_FALSE(harness->isActive("U20/Hikitugi"));
    EXPECT_TRUE(testing::titleOpen(*harness));
    harness->tap("U20/Bg/Hikitugi");
    seconds(0.3);

    // Every empty or malformed field is reported at once, and typing clears its own warning.
    harness->tap("U20/Hikitugi/Hikitugi");
    EXPECT_EQ(label("U20/Hikitugi/Input/0/Warning"), "引継ぎIDを入力してください。");
    EXPECT_EQ(label("U20/Hikitugi/Input/1/Warning"), "メールアドレスを正しい形式で入力してください");
    EXPECT_EQ(label("U20/Hikitugi/Input/2/Warning"), "パスワードを入力してください。");
    type("U20/Hikitugi/Input/0/Field", id);
    EXPECT_EQ(label("U20/Hikitugi/Input/0/Warning"), "");
    EXPECT_EQ(label("U20/Hikitugi/Input/1/Warning"), "メールアドレスを正しい形式で入力してください");

    struct Attempt {
        char const* mail;
        char const* pass;
        char const* message;
    };
    for (Attempt const a : {Attempt{"yuzu@example.jp", "quill", "引継ぎデータが見つかりませんでした。\n入力内容をご確認の上、再度入力してください。"},
             Attempt{"Yuzu@example.jp", "Quill", "引継ぎデータが見つかりませんでした。\n入力内容をご確認の上、再度入力してください。"}}) {
        SCOPED_TRACE(std::string(a.mail) + " " + a.pass);
        type("U20/Hikitugi/Input/1/Field", a.mail);
        type("U20/Hikitugi/Input/2/Field", a.pass);
        harness->tap("U20/Hikitugi/Hikitugi");
        awaitOnline(GameController::loadResult);
        EXPECT_EQ(label("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"), a.message);
        EXPECT_EQ(GameController::Instance->save_data->user_id, mine) << "nothing local changed";
        harness->tap("PopUpLayer/U7_Hikitugi_popUp/Bg/Close");
        seconds(0.3);
    }

    GameController::Instance->save_data->point_free = 300;
    type("U20/Hikitugi/Input/1/Field", " yuzu@example.jp ");
    type("U20/Hikitugi/Input/2/Field", "Quill");
    harness->tap("U20/Hikitugi/Hikitugi");
    awaitOnline(GameController::loadResult);
    EXPECT_EQ(label("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"), "データの引継ぎが完了しました。");
    ASSERT_TRUE(frameUntil([this] { return titleGone(); }));
    SaveData const& record = *GameController::Instance->save_data;
    EXPECT_EQ(record.user_id, id);
    EXPECT_EQ(record.mail, "yuzu@example.jp");
    EXPECT_EQ(record.point_free, 0);
    EXPECT_TRUE(harness->isActive("U1"));
    harness->tap("PopUpLayer/U7_Hikitugi_popUp/Bg/Close");
    seconds(0.3);
    EXPECT_EQ(harness->require("PopUpLayer").childCount(), 0u);
    EXPECT_THAT(logs.errors(), ::testing::IsEmpty());
}

}
}
