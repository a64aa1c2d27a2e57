#include "../menus/MenuFixture.h"

#include "home/U7.h"
#include "home/U7_GengopopUp.h"
#include "platform/engine/Button.h"
#include "platform/services/SystemServices.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
using S = SCENE_ID;

constexpr char const* kRoot = "https://quillmere.example/";

// The settings opened from the common menu of the real game scene, the web site's root set and
// the browser recorded.
class SettingsTest : public testing::MenuFixture {
protected:
    RecordingSystemServices system;
    std::string site_root = kRoot;

    void beforeStart() override
    {
        environment.system = &system;
        environment.site_root = site_root;
    }
    // The settings over the screens, as the common menu's button opens them, once they take taps.
    void openSettings()
    {
        harness.tap(header().showKyotu().path() + "/Bg/Setting");  // during the menu's fade-in: nothing
        EXPECT_FALSE(shown(S::U7));
        seconds(0.25);
        harness.tap("PopUpLayer/Kyotu/Bg/Setting");
        ASSERT_TRUE(shown(S::U7));
        EXPECT_FALSE(settings().flg);
        seconds(0.3);
        ASSERT_TRUE(settings().flg);
    }
    U7& settings() { return panel(S::U7).need<U7>(); }
    std::string label(std::string const& path) { return harness.labelText(path); }
};

TEST_F(SettingsTest, EachEntryOpensItsPopUpAndEveryOneGoesBack)
{
    openSettings();
    Object& layer = harness.require("PopUpLayer");
    struct Entry {
        char const* button;
        char const* opened;
        char const* close;
    };
    for (Entry const e : {Entry{"Menu/Gengo", "PopUpLayer/U7_GengopopUp", "PopUpLayer/U7_GengopopUp/Bg/Close"},
             Entry{"Menu/Kiyaku", "PopUpLayer/U7_View", "PopUpLayer/U7_View/Bg/Close"},
             Entry{"Menu/Policy", "PopUpLayer/U7_View", "PopUpLayer/U7_View/Bg/Close"},
             Entry{"Menu/SpecialLaw", "U7/Body/SpecialLaw", "U7/Body/SpecialLaw/Bg/Close"},
             Entry{"Menu/Credits", "U7/Body/Credits", "U7/Body/Credits/Bg/Close"}}) {
        SCOPED_TRACE(e.button);
        harness.tap(std::string("U7/Body/") + e.button);
        seconds(0.3);
        EXPECT_TRUE(harness.isActive(e.opened));
        EXPECT_LE(layer.childCount(), 1u) << "one pop-up and nothing else";
        harness.tap(e.close);
        seconds(0.3);
        EXPECT_FALSE(harness.engine().find(e.opened) && harness.isActive(e.opened));
    }
    harness.tap("U7/Body/SceneTitle/Back");
    harness.tap("U7/Body/SceneTitle/Back");  // during the fade-out: nothing more
    seconds(0.3);
    EXPECT_FALSE(shown(S::U7));
    EXPECT_EQ(game->getNowSceneID(), S::U1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SettingsTest, TheViewerShowsTheDocumentsRowAndNothingForANumberWithoutOne)
{
    openSettings();
    struct Case {
        int no;
        char const* title;
        bool body;
    };
    for (Case const c : {Case{1, "利用規約", true}, Case{3, "ライセンス表記", true}, Case{7, "SIL Open Font License 1.1", true},
             Case{42, "", false}}) {
        SCOPED_TRACE(c.no);
        settings().view(c.no);
        seconds(0.3);
        EXPECT_EQ(label("PopUpLayer/U7_View/Bg/Image/Text"), c.title);
        EXPECT_EQ(!label("PopUpLayer/U7_View/Bg/ListView/Content/Text1").empty(), c.body);
        harness.tap("PopUpLayer/U7_View/Bg/Close");
        seconds(0.3);
    }
    // The licences are reached from the credits.
    harness.tap("U7/Body/Menu/Credits");
    harness.tap("U7/Body/Credits/Bg/Lgpl");
    seconds(0.3);
    EXPECT_EQ(label("PopUpLayer/U7_View/Bg/Image/Text"), "GNU LGPL 2.1 or later");
}

TEST_F(SettingsTest, TheWebLinksOpenThePagesOfTheDisplayLanguageBelowTheSiteRoot)
{
    openSettings();
    struct Case {
        int gengo;
        char const* button;
        char const* page;
    };
    Case const cases[] = {{0, "About", "about/"}, {0, "Top", ""}, {0, "Contact", "contact/"},
        {1, "About", "en/about/"}, {1, "Top", "en/"}, {1, "Contact", "en/contact/"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.gengo));
        game->save_data->gengo = c.gengo;
        system.opened_urls.clear();
        harness.tap(std::string("U7/Body/Links/") + c.button);
        EXPECT_THAT(system.opened_urls, ElementsAre(std::string(kRoot) + c.page));
    }
    EXPECT_EQ(webPageUrl("https://quillmere.example", 9, 0), "https://quillmere.example/contact/");
    EXPECT_EQ(webPageUrl("https://quillmere.example/", 5, 0), "");
}

class NoSiteTest : public SettingsTest {
    void beforeStart() override
    {
        site_root.clear();
        SettingsTest::beforeStart();
    }
};

TEST_F(NoSiteTest, WithoutASiteRootTheLinksAreNotShown)
{
    openSettings();
    EXPECT_FALSE(harness.isActive("U7/Body/Links"));
    EXPECT_TRUE(system.opened_urls.empty());
}

TEST_F(SettingsTest, SwitchingTheReadingModeKeepsItAndRefreshesNoText)
{
    openSettings();
    harness.tap("U7/Body/Menu/Gengo");
    seconds(0.3);
    std::string const popup = "PopUpLayer/U7_GengopopUp";
    EXPECT_TRUE(harness.isActive(popup + "/Bg/Novel/Illust"));
    // A language changed behind the screens' back shows whether anything asked them to refresh.
    game->save_data->gengo = 1;
    harness.tap(popup + "/Bg/Novel");
    EXPECT_EQ(game->save_data->scenario_type, 1);
    EXPECT_EQ(preferences.get("scenario"), "1");
    EXPECT_TRUE(harness.isActive(popup + "/Bg/Novel/TextOnly"));
    EXPECT_FALSE(harness.isActive(popup + "/Bg/Novel/Illust"));
    harness.tap(popup + "/Bg/Close");
    seconds(0.3);
    EXPECT_EQ(label("U7/Body/Menu/Gengo/Text"), "言語・ストーリーの読み方");
}

TEST_F(SettingsTest, TheReadingInstanceOpensAboveTheNovelLayerAndItsPopUpsThere)
{
    Object& layer = harness.require("NovelLayer");
    // What the novel player adds to the layer after the scene is built.
    layer.addChild(Object::create("NovelPlayer"));
    header().showU7FromReading();
    seconds(0.3);
    Object& reading = harness.require("NovelLayer/U7");
    EXPECT_EQ(reading.siblingIndex(), layer.childCount() - 1);
    EXPECT_FALSE(shown(S::U7));
    harness.tap("NovelLayer/U7/Body/Menu/Gengo");
    seconds(0.3);
    EXPECT_TRUE(harness.isActive("NovelLayer/U7_GengopopUp"));
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
    harness.tap("NovelLayer/U7_GengopopUp/Bg/Close");
    seconds(0.3);
    harness.tap("NovelLayer/U7/Body/SceneTitle/Back");
    seconds(0.3);
    EXPECT_FALSE(reading.activeSelf());
}

}
}
