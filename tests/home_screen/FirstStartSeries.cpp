// Writes the pictures of a first start into a folder, through the headless harness and the
// real game scene: the splash, the home screen with the tutorial balloon, the next pair after
// a flick, and the common menu open over the home screen (which has no header button for it,
// so it is opened the way the header's button does).
//
//     home_first_start_series docs/screenshots

#include "core/GameController.h"
#include "core/GameScene.h"
#include "core/TopMenu.h"
#include "home/U1.h"
#include "platform/headless/Harness.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace qm {
namespace {

int run(std::filesystem::path const& folder)
{
    MemoryPreferenceStore preferences;
    MemoryProtectedStore secrets;
    GameEnvironment environment{preferences, secrets, SavePlatform{"Other", [] { return std::string("series"); }, {}}};
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    registerCoreBehaviours(harness.behaviours(), environment);
    registerHomeScreen(harness.behaviours(), environment);
    for (auto const& problem : loadGameScene(harness.engine(), QM_SOURCE_DIR "/assets/scene.json", environment))
        std::cerr << problem << "\n";

    std::filesystem::create_directories(folder);
    bool ok = true;
    auto shot = [&](char const* name) {
        std::string error;
        TexturePtr picture = harness.engine().captureScreen();
        if (!picture || !writePngFile(*picture, folder / name, &error)) {
            std::cerr << name << ": " << (picture ? error : "no capture") << "\n";
            ok = false;
        }
    };
    harness.step(20);
    shot("01-splash.png");
    harness.advance(2.5);
    shot("02-home-balloon.png");
    for (PointerEvent::Kind kind : {PointerEvent::Kind::Down, PointerEvent::Kind::Move, PointerEvent::Kind::Up}) {
        float const x = kind == PointerEvent::Kind::Down ? 525.f : kind == PointerEvent::Kind::Move ? 375.f : 225.f;
        harness.pointer(kind, {x, 800});
        harness.step();
    }
    harness.advance(0.15);
    shot("03-flick-sliding.png");
    harness.advance(0.5);
    shot("04-next-pair.png");
    GameController::Instance->top_menu->need<TopMenu>().showKyotu();
    harness.advance(0.4);
    shot("05-common-menu.png");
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
