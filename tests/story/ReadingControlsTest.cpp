// The reader's controls in a chapter read as a player reads it, from the real first start: the
// reading preferences (from the message window and from the settings), the quick save and load,
// rolling back and forward, the backlog jump, hiding the window, keys and the wheel, and the
// one-thumb layout of a phone.

#include "StoryGame.h"

#include "platform/base/Utf8.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/novel/NovelSaveManager.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace qm {
namespace {

// Each test begins on the first line of the first chapter, where SetUp leaves it. Controls are
// worked through the window's buttons, keys, the wheel or raw pointer events, and the results are
// read from the player: its text, backlog, stage, modes and settings. Timings are counted in
// frames at 60 a second.
class ReadingControlsTest : public testing::StoryGame {
protected:
    static constexpr char const* kPlayer = "NovelLayer/NovelPlayer";
    static constexpr char const* kWindow = "NovelLayer/NovelPlayer/Game/Window";

    // Home, the first pair's first volume, its first chapter up to its first line.
    void SetUp() override
    {
        StoryGame::SetUp();
        openPair();
        openVolumes();
        openVolume(1);
        read();
    }
    void press(std::string const& button) { harness.tap(std::string(kWindow) + "/Buttons/" + button); }
    std::string text() { return player().currentText(); }
    // Taps the reading view until another line shows.
    void nextLine()
    {
        std::string const before = text();
        // A tap on a line still being typed may only complete it, so one tap is not enough. The
        // change is seen by the text alone: a following line with the same words would not be
        // noticed and would be tapped past.
        for (int i = 0; i < 200 && text() == before; ++i)
            harness.tap(kAdvance);
        ASSERT_NE(text(), before) << "no line after " << before;
    }
    // One tap on a complete line, then frames until the next line shows: no later tap completes
    // it early.
    void readOnOnce()
    {
        // Meant for timing. nextLine may tap again just as the new line appears and complete it,
        // which would spoil a count of its typing frames. Here only frames follow the last tap, up
        // to 600 of them, or ten seconds.
        if (!player().lineComplete())
            harness.tap(kAdvance);
        std::string const before = text();
        harness.tap(kAdvance);
        for (int i = 0; i < 600 && text() == before; ++i)
            frame();
        ASSERT_NE(text(), before);
    }
    // The frames until auto-forward leaves the complete line shown: to the next line or to a
    // wait before it.
    int framesUntilAutoMovesOn()
    {
        // Call this with a complete line showing. While the line is still being typed the
        // condition holds at once and the result is 0.
        std::string const complete = text();
        return framesUntil([&] { return text() != complete || !player().lineComplete(); });
    }
    void tapObject(Object& object)
    {
        // The tap point depends on where the object lies, so the layout is brought up to date
        // first. This helper serves objects reached as children of a list, where there is no fixed
        // path to tap.
        harness.engine().layout();
        Vec2 const at = harness.engine().pointer().tapPoint(object);
        harness.pointer(PointerEvent::Kind::Down, at);
        harness.step();
        harness.pointer(PointerEvent::Kind::Up, at);
        harness.step();
    }
    std::string lineShown() { return player().backlog().back().text; }
    void readLines(int count)
    {
        for (int i = 0; i < count; ++i)
            nextLine();
    }
    // Frames until the line shown is complete, then until the next one shows (auto-forward).
    int framesUntil(std::function<bool()> const& done, int limit = 2000)
    {
        // The condition is tested before the first frame, so something already true costs 0
        // frames. If it never comes true the limit is returned, and the caller's comparison fails
        // instead of the test hanging.
        int frames = 0;
        while (!done() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    void choose(std::string const& row, std::string const& choice, std::string const& panel)
    {
        harness.tap(panel + "/Rows/" + row + "/" + choice);
    }
    // Counts code points because the speeds are per character. A line of ten kana takes 30 bytes
    // in UTF-8 and has to count as 10.
    size_t lineLength() { return utf8::codePoints(player().backlog().back().text).size(); }
    void answerYes()
    {
        ASSERT_TRUE(player().asking());
        harness.tap(std::string(kPlayer) + "/Confirm/Box/Yes");
    }
};

TEST_F(ReadingControlsTest, PreferencesSetTheTypingAndAutoForwardTimingsAndAreKept)
{
    std::string const panel = std::string(kPlayer) + "/Prefs";
    // per_second is the typing speed in characters, where 0 stands for no typing at all. delay and
    // per_char are the seconds that auto-forward waits per line and per character.
    struct Pace {
        char const* text_speed;
        float per_second;
        char const* auto_speed;
        double delay;
        double per_char;
    };
    // There are four text speeds and three auto speeds in the table, so Fast auto appears twice.
    for (Pace const& pace : {Pace{"Slow", 20, "Slow", 2.0, 0.08}, Pace{"Normal", 40, "Normal", 1.2, 0.05},
             Pace{"Fast", 80, "Fast", 0.6, 0.025}, Pace{"Instant", 0, "Fast", 0.6, 0.025}}) {
        SCOPED_TRACE(std::string(pace.text_speed) + " text, " + pace.auto_speed + " auto");
        press("Config");
        ASSERT_TRUE(shown(panel));
        choose("TextSpeed", pace.text_speed, panel);
        choose("AutoSpeed", pace.auto_speed, panel);
        std::string const before = text();
        harness.tap(panel + "/Close");
        frame();
        ASSERT_FALSE(shown(panel));
        EXPECT_EQ(text(), before) << "nothing read on while the panel was open";

        // Typing: the new line shows at the tap's frame, which types its first share.
        readOnOnce();
        size_t const length = lineLength();
        int const typing = framesUntil([&] { return player().lineComplete(); });
        // A line of 20 characters at Slow takes 20 * 60 / 20 - 1 = 59 frames, at Fast 20 * 60 / 80
        // - 1 = 14. One is taken off because the frame that shows the line has already typed its
        // share.
        double const expected_typing = pace.per_second > 0 ? length * 60.0 / pace.per_second - 1 : 0;
        EXPECT_NEAR(typing, expected_typing, 1.0) << length << " characters";

        // Auto-forward waits its delay and its share per character once the line is complete.
        press("Auto");
        ASSERT_TRUE(player().autoMode());
        readOnOnce();
        // The count is dropped on purpose: this only brings the line to its end, where the wait to
        // be measured begins.
        framesUntil([&] { return player().lineComplete(); });
        // For 20 characters at Normal this gives (1.2 + 0.05 * 20) * 60 - 1 = 131 frames.
        double const expected_wait = (pace.delay + pace.per_char * static_cast<double>(lineLength())) * 60 - 1;
        EXPECT_NEAR(framesUntilAutoMovesOn(), expected_wait, 1.0);
        // Turned off before the next pass, which expects the text to stay put once its panel is
        // closed.
        press("Auto");
        ASSERT_FALSE(player().autoMode());
    }

    // The other three rows; every choice is kept in the data folder across a restart.
    press("Config");
    choose("TextSize", "Large", panel);
    EXPECT_EQ(player().messageStyle().font_size, 34);
    choose("Skip", "All", panel);
    choose("AutoAfterMenu", "Stop", panel);
    harness.tap(panel + "/Close");
    // Read while the game is still running, right after the panel closed: the choices must be on
    // disk by then, not only once the game ends.
    std::ifstream file(dataFolder() / "novel" / "settings.json");
    std::string const stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(stored.find("\"skipUnread\":true"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"autoAfterMenu\":false"), std::string::npos) << stored;
    restart();
    NovelSettings const kept = player().settings();
    // The speed of 0 is Instant, left by the last pass of the loop, and the size of 34 is Large.
    EXPECT_EQ(kept.text_speed, 0);
    EXPECT_EQ(kept.text_size, 34);
    EXPECT_TRUE(kept.skip_unread);
    EXPECT_FALSE(kept.auto_after_menu);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ReadingControlsTest, TheSampleLineTypesAtTheChosenSpeedAndTheNoteFollowsTheChoices)
{
    std::string const panel = std::string(kPlayer) + "/Prefs";
    press("Config");
    choose("TextSpeed", "Slow", panel);
    // Ten frames at 20 characters a second type about three characters, so the sample cannot be
    // finished and its Next mark must still be hidden.
    frame(10);
    EXPECT_FALSE(shown(panel + "/Sample/Next")) << "still typing at 20 a second";
    choose("TextSpeed", "Instant", panel);
    frame();
    EXPECT_TRUE(shown(panel + "/Sample/Next"));
    EXPECT_EQ(harness.labelText(panel + "/Rows/TextSpeed/Instant/Text"), "瞬間");
    std::string const read_only = harness.labelText(panel + "/Note");
    choose("Skip", "All", panel);
    EXPECT_NE(harness.labelText(panel + "/Note"), read_only);
    harness.key(Key::Escape);
    frame();
    EXPECT_FALSE(shown(panel));
    EXPECT_TRUE(player().lineComplete() || !player().currentText().empty());
}

TEST_F(ReadingControlsTest, SkipAndAutoForwardFollowTheirPreferences)
{
    // Skip of read lines stops at once on a first reading; skip of all runs on.
    NovelSettings settings = player().settings();
    // With instant text no line is left half typed, so the tests of skipping do not depend on
    // typing time.
    settings.text_speed = 0;
    player().setSettings(settings);
    press("Skip");
    frame(2);
    EXPECT_FALSE(player().skipMode());
    settings.skip_unread = true;
    player().setSettings(settings);
    size_t const lines = player().backlog().size();
    press("Skip");
    frame(2);
    EXPECT_TRUE(player().skipMode());
    // Two frames must add more than two lines. Starting from a backlog of 5, at least 8 are
    // needed.
    EXPECT_GT(player().backlog().size(), lines + 2) << "unread lines pass by";
    press("Skip");

    // Auto-forward stays on after a menu, and waits while the game's menu lies over the story.
    settings.text_speed = 0;
    player().setSettings(settings);
    press("Auto");
    press("Menu");
    std::string const under = text();
    seconds(6);
    EXPECT_EQ(text(), under) << "nothing read on under the common menu";
    harness.key(Key::Escape);
    seconds(0.5);
    // Auto-forward holds still while anything lies over the story, so the menu must really be gone
    // before the next wait can mean something.
    ASSERT_FALSE(somethingOverTheNovelLayer());
    EXPECT_TRUE(player().autoMode());
    // The same six seconds as under the menu. That the text moves on now shows that the earlier
    // wait was long enough and that the menu was what held it.
    seconds(6);
    EXPECT_NE(text(), under);

    // Set to stop, a menu turns it off.
    settings.auto_after_menu = false;
    player().setSettings(settings);
    // The backlog counts as a menu for this preference as well.
    press("Log");
    harness.key(Key::Escape);
    EXPECT_FALSE(player().autoMode());
}

TEST_F(ReadingControlsTest, AQuickSaveComesBackToItsLineAndStage)
{
    press("QLoad");
    EXPECT_FALSE(player().asking()) << "no quick save yet";
    EXPECT_EQ(harness.labelText(std::string(kPlayer) + "/Game/Notice/Text"), "このお話のクイックセーブはありません");
    readLines(3);
    std::string const saved = text();
    std::string const saved_line = lineShown();
    // Kept by value, so it can be compared with the stage after reading on and again after
    // loading.
    NovelVisualState const stage = player().stage().state();
    press("QSave");
    EXPECT_TRUE(shown(std::string(kPlayer) + "/Game/Notice"));
    EXPECT_EQ(harness.labelText(std::string(kPlayer) + "/Game/Notice/Text"), "クイックセーブしました");
    EXPECT_EQ(player().saves().slot(NovelSaveManager::kQuickSlot).title, saved_line);
    readLines(8);
    // Had the eight lines left the stage as it was, finding it equal after the load would not show
    // that it was restored.
    ASSERT_NE(player().stage().state(), stage) << "the stage changed since the quick save";

    press("QLoad");
    // Answering No must leave the reader on the later line; only the second request goes through
    // with the load.
    harness.tap(std::string(kPlayer) + "/Confirm/Box/No");
    EXPECT_NE(text(), saved);
    press("QLoad");
    answerYes();
    frame();
    EXPECT_EQ(text(), saved);
    EXPECT_EQ(player().stage().state(), stage);
    EXPECT_TRUE(game().isNovelReading) << "the same chapter, still read";
    EXPECT_EQ(player().label(), "kashi_main_001");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ReadingControlsTest, AQuickSaveOfAnotherStoryIsNotOfferedInTheStoryRead)
{
    readLines(2);
    press("QSave");
    // There is one quick slot for all stories. Its label is what ties the save to its story, and
    // once the next chapter plays it no longer matches.
    ASSERT_EQ(player().saves().slot(NovelSaveManager::kQuickSlot).label, "kashi_main_001");
    readChapter();
    ASSERT_TRUE(game().isNovelReading);
    ASSERT_EQ(player().label(), "kashi_main_002") << "the next chapter plays";
    // A new chapter can begin without a line on screen, so up to 120 frames are allowed for the
    // first one.
    for (int i = 0; i < 120 && text().empty(); ++i)
        frame();
    seconds(2);  // the quick save's notice is long gone

    press("QLoad");
    EXPECT_FALSE(player().asking()) << "no question for a quick save of another story";
    EXPECT_TRUE(shown(std::string(kPlayer) + "/Game/Notice"));
    EXPECT_EQ(harness.labelText(std::string(kPlayer) + "/Game/Notice/Text"), "このお話のクイックセーブはありません");
    EXPECT_EQ(player().label(), "kashi_main_002");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ReadingControlsTest, RollingBackThreeLinesAndForwardAgainReturnsToTheSameLine)
{
    std::vector<std::string> seen{text()};
    std::vector<NovelVisualState> stages{player().stage().state()};
    for (int i = 0; i < 6; ++i) {
        nextLine();
        frame(30);  // past the line's fades
        seen.push_back(text());
        stages.push_back(player().stage().state());
    }
    size_t const lines = player().backlog().size();
    // Switched on only so that rolling back has something to stop.
    press("Auto");
    for (int back = 1; back <= 3; ++back) {
        press("Rewind");
        // seen holds seven lines, the first and six more. One step back must show index 5, three
        // steps index 3, each with the stage recorded for it.
        EXPECT_EQ(text(), seen[seen.size() - 1 - back]);
        EXPECT_EQ(player().stage().state(), stages[stages.size() - 1 - back]);
    }
    EXPECT_FALSE(player().autoMode()) << "rolling back stops auto-forward";
    EXPECT_EQ(player().linesAhead(), 3u);
    for (int forward = 2; forward >= 0; --forward) {
        press("Forward");
        EXPECT_EQ(text(), seen[seen.size() - 1 - forward]);
    }
    EXPECT_EQ(player().stage().state(), stages.back());
    // Going back and forward must neither lose entries nor add the same lines a second time.
    EXPECT_EQ(player().backlog().size(), lines);
    press("Forward");
    EXPECT_EQ(text(), seen.back()) << "no further than where the reader was";

    // Reading on after a rollback goes the same way and leaves nothing ahead.
    press("Rewind");
    press("Rewind");
    nextLine();
    // Two steps back from index 6 lead to index 4 with two lines ahead. Reading one line lands on
    // index 5, which is size - 2, and the last line is still ahead.
    EXPECT_EQ(text(), seen[seen.size() - 2]);
    EXPECT_EQ(player().linesAhead(), 1u);
}

TEST_F(ReadingControlsTest, ABacklogLineAsksThenRollsBackToIt)
{
    std::vector<std::string> seen{text()};
    for (int i = 0; i < 4; ++i) {
        nextLine();
        seen.push_back(text());
    }
    std::string const content = "NovelLayer/NovelPlayer/Backlog/List/Viewport/Content";
    press("Log");
    ASSERT_TRUE(player().backlogOpen());
    Object& list = harness.require(content);
    // The backlog has one entry for each line read, oldest first, so a child's index is also its
    // index in seen.
    ASSERT_EQ(list.childCount(), seen.size());
    tapObject(*list.children().front());
    ASSERT_TRUE(player().asking());
    EXPECT_EQ(harness.labelText(std::string(kPlayer) + "/Confirm/Box/Text"), "この行まで戻りますか？");
    harness.tap(std::string(kPlayer) + "/Confirm/Box/No");
    EXPECT_TRUE(player().backlogOpen());
    EXPECT_EQ(text(), seen.back());

    tapObject(*list.children()[1]);
    answerYes();
    EXPECT_FALSE(player().backlogOpen());
    EXPECT_EQ(text(), seen[1]);
    EXPECT_EQ(player().backlog().size(), 2u);
    // With five lines read, a jump to index 1 keeps two in the backlog and puts 5 - 2 = 3 ahead.
    // The later lines are not lost; they can still be rolled forward to.
    EXPECT_EQ(player().linesAhead(), seen.size() - 2);

    // The line shown has nothing to go back to.
    press("Log");
    tapObject(*harness.require(content).children().back());
    EXPECT_FALSE(player().asking());
}

TEST_F(ReadingControlsTest, HidingTheWindowShowsThePictureUntilATapBringsItBack)
{
    std::string const line = text();
    // Auto-forward is on while the window is hidden. Without it, eight quiet seconds would not
    // show that hiding holds the reading back.
    press("Auto");
    press("Hide");
    EXPECT_FALSE(shown(kWindow));
    EXPECT_FALSE(shown("NovelLayer/PlayLayer")) << "the title bar goes with it";
    seconds(8);
    EXPECT_EQ(text(), line) << "nothing is read while the window is hidden";
    harness.tap(kAdvance);
    EXPECT_TRUE(shown(kWindow));
    EXPECT_EQ(text(), line) << "the tap only brought the window back";
    // The title bar comes back a frame later than the window, so it is not checked right after the
    // tap.
    frame();
    EXPECT_TRUE(shown("NovelLayer/PlayLayer"));
    press("Auto");

    // A long press hides it too, and its release reads nothing.
    harness.engine().layout();
    Vec2 const at = harness.engine().pointer().tapPoint(harness.require(kAdvance));
    harness.pointer(PointerEvent::Kind::Down, at);
    // After 20 frames, a third of a second, the window must still show; after 40, two thirds, it
    // must be hidden. The press therefore has to be recognised between the two.
    harness.step(20);
    EXPECT_TRUE(shown(kWindow)) << "a third of a second is no long press";
    harness.step(20);
    EXPECT_FALSE(shown(kWindow));
    // The release comes at the point where a tap would read on or bring the window back. Here it
    // must do neither.
    harness.pointer(PointerEvent::Kind::Up, at);
    harness.step();
    EXPECT_FALSE(shown(kWindow));
    EXPECT_EQ(text(), line);
    harness.tap(kAdvance);
    EXPECT_TRUE(shown(kWindow));
    EXPECT_EQ(text(), line);
}

TEST_F(ReadingControlsTest, KeysAndTheWheelDoWhatTheButtonsDo)
{
    NovelSettings slow = player().settings();
    slow.text_speed = 10;  // a line still types while each way is tried
    player().setSettings(slow);
    readLines(4);
    Vec2 const over = harness.engine().pointer().tapPoint(harness.require(kAdvance));
    struct Way {
        char const* name;
        std::function<void()> act;
    };
    struct Action {
        char const* what;
        std::vector<Way> ways;
        std::function<void()> check;  // what the action did, then undone
    };
    // Declared ahead of the actions because the rollback check captures it by reference and reads
    // the value set just before each way is tried.
    std::string before;
    // The inner lambda outlives the call that makes it, so the parameter is captured by value; a
    // reference would dangle. The same goes for key and button.
    auto wheel = [&](float notches) { return [&, notches] { harness.send(WheelEvent{over, {0, notches}}); frame(); }; };
    auto key = [&](Key k) { return [&, k] { harness.key(k); }; };
    auto button = [&](char const* name) { return [&, name] { press(name); }; };
    std::vector<Action> const actions{
        {"auto", {{"button", button("Auto")}, {"A", key(Key::A)}},
            [&] {
                EXPECT_TRUE(player().autoMode());
                player().setAuto(false);
            }},
        {"skip", {{"button", button("Skip")}, {"Tab", key(Key::Tab)}},
            [&] {
                EXPECT_TRUE(player().skipMode());
                player().setSkip(false);
            }},
        {"hide", {{"button", button("Hide")}, {"H", key(Key::H)}},
            [&] {
                EXPECT_TRUE(player().windowHidden());
                harness.key(Key::H);
                EXPECT_FALSE(player().windowHidden());
            }},
        {"rollback", {{"button", button("Rewind")}, {"Left", key(Key::Left)}, {"Page Up", key(Key::PageUp)}, {"wheel up", wheel(1)}},
            [&] {
                EXPECT_NE(text(), before);
                EXPECT_EQ(player().linesAhead(), 1u);
                player().rollForward();
            }},
        {"quick save", {{"button", button("QSave")}, {"F5", key(Key::F5)}},
            [&] {
                EXPECT_EQ(player().saves().slot(NovelSaveManager::kQuickSlot).title, lineShown());
                // The save is deleted and the slots are reloaded so that F5 has to make a save of
                // its own and cannot pass on the one left by the button.
                std::filesystem::remove(dataFolder() / "novel" / "save_7.json");
                player().reloadSaves();
                EXPECT_FALSE(player().saves().slot(NovelSaveManager::kQuickSlot).has_data);
            }},
    };
    for (Action const& action : actions) {
        for (Way const& way : action.ways) {
            SCOPED_TRACE(std::string(action.what) + " by " + way.name);
            before = text();
            way.act();
            action.check();
            EXPECT_EQ(text(), before);
        }
    }

    // Forward again, and the quick load's question, by each of their ways.
    for (auto const& forward : std::vector<Way>{{"button", button("Forward")}, {"Right", key(Key::Right)},
             {"Page Down", key(Key::PageDown)}, {"wheel down", wheel(-1)}}) {
        SCOPED_TRACE(std::string("forward by ") + forward.name);
        before = text();
        // Rolls back by a direct call so that each way forward has exactly one line to return to.
        player().rollback();
        forward.act();
        EXPECT_EQ(text(), before);
    }
    // The last action above removed its quick save, and without a new one the load would give a
    // notice instead of a question.
    player().quickSave();
    for (auto const& load : std::vector<Way>{{"button", button("QLoad")}, {"F9", key(Key::F9)}}) {
        SCOPED_TRACE(std::string("quick load by ") + load.name);
        load.act();
        EXPECT_TRUE(player().asking());
        harness.key(Key::Escape);
        EXPECT_FALSE(player().asking());
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ReadingControlsTest, OnAPhoneEveryControlIsUnderTheThumbAndBigEnough)
{
    readLines(2);
    harness.engine().layout();
    // The limit is 667. A button at y 500 that is 100 high ends at 600 and passes; one at y 600
    // ends at 700 and fails.
    float const half = 1334 / 2.f;
    auto check = [&](Object& holder) {
        int buttons = 0;
        // A std::function because a lambda cannot call itself by name. An inactive object ends the
        // walk there, so buttons below it are neither measured nor counted.
        std::function<void(Object&)> walk = [&](Object& object) {
            if (!object.activeSelf())
                return;
            // Objects named Advance and Bg are left out of the size and reach checks, but their
            // children are still walked.
            if (object.get<Button>() && object.name() != "Advance" && object.name() != "Bg") {
                ++buttons;
                Rect const r = object.worldRect();
                EXPECT_GE(r.h, 88) << object.path();
                EXPECT_LE(r.y + r.h, half) << object.path() << " is out of the thumb's reach";
                EXPECT_TRUE(harness.engine().pointer().whyNotTappable(object).empty()) << object.path();
            }
            for (auto const& child : object.children())
                walk(*child);
        };
        walk(holder);
        return buttons;
    };
    // The exact count matters: a button that was hidden or dropped would just be skipped by the
    // walk, and only the number would show it. Adding a control means changing the number here.
    EXPECT_EQ(check(harness.require(std::string(kWindow) + "/Buttons")), 12);
    press("Config");
    harness.engine().layout();
    // The choices, the close and the sound panel's button.
    EXPECT_EQ(check(harness.require(std::string(kPlayer) + "/Prefs")), 16);
    harness.tap(std::string(kPlayer) + "/Prefs/Close");
    press("Log");
    harness.engine().layout();
    EXPECT_EQ(check(harness.require(std::string(kPlayer) + "/Backlog/Close")), 1);
    tapObject(*harness.require(std::string(kPlayer) + "/Backlog/List/Viewport/Content").children().front());
    harness.engine().layout();
    EXPECT_EQ(check(harness.require(std::string(kPlayer) + "/Confirm")), 2);
}

TEST_F(ReadingControlsTest, TheSettingsOpenThePreferencesWhileReadingAndOverTheScreens)
{
    // While reading: the common menu, the settings opened from it, their reading entry.
    press("Menu");
    seconds(0.3);
    tapAndSettle("NovelLayer/Kyotu/Bg/Setting");
    ASSERT_TRUE(shown("NovelLayer/U7"));
    harness.tap("NovelLayer/U7/Body/Menu/Reading");
    ASSERT_TRUE(shown("NovelLayer/Prefs")) << "above the settings of the reading view";
    // The panel has to be the last child of the layer, since the settings are a child of the same
    // layer and it must lie above them.
    EXPECT_EQ(harness.require("NovelLayer").children().back()->name(), "Prefs");
    choose("TextSize", "Small", "NovelLayer/Prefs");
    EXPECT_EQ(player().settings().text_size, 26);
    // One Escape closes only the topmost panel. The settings need a second one, sent further
    // below.
    harness.key(Key::Escape);
    frame();
    EXPECT_FALSE(shown("NovelLayer/Prefs"));
    EXPECT_TRUE(shown("NovelLayer/U7")) << "back to the settings";

    // Over the screens, in English.
    harness.key(Key::Escape);
    seconds(0.3);
    harness.tap(std::string(kWindow) + "/Buttons/Back");
    seconds(0.6);
    setLanguage(1);
    harness.tap(header().showKyotu().path() + "/Bg/Setting");
    seconds(0.25);
    harness.tap("PopUpLayer/Kyotu/Bg/Setting");
    seconds(0.3);
    harness.tap("U7/Body/Menu/Reading");
    // The panel's parent follows the place it was opened from: the novel layer while reading, the
    // pop-up layer over the screens.
    ASSERT_TRUE(shown("PopUpLayer/Prefs"));
    frame();
    EXPECT_EQ(harness.labelText("PopUpLayer/Prefs/Title"), "Reading Preferences");
    EXPECT_EQ(harness.labelText("PopUpLayer/Prefs/Rows/TextSize/Small/Text"), "Small");
    harness.tap("PopUpLayer/Prefs/Close");
    frame();
    EXPECT_FALSE(shown("PopUpLayer/Prefs"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}
}
