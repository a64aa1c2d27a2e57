// Writes the pictures of a first start into a folder, through the headless harness and the
// real game scene: the splash, the terms of use, the home screen with the tutorial balloon, the
// next pair after a flick and the common menu open over the home screen (which has no header
// button for it, so it is opened the way the header's button does); then the settings with the
// language pop-up and the data-transfer screen, the home screen's news card and the news screen;
// then, started again, the title with its transfer panel. The terms, the title, the
// transfer panel, the settings and the news are also taken in English.
//
//     home_first_start_series docs/screenshots

#include "core/GameController.h"
#include "core/GameScene.h"
#include "core/TopMenu.h"
#include "home/U1.h"
#include "platform/db/EmbeddedDatabase.h"
#include "platform/headless/Harness.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "shop/ShopScreens.h"
#include "room/RoomScreens.h"
#include "story/StoryScreens.h"

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

namespace qm {
namespace {

// One run of the game over stores that outlive it, as a player starting the game again.
class Session {
public:
    Session(PreferenceStore& preferences, ProtectedStore& secrets, EmbeddedDatabase& database,
        std::filesystem::path folder, bool& ok)
        : environment_{preferences, secrets, SavePlatform{"Other", [] { return std::string("series"); }, {}}}
        , folder_(std::move(folder))
        , ok_(ok)
    {
        environment_.database = &database;
        environment_.site_root = "https://quillmere.example/";
        registerCoreBehaviours(harness.behaviours(), environment_);
        registerHomeScreen(harness.behaviours(), environment_);
        registerStoryScreens(harness.behaviours());
        registerShopScreens(harness.behaviours());
        registerRoomScreens(harness.behaviours());
        for (auto const& problem : loadGameScene(harness.engine(), QM_SOURCE_DIR "/assets/scene.json", environment_))
            std::cerr << problem << "\n";
    }

    void shot(std::string const& name)
    {
        std::string error;
        TexturePtr picture = harness.engine().captureScreen();
        if (!picture || !writePngFile(*picture, folder_ / name, &error)) {
            std::cerr << name << ": " << (picture ? error : "no capture") << "\n";
            ok_ = false;
        }
    }
    void tap(std::string const& path, double then = 0.4)
    {
        harness.tap(path);
        harness.advance(then);
    }
    void openMenu()
    {
        GameController::Instance->top_menu->need<TopMenu>().showKyotu();
        harness.advance(0.4);
    }
    // The home screen's news card, then the news screen, and back home.
    void showNews(std::string const& language)
    {
        harness.flick("U1/Pages", {-400, 0});
        harness.advance(1);
        shot("12-home-news" + language + ".png");
        harness.flick("U1/Pages", {400, 0});
        harness.advance(1);
        tap("U1/Pages/Viewport/Content/Menu/GoNews", 0.6);
        shot("13-news" + language + ".png");
        tap("TopMenu/SceneTitle/Back", 0.6);
    }
    void switchLanguage()
    {
        tap("PopUpLayer/U7_GengopopUp/Bg/GengoBg", 0.1);
        tap("PopUpLayer/U7_GengopopUp/Bg/Close");
    }

    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};

private:
    GameEnvironment environment_;
    std::filesystem::path folder_;
    bool& ok_;
};

int run(std::filesystem::path const& folder)
{
    MemoryPreferenceStore preferences;
    MemoryProtectedStore secrets;
    EmbeddedDatabase database{std::nullopt, QM_SOURCE_DIR "/assets/online/seed.json"};
    std::filesystem::create_directories(folder);
    bool ok = true;
    std::string const terms = "PopUpLayer/KiyakuPopUp/Bg/";
    std::string const transfer = "PopUpLayer/U7_Hikitugi_Setting/";
    {
        Session first(preferences, secrets, database, folder, ok);
        Harness& harness = first.harness;
        harness.step(20);
        first.shot("01-splash.png");
        harness.advance(2.5);
        first.shot("06-terms.png");
        first.tap(terms + "Toggle", 0);
        first.tap(terms + "StartGame", 0.5);
        first.shot("02-home-balloon.png");
        Vec2 const pages = harness.engine().pointer().tapPoint(harness.require("U1/Pages"));
        harness.send(WheelEvent{pages, {0, -1}});
        harness.advance(0.5);
        first.shot("14-second-page.png");
        harness.send(WheelEvent{pages, {0, 1}});
        harness.advance(0.5);
        for (PointerEvent::Kind kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up}) {
            float const x = kind == PointerEvent::Kind::Down ? 525.f : kind == PointerEvent::Kind::Move ? 375.f : 225.f;
            harness.pointer(kind, {x, 800});
            harness.step();
        }
        harness.advance(0.15);
        first.shot("03-flick-sliding.png");
        harness.advance(0.5);
        first.shot("04-next-pair.png");
        first.openMenu();
        first.shot("05-common-menu.png");
        first.tap("PopUpLayer/Kyotu/Bg/Setting");
        first.shot("09-settings.png");
        first.tap("U7/Body/Menu/Gengo");
        first.shot("10-language.png");
        first.tap("PopUpLayer/U7_GengopopUp/Bg/Close");
        first.tap("U7/Body/Menu/Setting");
        first.shot("11-transfer-setting.png");
        first.tap(transfer + "Bg/SceneTitle/Back");
        first.tap("U7/Body/SceneTitle/Back");
        first.showNews("");
        first.openMenu();
        first.tap("PopUpLayer/Kyotu/Bg/Setting");
        first.tap("U7/Body/Menu/Gengo");
        first.switchLanguage();
        first.shot("09-settings-en.png");
        first.tap("U7/Body/Menu/Setting");
        first.shot("11-transfer-setting-en.png");
        first.tap(transfer + "Bg/SceneTitle/Back");
        first.tap("U7/Body/SceneTitle/Back");
        first.showNews("-en");
        first.openMenu();
        first.tap("PopUpLayer/Kyotu/Bg/Setting");
        first.tap("U7/Body/Menu/Gengo");
        first.switchLanguage();
        first.tap("U7/Body/SceneTitle/Back");
    }
    for (char const* language : {"", "-en"}) {
        Session again(preferences, secrets, database, folder, ok);
        again.harness.advance(2.5);
        again.shot(std::string("07-title") + language + ".png");
        again.tap("U20/Bg/Hikitugi");
        again.tap("U20/Hikitugi/Hikitugi", 0.1);
        again.shot(std::string("08-transfer-panel") + language + ".png");
        again.tap("U20/Hikitugi/SceneTitle/Back");
        again.tap("U20/Bg/Gengo");
        again.switchLanguage();
    }
    // A returning player with both autosaves, in each language.
    for (char const* language : {"", "-en"}) {
        preferences.set("gengo", *language ? "1" : "0");
        preferences.set("adv_auto", "1");
        preferences.set("adv_auto_sub", "1");
        Session home(preferences, secrets, database, folder, ok);
        home.harness.advance(2.5);
        home.tap("U20/Bg/Start", 1);
        home.shot(std::string("15-home-autosaves") + language + ".png");
    }
    // The terms of a first start in English.
    preferences.deleteAll();
    preferences.set("gengo", "1");
    Session english(preferences, secrets, database, folder, ok);
    english.harness.advance(2.5);
    english.shot("06-terms-en.png");
    return ok ? 0 : 1;
}

}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: home_first_start_series FOLDER\n";
        return 2;
    }
    return qm::run(argv[1]);
}
