// The data transfer as players make it, over one online database shared by their devices (the
// embedded one, under the rules shipped for the hosted one): a player registers a mail and a
// password on the settings' transfer screen, and on a new device takes the record over from the
// title's transfer panel by id, mail and password.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/TitleSteps.h"
#include "PlayerSteps.h"
#include "content/Const.h"
#include "core/GameController.h"
#include "platform/engine/InputField.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr char kNotFound[] = "引継ぎデータが見つかりませんでした。\n入力内容をご確認の上、再度入力してください。";

struct Player {
    char const* device;
    char const* mail;
    char const* pass;
    char const* pair;  // the pair chosen: what the record holds of its own
};

Player const kYuzu{"transfer-a", "yuzu@example.jp", "Quill", "2"};
Player const kHazu{"transfer-c", "hazu@example.jp", "Moth9", "3"};

// What the record on disk holds.
PreferenceMap stored(fs::path const& record) { return decodePreferences(readWholeFile(record).bytes).values; }

fs::path sharedDatabase() { return fs::temp_directory_path() / ("qm-transfer-online-" + std::to_string(::getpid()) + ".db"); }

// A returning player's record: the terms accepted, the day's bonus taken.
PreferenceMap returning(Player const& player)
{
    return {{std::string(Const::SAVE_INIT), "1"}, {std::string(Const::SAVE_REWARD_DAY), "99991231"},
        {std::string(Const::SAVE_SELECT_PAIR), player.pair}};
}

// From the title to the settings' transfer screen, by the news screen's common menu (the home
// screen's header has none); mail and password registered there. Returns the transfer id shown.
std::string registerOnDevice(Player const& player)
{
    testing::PlayedGame game(player.device, returning(player), sharedDatabase());
    testing::PlayerSteps steps(game);
    std::string const form = "PopUpLayer/U7_Hikitugi_Setting/Bg/Form/Content/";
    EXPECT_NO_FATAL_FAILURE(steps.taps({"U20/Bg/Start", "U1/Pages/Viewport/Content/Menu/GoNews"}));
    EXPECT_NO_FATAL_FAILURE(steps.until("U6"));
    EXPECT_NO_FATAL_FAILURE(steps.taps({"TopMenu/SceneTitle/Info", "PopUpLayer/Kyotu/Bg/Setting", "U7/Body/Menu/Setting"}));
    EXPECT_NO_FATAL_FAILURE(steps.until("U7+U7_Hikitugi_Setting"));
    if (::testing::Test::HasFatalFailure())
        return {};
    // Every part of the form on the screen as it opens, none under another.
    for (char const* part : {"Id/Copy", "Info", "Mail/Input", "Pass/Input", "Confirm/Input", "Register"})
        EXPECT_EQ(game.untilTappable(form + part), "") << "on the transfer screen as it opens";
    // Saving again waits for a registration.
    EXPECT_EQ(game.untilTappable(form + "Save"), "\"" + form + "Save\" is not interactable");
    EXPECT_EQ(steps.text(form + "Status"), "現在、未登録です。");
    std::string const id = steps.text(form + "Id/Value");
    for (auto const& [field, text] : {std::pair{"Mail/Input", player.mail}, {"Pass/Input", player.pass}, {"Confirm/Input", player.pass}}) {
        EXPECT_NO_FATAL_FAILURE(steps.tap(form + field));
        game.harness().send(TextEvent{TextEvent::Kind::Commit, text});
    }
    EXPECT_NO_FATAL_FAILURE(steps.tap(form + "Register"));
    testing::awaitOnline(GameController::saveResult, [&game] { game.frame(); });
    EXPECT_NO_FATAL_FAILURE(steps.until("U7+U7_Hikitugi_Setting+U7_Hikitugi_popUp"));
    EXPECT_EQ(steps.text("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"), "メールアドレス・パスワードを設定しました");
    EXPECT_NO_FATAL_FAILURE(steps.tap("PopUpLayer/U7_Hikitugi_popUp/Bg/Close"));
    EXPECT_EQ(steps.text(form + "RegisteredMail/Value"), player.mail);
    // Saved again by the button under the form: the same record, the same key.
    EXPECT_NO_FATAL_FAILURE(steps.tap(form + "Save"));
    testing::awaitOnline(GameController::saveResult, [&game] { game.frame(); });
    EXPECT_NO_FATAL_FAILURE(steps.until("U7+U7_Hikitugi_Setting+U7_Hikitugi_popUp"));
    EXPECT_EQ(steps.text("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"), "セーブしました");
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
    return id;
}

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override { fs::remove(sharedDatabase()); }
    void TearDown() override { fs::remove(sharedDatabase()); }
};

TEST_F(TransferTest, ARecordRegisteredOnOneDeviceIsTakenOverOnANewOneOnlyWithItsIdMailAndPassword)
{
    std::string const yuzu = registerOnDevice(kYuzu);
    ASSERT_FALSE(HasFailure());
    std::string const hazu = registerOnDevice(kHazu);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(yuzu, hazu);

    // The new device has been started before: its title has the transfer panel.
    testing::PlayedGame game("transfer-b", returning({"transfer-b", "", "", "1"}), sharedDatabase());
    testing::PlayerSteps steps(game);
    ASSERT_NO_FATAL_FAILURE(steps.tap("U20/Bg/Hikitugi"));
    std::string const own = GameController::Instance->save_data->user_id;
    fs::path const record = game.profile() / "preferences.dat";
    PreferenceMap const before = stored(record);
    ASSERT_NO_FATAL_FAILURE(steps.until("U20+Hikitugi"));
    // The three fields typed and the transfer asked for; then what the answer shows.
    auto const fill = [&](std::string const& id, char const* mail, char const* pass, std::string const& then) {
        std::string const texts[] = {id, mail, pass};
        for (int field = 0; field < 3; ++field) {
            std::string const path = "U20/Hikitugi/Input/" + std::to_string(field) + "/Field";
            ASSERT_NO_FATAL_FAILURE(steps.tap(path));
            game.engine().require(path).need<InputField>().setText({});
            game.harness().send(TextEvent{TextEvent::Kind::Commit, texts[field]});
        }
        ASSERT_NO_FATAL_FAILURE(steps.tap("U20/Hikitugi/Hikitugi"));
        testing::awaitOnline(GameController::loadResult, [&game] { game.frame(); });
        ASSERT_NO_FATAL_FAILURE(steps.until(then));
    };

    struct Wrong {
        char const* what;
        std::string id;
        char const* mail;
        char const* pass;
    };
    for (Wrong const& w : {Wrong{"a wrong password", yuzu, kYuzu.mail, "quill"},
             Wrong{"a wrong mail", yuzu, "Yuzu@example.jp", kYuzu.pass},
             Wrong{"another player's id", hazu, kYuzu.mail, kYuzu.pass},
             Wrong{"an id no player has", "0000000000", kYuzu.mail, kYuzu.pass}}) {
        SCOPED_TRACE(w.what);
        ASSERT_NO_FATAL_FAILURE(fill(w.id, w.mail, w.pass, "U20+Hikitugi+U7_Hikitugi_popUp"));
        EXPECT_EQ(steps.text("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"), kNotFound);
        EXPECT_EQ(GameController::Instance->save_data->user_id, own);
        EXPECT_EQ(stored(record), before) << "nothing of the record changed";
        ASSERT_NO_FATAL_FAILURE(steps.tap("PopUpLayer/U7_Hikitugi_popUp/Bg/Close"));
        ASSERT_NO_FATAL_FAILURE(steps.until("U20+Hikitugi"));
    }

    // The home screen of the record taken over, under the result.
    ASSERT_NO_FATAL_FAILURE(fill(yuzu, kYuzu.mail, kYuzu.pass, "U1+U7_Hikitugi_popUp"));
    EXPECT_EQ(steps.text("PopUpLayer/U7_Hikitugi_popUp/Bg/Text"), "データの引継ぎが完了しました。");
    SaveData const& taken = *GameController::Instance->save_data;
    EXPECT_EQ(taken.user_id, yuzu);
    EXPECT_EQ(taken.mail, kYuzu.mail);
    EXPECT_EQ(taken.select_pair, 2);
    PreferenceMap const after = stored(record);
    EXPECT_EQ(after.at(std::string(Const::SAVE_USER_ID)), yuzu) << "the record on disk is the one taken over";
    EXPECT_EQ(after.at(std::string(Const::SAVE_SELECT_PAIR)), "2");
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
