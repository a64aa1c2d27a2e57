// A quick save and its load, played from a first start: the backlog the reader opens after the
// load lists the lines read up to the save, as it did when the save was made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerSteps.h"
#include "core/GameController.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/text/TextEngine.h"

namespace qm {
namespace {

constexpr char const* kAdvance = "NovelLayer/NovelPlayer/Game/Advance";
constexpr char const* kButtons = "NovelLayer/NovelPlayer/Game/Window/Buttons/";

// The texts of the backlog's rows as the backlog view shows them.
std::vector<std::string> backlogRows(testing::PlayedGame& game)
{
    std::vector<std::string> rows;
    for (ObjectPtr const& row : game.engine().require("NovelLayer/NovelPlayer/Backlog/List/Viewport/Content").children())
        if (!row->destroyed())
            rows.push_back(plainText(row->require<Label>("Text").text()));
    return rows;
}

TEST(QuickSave, ItsLoadBringsBackTheBacklogUpToTheLineSaved)
{
    testing::PlayedGame game("quick-save-backlog");
    ASSERT_TRUE(game.acceptTerms());
    testing::PlayerSteps player(game);
    ASSERT_NO_FATAL_FAILURE(player.taps({"U1/Pages/Viewport/Content/Menu/GoMain", "U2_1/Body/Info/GoVolumes",
        "U2_2/Body/List/Viewport/Content/1", "U2_3/Body/ReadButton"}));
    NovelPlayer& reader = *GameController::Instance->novelPlayer();
    // Lines read one after another: a tap shows a line whole, the next reads on.
    auto const readTo = [&](size_t lines) {
        for (int tap = 0; tap < 40 && reader.backlog().size() < lines; ++tap) {
            ASSERT_NO_FATAL_FAILURE(player.tap(kAdvance));
            game.frame(10);
        }
        ASSERT_EQ(reader.backlog().size(), lines);
    };
    ASSERT_NO_FATAL_FAILURE(readTo(4));
    ASSERT_NO_FATAL_FAILURE(player.tap(std::string(kButtons) + "Log"));
    game.frame(30);
    std::vector<std::string> const saved = backlogRows(game);
    ASSERT_EQ(saved.size(), 4u);
    ASSERT_NO_FATAL_FAILURE(player.tap("NovelLayer/NovelPlayer/Backlog/Close"));
    ASSERT_NO_FATAL_FAILURE(player.tap(std::string(kButtons) + "QSave"));

    ASSERT_NO_FATAL_FAILURE(readTo(7));
    ASSERT_NO_FATAL_FAILURE(player.taps({std::string(kButtons) + "QLoad", "NovelLayer/NovelPlayer/Confirm/Box/Yes"}));
    game.frame(30);
    EXPECT_EQ(reader.currentText(), saved.back());
    ASSERT_NO_FATAL_FAILURE(player.tap(std::string(kButtons) + "Log"));
    game.frame(30);
    EXPECT_EQ(backlogRows(game), saved) << "the backlog after the quick load";
    EXPECT_EQ(game.takeErrors(), std::vector<std::string>{});
}

}
}
