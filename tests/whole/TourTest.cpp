// The tour: from the real first start, every screen of the game reached through taps alone, in
// Japanese and then in English, each left by its way back, each pictured. The scripts are in
// docs/screenshots/tour/ (see its README); QM_TOUR_SHOTS=DIR writes the pictures there instead
// of into the build folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "PlayedGame.h"
#include "TourHost.h"
#include "core/SceneId.h"
#include "platform/engine/Label.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

fs::path const kScripts = QM_SOURCE_DIR "/docs/screenshots/tour";

fs::path shotFolder()
{
    char const* given = std::getenv("QM_TOUR_SHOTS");
    fs::path const folder = given && *given ? fs::path(given) : fs::path(QM_BUILD_DIR "/tour");
    fs::create_directories(folder);
    return folder;
}

// What the tour's check sees on a screen: a missing picture, and a key or an unfilled pattern
// where a text belongs; nothing of what is hidden.
TEST(Tour, TheCheckSeesAMissingPictureAndAKeyInsteadOfAText)
{
    struct Case {
        char const* text;
        bool picture_shown;
        size_t faults;
    };
    Case const cases[] = {
        {"A picture is missing above", true, 1},
        {"U4_Title", true, 2},
        {"kashi_sub_003", false, 1},
        {"{0} pt", false, 1},
        {"Vol.3 — 第三巻", false, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Harness harness({QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr});
        // The layout of a missing picture, built as the game builds what its layouts name.
        LayoutResult layout = harness.layouts().load("test/MissingPicture");
        ASSERT_TRUE(layout.root);
        harness.engine().root().addChild(std::move(layout.root));
        harness.require("MissingPicture/Nothing").setActive(c.picture_shown);
        harness.require("MissingPicture/Note").need<Label>().setText(c.text);
        harness.step();
        EXPECT_EQ(testing::visibleFaults(harness.engine()).size(), c.faults);
    }
}

// One round of the tour from a start of its own, so that both rounds of the first start find the
// game alike; the returning player's round starts from a record with points and the terms accepted.
struct Round {
    char const* language;
    std::vector<char const*> scripts;
    PreferenceMap record;
};

PreferenceMap const kReturningPlayer{{"init_kbn", "1"}, {"point_free", "2000"}, {"point_buy", "3000"}};

TEST(Tour, EveryScreenIsReachedByTapsAndLeftByItsWayBackInBothLanguages)
{
    std::map<std::string, bool> screens;
    for (Round const& round : {Round{"ja", {"start.script", "tour.script"}, {}},
             Round{"en", {"start.script", "english.script", "tour.script"}, {}},
             Round{"ja", {"returning.script"}, kReturningPlayer}}) {
        SCOPED_TRACE(round.language);
        testing::PlayedGame game(std::string("tour-") + round.language, round.record);
        testing::TourHost host(game, shotFolder());
        host.setPrefix(round.language);
        for (char const* script : round.scripts) {
            // The first start is pictured once, in Japanese.
            host.keepPictures(round.language == std::string("ja") || script != std::string("start.script"));
            std::string const failure = host.play(kScripts / script);
            ASSERT_EQ(failure, "");
        }
        EXPECT_EQ(game.screen(), "U1") << "the tour ends on the home screen";
        for (std::string const& problem : host.problems())
            ADD_FAILURE() << problem;
        for (std::string const& error : game.takeErrors())
            ADD_FAILURE() << "error line: " << error;
        screens.insert(host.screens().begin(), host.screens().end());
    }

    std::set<std::string> reached;
    for (auto const& [screen, left] : screens) {
        std::string const shown = screen.substr(screen.find(' ') + 1);
        reached.insert(shown.substr(0, shown.find('+')));
        // The home screen and the title have nowhere to go back to; a toast goes by itself.
        bool const root = shown == "U1" || shown.starts_with("U20");
        bool const passing = shown.find("+Toast") != std::string::npos;
        EXPECT_TRUE(left || root || passing) << screen << " was pictured but never left by its way back";
    }
    for (SCENE_ID id : kRegisteredScenes)
        EXPECT_TRUE(reached.contains(sceneIdName(id))) << "the tour never reaches " << sceneIdName(id);
}

}
}
