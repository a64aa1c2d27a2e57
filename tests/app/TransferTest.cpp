/*
 * Moves a player's record from one device to another, end to end. Two headless runs of the
 * program, one after the other and each on its own data folder, share one online database: the
 * first registers and hands over its user id, the second is refused with a wrong password,
 * downloads with the right one, and its preference file is then read from disk. The same round
 * trip is made against an embedded database file and against a loopback server.
 */
#include "app/GameSession.h"

#include "../core/OnlineSteps.h"
#include "../db/DbLoopbackServer.h"
#include "core/GameController.h"
#include "platform/base/Log.h"
#include "platform/headless/Harness.h"
#include "platform/services/FilePreferenceStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace qm {
namespace {

constexpr char kMail[] = "reader@quillmere.example";
constexpr char kPass[] = "Quill42";

// One player profile: the program started headless on its own data folder (--data-dir).
class Profile {
public:
    // The body can use harness_ although it is declared last, because members are initialised
    // before the body runs.
    Profile(std::filesystem::path const& root, InstallSettings settings) : data_(root)
    {
        data_.ensure();
        settings.data_dir = root.string();
        session_ = std::make_unique<GameSession>(data_, settings);
        session_->load(harness_->engine(), QM_SOURCE_DIR "/assets/scene.json");
    }
    // Quits as the program does: a pause, the store written, the engine gone before the rest.
    ~Profile()
    {
        harness_->engine().setPaused(true);
        session_->flush();
        session_->close();
        harness_.reset();
        session_.reset();
    }

    void frame()
    {
        session_->everyFrame();
        harness_->step();
    }
    // The controller once its online database is ready; null when it never is.
    GameController* online()
    {
        auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < give_up) {
            if (GameController* game = GameController::Instance; game && game->saveDb.valid())
                return game;
            frame();
        }
        return nullptr;
    }

private:
    DataFolder data_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<Harness> harness_ = std::make_unique<Harness>(
        HarnessOptions{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr, {}});
};

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log::setStderrEnabled(false);
        std::filesystem::remove_all(root);
    }
    void TearDown() override
    {
        log::setStderrEnabled(true);
        std::filesystem::remove_all(root);
    }

    // Registers on profile A, then downloads A's record on profile B by id, mail and password.
    void registerOnAAndDownloadOnB(InstallSettings const& settings)
    {
        std::string id;
        {
            // This block must end before profile B starts: Instance and loadResult are static, so
            // two running profiles would share them.
            Profile a(root / "A", settings);
            GameController* game = a.online();
            ASSERT_NE(game, nullptr);
            SaveData& record = *game->save_data;
            // 300 and 1 differ from the 0 that B must still hold at the end, while both 212
            // entries must arrive there.
            record.point_buy = 300;
            record.shop_yuzuki[0][0] = "212";
            record.kisekae[0][0] = "212";
            record.gengo = 1;
            ASSERT_EQ(testing::registerOnline(*game, kMail, kPass, [&a] { a.frame(); }), OnlineDbResult::Completed);
            id = record.user_id;
        }
        {
            Profile b(root / "B", settings);
            GameController* game = b.online();
            ASSERT_NE(game, nullptr);
            // If both ids were equal, the id checks after the download would prove nothing.
            EXPECT_NE(game->save_data->user_id, id) << "a profile of its own";
            // Differs from the registered password in the case of one letter, which must be enough
            // for a mismatch.
            game->LoadOnline(id, kMail, "quill42");
            EXPECT_EQ(testing::settle(GameController::loadResult, [&b] { b.frame(); }), OnlineDbResult::MisMatched);
            game->LoadOnline(id, kMail, kPass);
            ASSERT_EQ(testing::settle(GameController::loadResult, [&b] { b.frame(); }), OnlineDbResult::Completed);
            ASSERT_TRUE(game->LoadDatabase());
            EXPECT_EQ(game->save_data->user_id, id);
            EXPECT_EQ(game->save_data->pass, kPass);
        }
        // What profile B keeps on its disk.
        FilePreferenceStore stored(root / "B" / "preferences.dat");
        // Read after B's destructor has flushed the store, so these are the values left by a
        // finished run.
        EXPECT_EQ(stored.get("user_id"), id);
        EXPECT_TRUE(stored.get("shop_yuzuki").value_or("").starts_with("212,"));
        EXPECT_EQ(stored.get("kisekae").value_or("").substr(0, 4), "212,");
        EXPECT_EQ(stored.get("point_buy"), "0");
        EXPECT_EQ(stored.get("gengo"), "0") << "the language of this device";
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("transfer-test-" + std::to_string(::getpid()));
};

TEST_F(TransferTest, ARecordRegisteredOnOneProfileIsDownloadedOnAnotherThroughTheEmbeddedDatabase)
{
    InstallSettings settings;
    // Lies beside the folders A and B, so both profiles open the same file and TearDown removes
    // it.
    settings.database_file = (root / "online.db").string();
    registerOnAAndDownloadOnB(settings);
}

TEST_F(TransferTest, ARecordRegisteredOnOneProfileIsDownloadedOnAnotherThroughTheHostedDatabase)
{
    test::DbLoopbackServer server("operator-secret");
    InstallSettings settings;
    settings.database_url = server.address();
    registerOnAAndDownloadOnB(settings);
    // Without a recorded request the loop below would pass without checking anything.
    ASSERT_FALSE(server.received().empty());
    for (std::string const& request : server.received())
        EXPECT_EQ(request.find("auth="), std::string::npos) << "an installed copy holds no secret: " << request;
}

}
}
