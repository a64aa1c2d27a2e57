/*
 * Drives the settings and the pop-ups they open with simulated taps, typing and key presses, and
 * checks labels, visible objects, stored preferences and what reached the recording system. The
 * base fixture puts that system and a site root into the environment before the game starts;
 * derived fixtures start without a root or go on to the data-transfer screen. The tests open what
 * they need through a helper or the header, then follow an input with a wait, because taps during
 * a fade are ignored. Registering and saving share one online request state, whose ticket tells
 * whether a request was begun.
 */
#include "../menus/MenuFixture.h"

#include "home/U7.h"
#include "core/OnlineRequestState.h"
#include "home/U7_GengopopUp.h"
#include "home/U7_Hikitugi_Setting.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Button.h"
#include "platform/services/SystemServices.h"

#include <gmock/gmock.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
using S = SCENE_ID;

// Ends in a slash, so an expected address is this root with the page's path put straight after it.
constexpr char const* kRoot = "https://quillmere.example/";

// The settings opened from the common menu of the real game scene, the web site's root set and
// the browser recorded.
class SettingsTest : public testing::MenuFixture {
protected:
    // The environment keeps a pointer to this object, so it is a member that lasts for the whole
    // test; the tests read the opened addresses and the clipboard from it.
    RecordingSystemServices system;
    // A member, so that a derived fixture can change it. The change has to come before the
    // beforeStart() below runs, which hands the value to the environment.
    std::string site_root = kRoot;

    void beforeStart() override
    {
        environment.system = &system;
        environment.site_root = site_root;
    }
    // The settings over the screens, as the common menu's button opens them, once they take taps.
    void openSettings()
    {
        // The menu is shown and tapped in one expression with no wait between, which puts the tap
        // at the start of the fade.
        harness.tap(header().showKyotu().path() + "/Bg/Setting");  // during the menu's fade-in: nothing
        EXPECT_FALSE(shown(S::U7));
        seconds(0.25);
        harness.tap("PopUpLayer/Kyotu/Bg/Setting");
        // An ASSERT macro returns from the function it stands in, so this helper has to return
        // void, and a failure here leaves the helper but not the test that called it.
        ASSERT_TRUE(shown(S::U7));
        // The settings are visible at once but take taps only when flg is set, which is false on
        // opening and true 0.3 seconds later.
        EXPECT_FALSE(settings().flg);
        seconds(0.3);
        ASSERT_TRUE(settings().flg);
    }
    U7& settings() { return panel(S::U7).need<U7>(); }
    std::string label(std::string const& path) { return harness.labelText(path); }
    template <class T>
    T& at(std::string const& path)
    {
        return harness.require(path).need<T>();
    }
};

TEST_F(SettingsTest, EachEntryOpensItsPopUpAndEveryOneGoesBack)
{
    openSettings();
    Object& layer = harness.require("PopUpLayer");
    // The button's path is relative to U7/Body, while the other two are full paths from the top.
    struct Entry {
        char const* button;
        char const* opened;
        char const* close;
    };
    // Two kinds of entry: the first three put a pop-up under PopUpLayer, with Kiyaku and Policy
    // sharing one viewer, and the last two show a panel inside the settings' own body.
    for (Entry const e : {Entry{"Menu/Gengo", "PopUpLayer/U7_GengopopUp", "PopUpLayer/U7_GengopopUp/Bg/Close"},
             Entry{"Menu/Kiyaku", "PopUpLayer/U7_View", "PopUpLayer/U7_View/Bg/Close"},
             Entry{"Menu/Policy", "PopUpLayer/U7_View", "PopUpLayer/U7_View/Bg/Close"},
             Entry{"Menu/SpecialLaw", "U7/Body/SpecialLaw", "U7/Body/SpecialLaw/Bg/Close"},
             Entry{"Menu/Credits", "U7/Body/Credits", "U7/Body/Credits/Bg/Close"}}) {
        SCOPED_TRACE(e.button);
        harness.tap(std::string("U7/Body/") + e.button);
        seconds(0.3);
        EXPECT_TRUE(harness.isActive(e.opened));
        // An upper bound and not an exact count, because SpecialLaw and Credits open outside this
        // layer. A pop-up left over from an earlier entry would push the count past one.
        EXPECT_LE(layer.childCount(), 1u) << "one pop-up and nothing else";
        harness.tap(e.close);
        seconds(0.3);
        // Closing may remove the object or only hide it. find() goes first so that isActive() is
        // asked only about a path that exists.
        EXPECT_FALSE(harness.engine().find(e.opened) && harness.isActive(e.opened));
    }
    harness.tap("U7/Body/SceneTitle/Back");
    harness.tap("U7/Body/SceneTitle/Back");  // during the fade-out: nothing more
    seconds(0.3);
    EXPECT_FALSE(shown(S::U7));
    EXPECT_EQ(game->getNowSceneID(), S::U1);
    // The streamed part of an assertion is evaluated only when it fails, so front() is not called
    // on an empty list.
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
        // Calls the viewer directly, so that a number such as 42, which has no document, can be
        // tried as well. It still opens, with an empty title and text, and has to close like the
        // others.
        settings().view(c.no);
        seconds(0.3);
        EXPECT_EQ(label("PopUpLayer/U7_View/Bg/Image/Text"), c.title);
        // Compares only whether there is text, so a document's wording can change without touching
        // this test.
        EXPECT_EQ(!label("PopUpLayer/U7_View/Bg/ListView/Content/Text1").empty(), c.body);
        harness.tap("PopUpLayer/U7_View/Bg/Close");
        seconds(0.3);
    }
    // The licences are reached from the credits.
    harness.tap("U7/Body/Menu/Credits");
    // The credits stay open underneath while the viewer comes up over them in PopUpLayer.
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
    // Language 0 has its pages directly below the root and language 1 below "en/". Contact in
    // language 1 is therefore the root followed by "en/contact/", and Top is the bare root or
    // "en/".
    Case const cases[] = {{0, "About", "about/"}, {0, "Top", ""}, {0, "Contact", "contact/"},
        {1, "About", "en/about/"}, {1, "Top", "en/"}, {1, "Contact", "en/contact/"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.gengo));
        // Changed after the screen was built and without a refresh, so the expected page comes out
        // only if the link looks up the language at the moment of the tap.
        game->save_data->gengo = c.gengo;
        // Emptied for each row, so that the single expected element also proves that one tap opens
        // one page.
        system.opened_urls.clear();
        harness.tap(std::string("U7/Body/Links/") + c.button);
        EXPECT_THAT(system.opened_urls, ElementsAre(std::string(kRoot) + c.page));
    }
    // A root without its closing slash gets one. The second argument picks the page: 9 gives the
    // contact page, while 5 has none and gives an empty string.
    EXPECT_EQ(webPageUrl("https://quillmere.example", 9, 0), "https://quillmere.example/contact/");
    EXPECT_EQ(webPageUrl("https://quillmere.example/", 5, 0), "");
}

// Starts the game with no site root. The root is cleared before the base's beforeStart() is
// called, because that call passes it on.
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
    // The whole group is hidden, not the single buttons.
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
    // The choice is stored as text at the tap itself, before the pop-up is closed.
    EXPECT_EQ(preferences.get("scenario"), "1");
    EXPECT_TRUE(harness.isActive(popup + "/Bg/Novel/TextOnly"));
    EXPECT_FALSE(harness.isActive(popup + "/Bg/Novel/Illust"));
    harness.tap(popup + "/Bg/Close");
    seconds(0.3);
    // Still the Japanese label although the language is now 1: neither the switch nor closing the
    // pop-up refreshed the texts.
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
    // NovelPlayer was added last, so the settings have the highest index only if opening them puts
    // them there. Later siblings are drawn over earlier ones.
    EXPECT_EQ(reading.siblingIndex(), layer.childCount() - 1);
    // The instance over the screens is a separate one and stays closed.
    EXPECT_FALSE(shown(S::U7));
    harness.tap("NovelLayer/U7/Body/Menu/Gengo");
    seconds(0.3);
    EXPECT_TRUE(harness.isActive("NovelLayer/U7_GengopopUp"));
    // A pop-up goes to the layer of the instance that opened it; in PopUpLayer it would not be
    // above the novel.
    EXPECT_EQ(harness.require("PopUpLayer").childCount(), 0u);
    harness.tap("NovelLayer/U7_GengopopUp/Bg/Close");
    seconds(0.3);
    harness.tap("NovelLayer/U7/Body/SceneTitle/Back");
    seconds(0.3);
    // Relies on closing to hide this instance and not remove it, since the reference was taken
    // while it was open.
    EXPECT_FALSE(reading.activeSelf());
}

}
}

namespace qm {
namespace {

// The data-transfer screen opened from the settings, over the embedded online database.
class TransferSettingTest : public SettingsTest {
protected:
    static constexpr char const* kScreen = "PopUpLayer/U7_Hikitugi_Setting";

    // Leaves the form scrolled to its lower end, where the register and save buttons are. A test
    // that needs the upper part has to drag back first.
    void openTransfer()
    {
        openSettings();
        harness.tap("U7/Body/Menu/Setting");
        seconds(0.3);
        ASSERT_TRUE(at<U7_Hikitugi_Setting>(kScreen).flg);
        // Down to the buttons under the form.
        harness.drag(std::string(kScreen) + "/Bg/Form", {0, 900});
        seconds(2);
    }
    std::string form(std::string const& path) { return std::string(kScreen) + "/Bg/Form/Content/" + path; }
    // Types the three fields, presses the register button and waits for what comes of it.
    void registerWith(std::string const& mail, std::string const& pass, std::string const& confirm)
    {
        for (auto [name, text] : {std::pair{"Mail", mail}, std::pair{"Pass", pass}, std::pair{"Confirm", confirm}}) {
            // Emptied first, so that text left from an earlier call does not mix with what is
            // typed. An empty argument then simply leaves the field empty.
            at<InputField>(form(std::string(name) + "/Input")).setText({});
            if (!text.empty())
                harness.type(form(std::string(name) + "/Input"), text);
        }
        // A new ticket means that pressing the button began a request, which is then awaited. A
        // refused form leaves the ticket as it was, so there is no request to wait for and a short
        // pause is enough.
        OnlineRequestState::Ticket const before = GameController::saveResult.ticket();
        harness.tap(form("Register"));
        if (GameController::saveResult.ticket() != before)
            testing::awaitOnline(harness, GameController::saveResult);
        else
            seconds(0.3);
    }
    std::string error(char const* name) { return label(form(std::string(name) + "/Error")); }
    std::string result() { return label("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"); }
    void closeResult()
    {
        harness.tap("PopUpLayer/U7_Hikitugi_popUp/Bg/Close");
        seconds(0.3);
    }
};

TEST_F(TransferSettingTest, TheRegistrationFormReportsEachRuleAndRegistersOnlyWhenAllHold)
{
    openTransfer();
    EXPECT_EQ(label(form("Status")), "現在、未登録です。");
    EXPECT_EQ(label(form("Id/Value")), game->save_data->user_id);
    EXPECT_FALSE(at<Button>(form("Save")).interactable);

    constexpr char const* kMail = "メールアドレスを正しい形式で入力してください";
    constexpr char const* kConfirm = "パスワードと確認用を合致させてください";
    constexpr char const* kLength = "パスワードは4～8文字で入力してください";
    // The last three members are the messages expected at each field, where an empty string means
    // no error.
    struct Case {
        char const* mail;
        char const* pass;
        char const* confirm;
        char const* mail_error;
        char const* confirm_error;
        char const* length_error;
    };
    // The rules are checked independently, so one form can show several messages. "abc" with "abd"
    // differs and has three characters, which gives two errors, while "abcd" with "abce" only
    // fails to match. Three empty fields give no mismatch, as two empty passwords are equal.
    Case const refused[] = {
        {"yuzu@example.jp", "abc", "abd", "", kConfirm, kLength},
        {"yuzu.example.jp", "abcd", "abcd", kMail, "", ""},
        {"yuzu.example.jp", "abcd", "abce", kMail, kConfirm, ""},
        {"yuzu@example.jp", "ab", "ab", "", "", kLength},
        {"", "", "", kMail, "", kLength},
    };
    for (Case const& c : refused) {
        SCOPED_TRACE(std::string(c.mail) + " " + c.pass + " " + c.confirm);
        OnlineRequestState::Ticket const before = GameController::saveResult.ticket();
        registerWith(c.mail, c.pass, c.confirm);
        EXPECT_EQ(error("Mail"), c.mail_error);
        EXPECT_EQ(error("Confirm"), c.confirm_error);
        EXPECT_EQ(error("Pass"), c.length_error);
        EXPECT_EQ(GameController::saveResult.ticket(), before) << "nothing was uploaded";
        EXPECT_FALSE(preferences.has("user_id"));
    }
    // Typing into a field clears its own error only.
    harness.type(form("Pass/Input"), "x");
    // The last refused row, with all fields empty, left errors at both Pass and Mail; only the
    // first may go.
    EXPECT_EQ(error("Pass"), "");
    EXPECT_EQ(error("Mail"), kMail);

    // Exactly four characters, counted as characters and trimmed, register.
    registerWith("  yuzu@example.jp ", " ゆずきの", "ゆずきの ");
    // Each password has a space on a different side, so they match only once trimmed. ゆずきの is 4
    // characters but 12 bytes in UTF-8, so a limit of 8 counted in bytes would refuse it.
    EXPECT_EQ(error("Mail"), "");
    EXPECT_EQ(result(), "メールアドレス・パスワードを設定しました");
    EXPECT_EQ(preferences.get("user_id"), game->save_data->user_id);
    EXPECT_EQ(game->save_data->mail, "yuzu@example.jp");
    EXPECT_EQ(game->save_data->pass, "ゆずきの");
    // Success empties both password fields but leaves the mail field as typed, spaces included;
    // only the saved address is trimmed.
    EXPECT_EQ(at<InputField>(form("Pass/Input")).text(), "");
    EXPECT_EQ(at<InputField>(form("Confirm/Input")).text(), "");
    EXPECT_EQ(at<InputField>(form("Mail/Input")).text(), "  yuzu@example.jp ");
    EXPECT_THAT(label(form("Status")), ::testing::StartsWith("メールアドレス・パスワードは登録済みです。"));
    EXPECT_EQ(label(form("RegisteredMail/Value")), "yuzu@example.jp");
    EXPECT_TRUE(at<Button>(form("Save")).interactable);
    closeResult();

    // A registered player saves again with the save button.
    harness.tap(form("Save"));
    // Saving reports through the same saveResult as registering, and its answer appears in the
    // same pop-up, which is why the earlier one was closed first.
    testing::awaitOnline(harness, GameController::saveResult);
    EXPECT_EQ(result(), "セーブしました");
    closeResult();

    // Drags the opposite way to openTransfer(), back to the top where the player's id and its copy
    // button are.
    harness.drag(std::string(kScreen) + "/Bg/Form", {0, -900});
    seconds(2);
    harness.tap(form("Id/Copy"));
    seconds(0.3);
    EXPECT_EQ(system.clipboard, game->save_data->user_id);
    EXPECT_EQ(result(), "コピーしました！");
    closeResult();

    harness.tap(std::string(kScreen) + "/Bg/SceneTitle/Back");
    seconds(0.3);
    // Going back removes this screen from the tree, so the lookup finds nothing.
    EXPECT_EQ(harness.engine().find(kScreen), nullptr);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TransferSettingTest, TheReadingInstanceCannotOpenIt)
{
    header().showU7FromReading();
    seconds(0.3);
    EXPECT_FALSE(at<Button>("NovelLayer/U7/Body/Menu/Setting").interactable);
    // Asks for the reason as well, to show that the tap is refused because of the button's state
    // and not because something covers it.
    EXPECT_THAT(harness.whyNotTappable("NovelLayer/U7/Body/Menu/Setting"), ::testing::HasSubstr("interactable"));
}

}
}

namespace qm {
namespace {

// The back key (Escape, the phone's back) on the settings and what they open: what lies on top
// closes first, one layer a press.
TEST_F(TransferSettingTest, TheBackKeyClosesWhatLiesOnTopFirst)
{
    auto back = [this] {
        harness.key(Key::Escape);
        seconds(0.3);
    };
    // Looks the path up first, because a closed layer may no longer exist.
    auto present = [this](std::string const& path) { return harness.engine().find(path) && harness.isActive(path); };
    openTransfer();
    // openTransfer() ends at the bottom of the form, and Info is reached from the top.
    harness.drag(std::string(kScreen) + "/Bg/Form", {0, -900});
    seconds(2);
    harness.tap(form("Info"));
    ASSERT_TRUE(present(std::string(kScreen) + "/Caution"));
    back();
    EXPECT_FALSE(present(std::string(kScreen) + "/Caution"));
    // The first press may take only the caution; the screen holding it goes with the second, and
    // the settings remain after both.
    EXPECT_TRUE(present(kScreen));
    back();
    EXPECT_FALSE(present(kScreen));
    EXPECT_TRUE(shown(S::U7));

    struct Layer {
        char const* open;
        char const* shown;
    };
    // Covers pop-ups in PopUpLayer and panels inside the settings alike. Each press has to leave
    // the settings open, or the next row would have no button to tap.
    for (Layer const l : {Layer{"U7/Body/Menu/Gengo", "PopUpLayer/U7_GengopopUp"}, Layer{"U7/Body/Menu/Kiyaku", "PopUpLayer/U7_View"},
             Layer{"U7/Body/Menu/SpecialLaw", "U7/Body/SpecialLaw"}, Layer{"U7/Body/Menu/Credits", "U7/Body/Credits"}}) {
        SCOPED_TRACE(l.open);
        harness.tap(l.open);
        seconds(0.3);
        ASSERT_TRUE(present(l.shown));
        back();
        EXPECT_FALSE(present(l.shown));
        EXPECT_TRUE(shown(S::U7));
    }
    // With nothing left on top, one more press closes the settings themselves, and the scene below
    // is unchanged.
    back();
    EXPECT_FALSE(shown(S::U7));
    EXPECT_EQ(game->getNowSceneID(), S::U1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
