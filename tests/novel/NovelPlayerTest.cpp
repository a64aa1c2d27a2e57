/*
 * Drives the story player in the headless harness and checks what a reader sees and hears: text,
 * names, stage, music, voice and buttons. Tests enter a scene with jumpToLabel() and move on with
 * advance(), taps, keys or frame steps. They run on the bundled books or on small ones written by
 * useBook(), which builds a new harness and player, so it has to come before the jump and before
 * any callback is set on the player. Problems from books and logged errors collect in two separate
 * lists of the fixture; several tests compare a list whole, so one report too many fails as well.
 */
#include "NovelFixture.h"

#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelScreens.h"

namespace qm::testing {
namespace {

// An empty Command marks a spoken line: the speaker goes into the Arg1 column and the words into
// Text, the last of the eight.
BookRow text(std::string speaker, std::string line)
{
    return {"", std::move(speaker), "", "", "", "", "", std::move(line)};
}

// Column names in the order text() fills them. This row counts as row 0 in reported problems, so
// in a sheet of header, line and Jump the Jump is row 2.
BookRow header()
{
    return {"Command", "Arg1", "Arg2", "Arg3", "Arg4", "Arg5", "Arg6", "Text"};
}

using NovelPlayerTest = NovelFixture;

TEST_F(NovelPlayerTest, PlaysTheFirstChapterToItsEndWithPicturesAndNames)
{
    EXPECT_GE(player->library().labelCount(), 100u);
    int starts = 0;
    player->on_scenario_start = [&] { ++starts; };
    player->jumpToLabel("kashi_main_001");
    EXPECT_FALSE(player->isScenarioEnded());
    EXPECT_EQ(starts, 1);
    ASSERT_TRUE(advanceTo("「よし、焼き上がり。今朝のマドレーヌは上出来だ」"));
    EXPECT_EQ(player->currentSpeaker(), "柚月");
    auto const& state = player->stage().state();
    ASSERT_EQ(state.backgrounds.size(), 1u);
    EXPECT_EQ(state.backgrounds[0].label, "bg_kashi_shop");
    ASSERT_EQ(state.sprites.size(), 1u);
    // A sprite is found on its layer under its own name ("yuzuki"), not under the label of the
    // picture it shows.
    Object* sprite = player->stage().layerObject("Chara")->child("yuzuki");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->need<Image>().hasPicture());
    EXPECT_TRUE(harness->isActive("NovelPlayer/Game/Window/NameTag"));
    EXPECT_EQ(harness->labelText("NovelPlayer/Game/Window/NameTag/Text"), "柚月");

    // From here frame steps alone carry the story on, since playToEnd() neither taps nor calls
    // advance().
    player->setRunToEnd(true);
    playToEnd();
    EXPECT_TRUE(player->isScenarioEnded());
    EXPECT_FALSE(harness->isActive("NovelPlayer/Game"));
    EXPECT_EQ(player->backlog().size(), 20u) << "every line of the chapter";
    // front() on an empty list would be undefined, but gtest evaluates the streamed message only
    // when the check fails, and then the list has an entry.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(NovelPlayerTest, ALineTypesOutATapCompletesItTheNextAdvances)
{
    // The first value is the text speed and the last the text size. The speed has to be slow
    // enough for the line to be still typing after the few frames stepped below.
    player->setSettings({20, 1, 0, 30});
    player->jumpToLabel("kashi_main_001");
    harness->step(40);  // past the background fade
    // currentText() gives the whole line even while it is still being typed, so the same string is
    // expected before and after the tap that completes it.
    std::string const first = player->currentText();
    ASSERT_FALSE(first.empty());
    harness->step(3);
    EXPECT_FALSE(player->lineComplete());
    harness->tap("NovelPlayer/Game/Advance");
    EXPECT_TRUE(player->lineComplete());
    EXPECT_EQ(player->currentText(), first);
    harness->tap("NovelPlayer/Game/Advance");
    EXPECT_NE(player->currentText(), first);

    // Auto-forward moves on by itself after the line and its delay.
    player->setSettings({0, 0.5f, 0, 30});
    player->setAuto(true);
    std::string const shown = player->currentText();
    harness->advance(4);
    EXPECT_NE(player->currentText(), shown);
}

TEST_F(NovelPlayerTest, EndingMidwayAndUnknownLabels)
{
    player->jumpToLabel("kashi_main_001");
    harness->step(10);
    player->endScenario();
    EXPECT_TRUE(player->isScenarioEnded());
    // The scenario counts as ended as soon as endScenario() returns; the window is checked after
    // one more frame.
    harness->step();
    EXPECT_FALSE(harness->isActive("NovelPlayer/Game"));

    // Starts the error list afresh, so that the single entry expected below can only come from the
    // unknown label.
    errors.clear();
    player->jumpToLabel("kashi_main_999");
    EXPECT_TRUE(player->isScenarioEnded());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unknown scenario label: kashi_main_999");
}

// Alone (the writers' tool), without the game's hooks: back asks before the scene ends, the menu
// and Escape open the player's own load list.
TEST_F(NovelPlayerTest, AloneBackAsksFirstAndTheMenuOpensTheLoadList)
{
    player->jumpToLabel("kashi_main_001");
    harness->step(30);
    harness->tap("NovelPlayer/Game/Window/Buttons/Back");
    ASSERT_TRUE(player->asking());
    player->handleKey(Key::Enter);
    EXPECT_TRUE(player->asking()) << "a question is answered, not read past";
    harness->tap("NovelPlayer/Confirm/Box/No");
    EXPECT_FALSE(player->isScenarioEnded());
    harness->tap("NovelPlayer/Game/Window/Buttons/Back");
    harness->tap("NovelPlayer/Confirm/Box/Yes");
    EXPECT_TRUE(player->isScenarioEnded());

    // Both ways into the load list go through the same round. Escape has two meanings here: in the
    // story it opens the list, and with the list open it closes it. The jump at the top starts the
    // scene again for each way.
    for (auto const& open : std::vector<std::function<void()>>{
             [this] { harness->tap("NovelPlayer/Game/Window/Buttons/Menu"); }, [this] { player->handleKey(Key::Escape); }}) {
        player->jumpToLabel("kashi_main_001");
        harness->step(30);
        open();
        harness->step(30);
        EXPECT_TRUE(player->saveLoadScreen().isOpen());
        player->handleKey(Key::Escape);
        harness->step(30);
        EXPECT_FALSE(player->saveLoadScreen().isOpen());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(NovelPlayerTest, JumpsAndSpriteRemoval)
{
    // The sheet "second_en" is a decoy: the jump to "second" has to land on the plain label while
    // the player is in Japanese. The "never" lines follow each Jump to show that play doesn't fall
    // through, neither after a good jump nor after one to an unknown label, which ends the
    // scenario.
    useBook({{"first", {header(), text("", "one"), {"Jump", "second"}, text("", "never")}},
        {"second", {header(), text("", "two"), {"Jump", "nowhere"}, text("", "never")}},
        {"second_en", {header(), text("", "two in English")}}});
    player->jumpToLabel("first");
    EXPECT_EQ(player->currentText(), "one");
    // A line still typing takes one call to complete and another to leave it. The Jump row then
    // runs within the call, so "two" is there without a frame being stepped.
    player->advance();
    player->advance();
    EXPECT_EQ(player->currentText(), "two");
    EXPECT_EQ(player->label(), "second");
    player->advance();
    player->advance();
    EXPECT_TRUE(player->isScenarioEnded());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "test/test_book.book, sheet second, row 2: Jump to an unknown label nowhere");
}

TEST_F(NovelPlayerTest, MissingTexturesAndLayersAreReportedWithTheirRow)
{
    // Rows 1 to 4 each hold something the player can't resolve, and row 3 holds two such things.
    // The resources made by useBook() have no pictures, so even the known labels of rows 1 and 3
    // report a missing file, while ghost_face in row 2 already fails at the lookup of its label.
    useBook({{"scene", {header(), {"Background", "bg_kashi_shop"}, {"Sprite", "ghost", "ghost_face"},
                           {"Sprite", "yuzuki", "yuzuki_normal", "Ceiling"}, {"Dance"}, text("誰か", "after")}}});
    player->jumpToLabel("scene");
    EXPECT_EQ(player->currentText(), "after") << "bad rows are skipped, play goes on";
    EXPECT_EQ(player->currentSpeaker(), "誰か") << "an unknown speaker shows the key";
    std::vector<std::string> const expected = {
        "test/test_book.book, sheet scene, row 1: picture Novel/Texture/BG/kashi_shop not found",
        "test/test_book.book, sheet scene, row 2: ghost_face is not contained in file setting",
        "test/test_book.book, sheet scene, row 3: Ceiling is not contained in layer setting",
        "test/test_book.book, sheet scene, row 3: picture Novel/Texture/Chara/yuzuki_normal not found",
        "test/test_book.book, sheet scene, row 4: unknown command 'Dance' (Background, Sprite, RemoveSprite, FadeOut, "
        "FadeIn, Wait, Jump, Music, Voice); the row is skipped",
        "test/test_book.book, sheet scene, row 5: Name Not Found: 誰か",
    };
    // The order counts too: problems come in row order, and within row 3 the unknown layer is
    // reported before the missing picture.
    EXPECT_EQ(problems, expected);
    // The sprite with the unlisted label never reaches the stage; the one that merely lacks its
    // picture file does.
    ASSERT_EQ(player->stage().state().sprites.size(), 1u);
    EXPECT_EQ(player->stage().state().sprites[0].layer, "Chara") << "a bad layer draws on the default one";
}

TEST_F(NovelPlayerTest, LanguageSwitchMovesToTheSameRowInTheOtherBook)
{
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("「よし、焼き上がり。今朝のマドレーヌは上出来だ」"));
    size_t const row = player->row();
    // The switch exchanges the label for its "_en" twin and keeps the row number, so both sheets
    // have to hold the same line in the same row. Button texts change within the call as well: no
    // frame is stepped before they are read.
    player->setLanguage("English");
    EXPECT_EQ(player->label(), "kashi_main_001_en");
    EXPECT_EQ(player->row(), row);
    EXPECT_EQ(player->currentText(), "\"There. This morning's madeleines came out just right.\"");
    EXPECT_EQ(player->currentSpeaker(), "Yuzuki");
    EXPECT_EQ(harness->labelText("NovelPlayer/Game/Window/Buttons/Log/Text"), "Log");
    player->setLanguage("Japanese");
    EXPECT_EQ(player->label(), "kashi_main_001");
    EXPECT_EQ(harness->labelText("NovelPlayer/Game/Window/Buttons/Log/Text"), "ログ");
}

TEST_F(NovelPlayerTest, BacklogCallsTheGameFirstAndListsTheLines)
{
    std::vector<std::string> calls;
    // Notes whether the backlog is already open when the callback runs. The single "before"
    // expected below shows both that it is called once and that it comes ahead of the opening.
    player->on_backlog_open = [&] { calls.push_back(player->backlogOpen() ? "open" : "before"); };
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("作家の街と呼ばれるこの街で、白峰柚月は小さな菓子店を営んでいる。"));
    harness->tap("NovelPlayer/Game/Window/Buttons/Log");
    EXPECT_EQ(calls, std::vector<std::string>{"before"});
    EXPECT_TRUE(player->backlogOpen());
    // This reference is used after the backlog closes, which works because closing takes out the
    // line objects and leaves their parent in place.
    Object& content = harness->require("NovelPlayer/Backlog/List/Viewport/Content");
    ASSERT_EQ(content.childCount(), 3u);
    EXPECT_EQ(harness->labelText("NovelPlayer/Backlog/List/Viewport/Content/Line/Name"), "柚月");
    player->handleKey(Key::Escape);
    EXPECT_FALSE(player->backlogOpen());
    EXPECT_EQ(content.childCount(), 3u) << "taken out at the end of the frame";
    harness->step();
    EXPECT_EQ(content.childCount(), 0u);
}

TEST_F(NovelPlayerTest, SkipRunsThroughReadLinesAndStopsAtUnreadOnes)
{
    player->jumpToLabel("kashi_main_001");
    ASSERT_TRUE(advanceTo("店の扉のベルが鳴った。"));
    // The first pass has marked the lines up to the doorbell as read. Starting the scene over lets
    // skip run through those and meet the next line as the first unread one.
    player->endScenario();
    player->jumpToLabel("kashi_main_001");
    player->setSkip(true);
    // More frames than the skip needs: it has to switch itself off at the unread line, and the
    // frames left over must not move the text.
    harness->step(120);
    EXPECT_FALSE(player->skipMode());
    EXPECT_EQ(player->currentText(), "「朝霧先生！　原稿はどこですか！」") << "the first unread line";
}

TEST_F(NovelPlayerTest, TitleViewStartButton)
{
    // The fixture's configuration turns the title off, so the test has to show it itself.
    player->title().show();
    harness->step();
    EXPECT_TRUE(harness->isActive("NovelPlayer/Title"));
    int started = 0;
    player->title().on_start = [&] { ++started; };
    harness->tap("NovelPlayer/Title/Start");
    EXPECT_FALSE(harness->isActive("NovelPlayer/Title"));
    EXPECT_TRUE(player->title().started());
    EXPECT_EQ(started, 1);
}

}
}

namespace qm::testing {
namespace {

// Every scene of the bundled books plays to its end without a problem: what `--play LABEL
// --headless` checks one label at a time.
TEST_F(NovelPlayerTest, EveryBundledLabelPlaysThroughCleanly)
{
    // Set once, this holds for all the jumps in the loop.
    player->setRunToEnd(true);
    for (auto const& label : player->library().labels()) {
        player->setLanguage(label.ends_with("_en") ? "English" : "Japanese");
        player->jumpToLabel(label);
        // The frame limit keeps a scene that never ends from hanging the run. As the check below
        // is not fatal, such a scene is named and the loop goes on to the next label.
        playToEnd(5000);
        EXPECT_TRUE(player->isScenarioEnded()) << label;
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems.front();
}

}
}

namespace qm::testing {
namespace {

TEST_F(NovelPlayerTest, RollbackReturnsToTheLineBeforeWithItsStage)
{
    player->jumpToLabel("kashi_main_001");
    EXPECT_FALSE(player->rollback()) << "nothing before the first line";
    ASSERT_TRUE(advanceTo("「……柚月、コーヒー。濃いやつ」"));
    harness->step(30);
    // Copied by value, so that it keeps the stage of this line while play goes on.
    NovelVisualState const before = player->stage().state();
    size_t const lines = player->backlog().size();
    ASSERT_TRUE(advanceTo("「葉月、また徹夜？　締め切りは今日じゃなかったっけ」"));
    // If both lines had the same stage, the comparison after the rollback would prove nothing.
    EXPECT_NE(player->stage().state(), before) << "yuzuki moved and changed her face";
    player->handleKey(Key::Left);
    EXPECT_EQ(player->currentText(), "「……柚月、コーヒー。濃いやつ」");
    EXPECT_EQ(player->stage().state(), before);
    EXPECT_EQ(player->backlog().size(), lines);
    // Two calls end on the next line either way: if the line is typing again, the first completes
    // it and the second leaves it; if it is complete, the first leaves it and the second completes
    // the next.
    player->advance();
    player->advance();
    EXPECT_EQ(player->currentText(), "「葉月、また徹夜？　締め切りは今日じゃなかったっけ」");
}

// Raw pointer steps as a finger makes them: a miss between two of the message window's buttons,
// or beside them on the window's button bar, reads nothing; the same press and release over the
// text goes on. An icon button held says its name and is not pressed when let go.
TEST_F(NovelPlayerTest, AMissBetweenTheWindowsButtonsReadsNothingAndAnIconHeldSaysItsName)
{
    // The single tap on the text further down has to read on, so the line must be complete by
    // then; a tap on a line still typing would merely complete it.
    player->setSettings({0, 1.2f, 0.05f, 30});
    player->jumpToLabel("kashi_main_001");
    harness->step(40);
    // Presses and releases at one point. The number of frames is how long the finger rests, and
    // the last step lets the release take effect before anything is checked.
    auto press = [&](Vec2 at, int frames) {
        harness->pointer(PointerEvent::Kind::Down, at);
        harness->step(frames);
        harness->pointer(PointerEvent::Kind::Up, at);
        harness->step();
    };
    Engine& engine = harness->engine();
    // The rectangles read below are results of the layout, so it has to run before them.
    engine.layout();
    auto rect = [&](char const* button) { return harness->require(std::string("NovelPlayer/Game/Window/Buttons/") + button).worldRect(); };
    Rect const log = rect("Log");
    Rect const automatic = rect("Auto");
    Rect const quick_save = rect("QSave");
    struct Miss {
        char const* where;
        Vec2 at;
    };
    // The points are worked out from the buttons, so they follow a changed layout. If Log began at
    // x 100 with width 40 and Auto at 150, the first point would be at (100 + 40 + 150) / 2 = 145,
    // the middle of the gap. Here y grows upwards: the top edge of a button is y + h, and the last
    // point lies 6 above that of Log.
    Miss const misses[] = {
        {"between Log and Auto", {(log.x + log.w + automatic.x) / 2, log.y + log.h / 2}},
        {"between Log and Q.Save below it", {log.x + log.w / 2, (quick_save.y + quick_save.h + log.y) / 2}},
        {"left of Log", {log.x / 2, log.y + log.h / 2}},
        {"just above Log", {log.x + log.w / 2, log.y + log.h + 6}},
    };
    for (Miss const& miss : misses) {
        SCOPED_TRACE(miss.where);
        std::string const shown = player->currentText();
        // Without this, two empty texts would compare equal and the miss would seem to have read
        // nothing.
        ASSERT_FALSE(shown.empty());
        press(miss.at, 1);
        EXPECT_EQ(player->currentText(), shown);
    }
    Rect const text = harness->require("NovelPlayer/Game/Window/Text").worldRect();
    std::string const before = player->currentText();
    press({text.x + text.w / 2, text.y + text.h / 2}, 1);
    EXPECT_NE(player->currentText(), before) << "a tap on the text reads on";

    Vec2 const centre{quick_save.x + quick_save.w / 2, quick_save.y + quick_save.h / 2};
    // Held for 40 frames, against one frame for a tap. The name shows while the button is still
    // down and goes with the release.
    harness->pointer(PointerEvent::Kind::Down, centre);
    harness->step(40);
    EXPECT_TRUE(harness->isActive("NovelPlayer/Game/Window/Buttons/Tip"));
    EXPECT_EQ(harness->labelText("NovelPlayer/Game/Window/Buttons/Tip/Text"), "Qセーブ");
    harness->pointer(PointerEvent::Kind::Up, centre);
    harness->step();
    EXPECT_FALSE(harness->isActive("NovelPlayer/Game/Window/Buttons/Tip"));
    EXPECT_FALSE(harness->isActive("NovelPlayer/Game/Notice")) << "a long press only shows the name";
    // Taps the same point, which shows that the notice stayed away before because of the long hold
    // and not because the button was missed.
    press(centre, 1);
    EXPECT_TRUE(harness->isActive("NovelPlayer/Game/Notice")) << "a tap quick saves";
}

}
}

namespace qm::testing {
namespace {

TEST_F(NovelPlayerTest, TheBookNamesItsMusicFromItsRowOnAndEveryNewLineTurnsThePage)
{
    useBook({{"first", {header(), text("", "one"), {"Music", "tension"}, text("", "two"), {"Music", "none"},
                           text("", "three"), {"Music", "waltz_of_nowhere"}, text("", "four")}}});
    player->jumpToLabel("first");
    // No value means that the book has not named any music, or that no story is open; an empty
    // string means that a row asked for "none".
    EXPECT_EQ(player->bookMusic(), std::nullopt);
    EXPECT_TRUE(advanceTo("two"));
    EXPECT_EQ(player->bookMusic(), "tension");
    EXPECT_TRUE(advanceTo("three"));
    EXPECT_EQ(player->bookMusic(), "");
    std::vector<std::string> const played = audio.played();
    // One page for each of "one", "two" and "three": the first line counts, the Music rows don't.
    EXPECT_EQ(std::count(played.begin(), played.end(), "sound page"), 3);
    // Rolled back, the music is the line's again.
    ASSERT_TRUE(player->rollback());
    EXPECT_EQ(player->bookMusic(), "tension");
    // On the way from "two" the "none" row runs again, and the skipped row with the unknown track
    // then leaves its empty name standing.
    EXPECT_TRUE(advanceTo("four"));
    EXPECT_EQ(player->bookMusic(), "");
    EXPECT_EQ(problems, std::vector<std::string>{"test/test_book.book, sheet first, row 6: Music names no track of the "
                                                 "music folder ('waltz_of_nowhere'); the row is skipped"});
    player->endScenario();
    EXPECT_EQ(player->bookMusic(), std::nullopt);
}

TEST_F(NovelPlayerTest, AVoiceRowSpeaksTheNextLineOnTheVoiceChannelAndTheLineAfterItEndsIt)
{
    // Rows with and without a usable clip are mixed with plain lines. The row numbers in the
    // problems count the header as 0, so the empty clip is row 4 and the one with ".." is row 6;
    // the good clip right after that one must still play for "four".
    useBook({{"first", {header(), {"Voice", "yuzuki/morning"}, text("", "one"), text("", "two"), {"Voice", ""},
                           text("", "three"), {"Voice", "hazuki/../coffee"}, {"Voice", "hazuki/coffee"}, text("", "four"),
                           {"Voice", "chitose/manuscript"}, text("", "five"), text("", "six")}}});
    NovelSettings settings = player->settings();
    settings.volumes.voice = 0.5f;
    player->setSettings(settings);
    // take() also empties the record, so each comparison below sees just the sounds since the one
    // before. This call drops the volumes entry made by setSettings().
    audio.take();
    using Heard = std::vector<std::string>;
    player->jumpToLabel("first");
    // The voice comes before the page sound because its row runs before the line it belongs to is
    // shown.
    EXPECT_EQ(audio.take(), (Heard{"voice yuzuki/morning", "sound page"}));
    EXPECT_TRUE(advanceTo("two"));
    EXPECT_EQ(audio.take(), (Heard{"sound page", "stop voice"}));
    EXPECT_TRUE(advanceTo("three"));
    EXPECT_EQ(audio.take(), (Heard{"sound page"})) << "a row without a clip plays nothing";
    EXPECT_TRUE(advanceTo("four"));
    EXPECT_EQ(audio.take(), (Heard{"voice hazuki/coffee", "sound page"}));
    // The next voice replaces the one speaking, and closing the story ends it.
    EXPECT_TRUE(advanceTo("five"));
    // No "stop voice" appears between the two clips: starting the new one is enough to replace the
    // old.
    EXPECT_EQ(audio.take(), (Heard{"voice chitose/manuscript", "sound page"}));
    player->endScenario();
    EXPECT_EQ(audio.take(), (Heard{"stop voice"}));
    EXPECT_EQ(audio.volumes().voice, 0.5f);
    EXPECT_EQ(problems, (std::vector<std::string>{
        "test/test_book.book, sheet first, row 4: Voice needs a clip name in Arg1; the row is skipped",
        "test/test_book.book, sheet first, row 6: Voice names 'hazuki/../coffee', which is not a clip name (parts of a "
        "path, joined by /); the row is skipped"}));
}

TEST_F(NovelPlayerTest, TheVolumesAreKeptWithTheSettingsAndAnOlderFileTakesTheDefaults)
{
    NovelSettings settings = player->settings();
    settings.volumes = {0.35f, 0.f, 1.f, true};
    player->setSettings(settings);
    // The record shows one decimal. As a float, 0.35 lies slightly below that value, so it prints
    // as 0.3 and not 0.4.
    EXPECT_EQ(audio.played().back(), "volumes 0.3 0.0 1.0 muted");
    // A new player over the same save folder acts as a restart, and the values expected next are
    // the exact ones, not the rounded ones of the record.
    makePlayer();
    EXPECT_EQ(player->settings().volumes, (AudioVolumes{0.35f, 0.f, 1.f, true}));

    // A settings file from before the game had sound.
    std::ofstream(folder / "novel" / "settings.json", std::ios::trunc) << R"({"textSpeed": 80})";
    // The old player is destroyed before the new one reads the file, so this also depends on its
    // not writing its own settings as it goes.
    makePlayer();
    EXPECT_EQ(player->settings().text_speed, 80);
    EXPECT_EQ(player->settings().volumes, AudioVolumes{});
    EXPECT_EQ(errors, std::vector<std::string>{});
}

}
}
