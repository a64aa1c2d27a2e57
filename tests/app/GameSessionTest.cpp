/*
 * Starts the real game session headless over a temporary data folder and checks what its first
 * seconds show, log and leave on disk. A test writes any files it needs first, because the session
 * is built over what the folder holds when start() is called. Frames then alternate the session's
 * own work with a harness step until the controller object appears and has started. Error lines
 * from the log are gathered on the side, so a test can demand silence or one particular message.
 */
#include "app/GameSession.h"

#include "content/LocalizationImage.h"
#include "content/LocalizationObject.h"
#include "content/LocalizedLabel.h"
#include "content/StringTable.h"
#include "core/LoadingScreen.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/services/FilePreferenceStore.h"
#include "platform/base/Log.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/headless/Harness.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/novel/NovelScreens.h"

#include "../core/TitleSteps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace qm {
namespace {

// Runs as a member initializer, before a test body can write its files. Removing a path that does
// not exist is no error, so the first test and later ones in the same process take the same way.
DataFolder freshDataFolder(std::filesystem::path const& root)
{
    std::filesystem::remove_all(root);
    DataFolder folder(root);
    folder.ensure();
    return folder;
}

// The game as the program starts it, headless, with its data in a fresh folder.
class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        log::setStderrEnabled(false);
        // The callback holds this fixture's address, so TearDown has to remove the sink before the
        // fixture and its errors list are destroyed.
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
    }
    void TearDown() override
    {
        // The session is empty here when a test skipped before start() or already closed and reset
        // it. Closing comes before the sink is removed, so errors logged while closing are still
        // collected.
        if (game)
            game->close();
        log::removeSink(sink_);
        log::setStderrEnabled(true);
    }

    // The program's start-up over what the data folder holds now.
    void start()
    {
        // emplace destroys an earlier session before it builds the new one in place.
        game.emplace(data, InstallSettings{});
        game->load(harness.engine(), QM_SOURCE_DIR "/assets/scene.json");
    }
    // One frame as the program's loop runs it.
    void frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            // The session goes first and the harness steps the engine after it; both must advance
            // together, once per frame.
            game->everyFrame();
            harness.step();
        }
    }
    // Frames until the controller has started under the splash; false when it never does.
    bool untilTheControllerStarts()
    {
        // The helper's result is not used; the lookup that follows decides whether the object came
        // or the wait ran out.
        testing::frameUntilReady([this] { return harness.engine().find("GameController") != nullptr; }, [this] { frame(); });
        if (!harness.engine().find("GameController"))
            return false;
        // The object is found one frame before its controller has started, so Instance is looked
        // at only after one more frame.
        frame();
        return GameController::Instance != nullptr;
    }
    // An absent object counts as inactive: isActive is asked only for a path that was found.
    bool active(std::string_view path) { return harness.engine().find(path) && harness.isActive(path); }

    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("game-session-test-" + std::to_string(::getpid()));
    // Removed once the game, whose store writes in the background, is gone.
    struct RemovedLast {
        // Members are destroyed in reverse order: game, harness, errors and data go before this
        // one, and the path it refers to goes after it. Moving the declaration below game would
        // delete the folder under a live store.
        std::filesystem::path const& folder;
        ~RemovedLast() { std::filesystem::remove_all(folder); }
    } removed_last{folder};
    DataFolder data = freshDataFolder(folder);
    std::vector<std::string> errors;
    // Declared before game, so the engine the session was loaded into outlives the session.
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    std::optional<GameSession> game;

private:
    int sink_ = 0;
};

TEST_F(GameSessionTest, TheBootViewHandsOverToTheSplashAndThenTheHomeScreen)
{
    start();
    frame();
    EXPECT_TRUE(active("Boot/Picture"));
    // The resting height of the quill; a single later frame at another height is enough to count
    // as a hop.
    float const quill = harness.require("Boot/Picture/Quill").localPosition().y;
    bool hopped = false;
    EXPECT_EQ(harness.engine().find("GameController"), nullptr);

    // One frame has already run, so the count starts at 1 and the loop adds at most 599, which
    // makes 600 in all, or ten seconds at 60 frames a second.
    int frames = 1;
    while (!harness.engine().find("GameController") && frames++ < 600) {
        frame();
        // Looked up again each time, because the boot view goes away during the hand-over and a
        // kept pointer could outlive its object.
        if (Object* now = harness.engine().find("Boot/Picture/Quill"))
            hopped = hopped || now->localPosition().y != quill;
    }
    ASSERT_NE(harness.engine().find("GameController"), nullptr) << "the game scene never took over";
    EXPECT_TRUE(hopped) << "the quill hops while the game loads";
    frame();  // the controller starts: the splash covers the screen
    EXPECT_EQ(harness.engine().find("Boot"), nullptr);
    LoadingScreen& overlay = LoadingScreen::Instance();
    EXPECT_TRUE(overlay.overlayGroup->activeSelf());
    EXPECT_EQ(overlay.overlayGroup->need<OpacityGroup>().alpha, 1.f);
    NovelPlayer* player = GameController::Instance->novelPlayer();
    ASSERT_NE(player, nullptr);
    // Compares addresses: the controller's player must sit on the very object in the scene, not on
    // a second one like it.
    EXPECT_EQ(&player->root(), &harness.require("NovelLayer/NovelPlayer"));

    // With the frame that started the controller this makes 56, just short of a second at 60 a
    // second; the 30 below bring it to 86, well past it.
    frame(55);
    EXPECT_TRUE(overlay.overlayGroup->activeSelf()) << "the splash shows for a second";
    frame(30);
    EXPECT_FALSE(overlay.overlayGroup->activeSelf());
    EXPECT_TRUE(active("U1"));
    EXPECT_TRUE(player->title().started());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A novel setting of the wrong type once switched every story off at every start.
TEST_F(GameSessionTest, AWrongTypedNovelSettingLeavesTheStoriesOn)
{
    std::filesystem::create_directories(folder / "novel");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // start(). The valid textSize beside the wrong value shows that one bad entry does not cost
    // its neighbours.
    std::ofstream(folder / "novel/settings.json") << R"({"textSpeed": "fast", "textSize": 34})";
    start();
    ASSERT_TRUE(untilTheControllerStarts());
    NovelPlayer* player = GameController::Instance->novelPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->settings().text_size, 34);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A record the game cannot open (no permission; a link is damage instead, and is kept aside) may
// be whole: the game runs, tells the player in one line and replaces nothing.
TEST_F(GameSessionTest, ARecordThatCannotBeOpenedIsNeverReplacedAndThePlayerIsTold)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    auto const file = *data.file("preferences.dat");
    {
        // The inner scope ends this store before the permissions change and before the game opens
        // the same file.
        FilePreferenceStore stored(file);
        stored.set("point_free", "5000");
        ASSERT_TRUE(stored.flush());
    }
    std::filesystem::permissions(file, std::filesystem::perms::none);
    start();
    ASSERT_TRUE(untilTheControllerStarts());
    // Two seconds' worth of frames, enough for the splash to pass and for a repeated complaint to
    // show up in the count below.
    frame(120);
    ASSERT_NE(harness.engine().find("SavingRefused/Text"), nullptr);
    EXPECT_TRUE(active("SavingRefused"));
    EXPECT_NE(harness.require("SavingRefused/Text").need<Label>().text().find("保存されません"), std::string::npos)
        << "a first start is in Japanese";
    // One line says so (other lines, such as a slow machine's time-outs, are not this test's).
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                  [](std::string const& line) { return line.find("preferences.dat") != std::string::npos; }),
        1)
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
        [](std::string const& line) { return line.find("preferences.dat cannot be opened") != std::string::npos; }));

    // Quitting is when the game would write its record, so the whole sequence runs while the file
    // is still closed to it. The reset matters too: no store may be left that could write once the
    // permissions are back.
    harness.engine().setPaused(true);
    game->flush();
    game->close();
    game.reset();
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(FilePreferenceStore(file).get("point_free"), "5000");
    // Looks at the top level of the folder only: a copy set aside under a name with "damaged"
    // would mean the record was taken for a broken one.
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
}

// A line in `wrong` for every shown language-switching component at `object` or below it that
// does not show `language`.
void wrongLanguage(Object& object, LanguageType language, std::vector<std::string>& wrong)
{
    // A hidden object ends the walk for its whole branch, so texts below it are not judged.
    if (!object.activeSelf())
        return;
    {
        for (auto const& component : object.components()) {
            std::string shown;
            std::string wanted;
            if (auto* text = dynamic_cast<LocalizedLabelBase*>(component.get())) {
                shown = object.need<Label>().text();
                wanted = text->localString().GetString(language);
                // A wanted "{0} pt" shown as "5 pt" cannot be compared and is passed over. An
                // empty text, or one still showing its brace, goes on to the comparison and is
                // reported.
                if (!shown.empty() && shown.find('{') == std::string::npos && wanted.find('{') != std::string::npos)
                    continue;  // a pattern filled with values
            } else if (auto* image = dynamic_cast<LocalizationImage*>(component.get())) {
                shown = object.need<Image>().sprite();
                wanted = language == LanguageType::English ? image->englishSprite : image->japaneseSprite;
            } else if (auto* choice = dynamic_cast<LocalizationObject*>(component.get())) {
                // Either side may be null. A missing object reads as off, and a missing wanted one
                // is also expected to be off, so it is no mismatch by itself. With both languages
                // showing, the line reads "wanted on, other on" instead of "wanted on, other off".
                Object* english = choice->englishObj.get();
                Object* japanese = choice->japaneseObj.get();
                Object* kept = language == LanguageType::English ? english : japanese;
                Object* other = language == LanguageType::English ? japanese : english;
                shown = std::string(kept && kept->activeSelf() ? "wanted on" : "wanted off")
                    + (other && other->activeSelf() ? ", other on" : ", other off");
                wanted = std::string(kept ? "wanted on" : "wanted off") + ", other off";
            } else {
                continue;
            }
            if (shown != wanted)
                wrong.push_back(object.path() + ": \"" + shown + "\" instead of \"" + wanted + "\"");
        }
    }
    for (auto const& child : object.children())
        wrongLanguage(*child, language, wrong);
}

TEST_F(GameSessionTest, AStoredEnglishRecordShowsEnglishFromTheFirstFrameOfTheGame)
{
    {
        FilePreferenceStore stored(*data.file("preferences.dat"));
        // The value 1 stands for English, as the getGengo check below and the language passed to
        // wrongLanguage show.
        stored.set("gengo", "1");
        ASSERT_TRUE(stored.flush());
    }
    start();
    ASSERT_TRUE(untilTheControllerStarts()) << "the game scene never took over";
    EXPECT_EQ(GameController::Instance->getGengo(), 1);
    std::vector<std::string> wrong;
    // Walks from the root right after the controller's first frame, so a label that is corrected
    // only a few frames later still counts as wrong.
    wrongLanguage(harness.engine().root(), LanguageType::English, wrong);
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
    // The home screen names the stories as the string table does.
    StringTable const& table = StringTable::Instance();
    // The walk above compares a label with the string its own component holds. Comparing with the
    // table here also catches a component that holds the wrong string.
    EXPECT_EQ(harness.require("U1/Pages/Viewport/Content/Menu/GoMain/Text").need<Label>().text(),
        table.mainStoryTitle.GetString(LanguageType::English));
    EXPECT_EQ(harness.require("U1/Pages/Viewport/Content/Menu/GoSub/Text").need<Label>().text(),
        table.subStoryTitle.GetString(LanguageType::English));
}

}
}
