/*
 * Checks the script language that drives the game: parsing text into steps, and running the steps
 * against a host. Parsing gives either the whole list of steps or one error with its line number.
 * Running hands the steps to the host in order; a host call answers nothing on success or a reason
 * on failure, and the first reason ends the run with the line of its step. A recording host stands
 * in for the game, so the exact sequence of calls can be compared.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(Script, ParsesEveryStep)
{
    auto result = parseScript("# open the shop\n"
                              "wait 30\n"
                              "\n"
                              "tap Canvas/U1/Bg/ShopButton\r\n"
                              "type U7/Mail/Input  yuzu@example.jp and more \n"
                              "flick left\n"
                              "flick down\n"
                              "screenshot shots/shop.png\n"
                              "dump tree.txt\n"
                              "sleep 1500\n");
    // The message reads the error alternative only when the check has failed, which is when the
    // variant holds it.
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(result))
        << std::get<ScriptError>(result).message;
    auto const& steps = std::get<std::vector<ScriptStep>>(result);
    // An assertion rather than an expectation, because the indexing below would run past a shorter
    // list.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Wait);
    EXPECT_EQ(steps[0].frames, 30);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Tap);
    EXPECT_EQ(steps[1].target, "Canvas/U1/Bg/ShopButton");
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::Type);
    EXPECT_EQ(steps[2].target, "U7/Mail/Input");
    // The path ends at the first blank and the rest of the line is the text: blanks inside it
    // stay, those around it go.
    EXPECT_EQ(steps[2].text, "yuzu@example.jp and more");
    EXPECT_EQ(steps[3].direction, FlickDirection::Left);
    EXPECT_EQ(steps[4].direction, FlickDirection::Down);
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::Screenshot);
    EXPECT_EQ(steps[5].target, "shots/shop.png");
    EXPECT_EQ(steps[6].kind, ScriptStep::Kind::Dump);
    EXPECT_EQ(steps[6].line, 9);
    EXPECT_EQ(steps[7].kind, ScriptStep::Kind::Sleep);
    EXPECT_EQ(steps[7].milliseconds, 1500);
}

// Raw input: what a hand or a key does, one event a frame.
TEST(Script, RawInputStepsGiveTheEventsAsTheBackendWould)
{
    // The first pointer line leaves out the finger id, which then is 0. Coordinates may have
    // fractions, and the last wheel line gives a position where the one before it does not.
    auto result = parseScript("pointer down 100 200\n"
                              "pointer move 120.5 180 1\n"
                              "pointer up 120.5 180 1\n"
                              "pointer cancel 0 1334 7\n"
                              "key Escape\n"
                              "key back\n"
                              "key Return\n"
                              "wheel -2\n"
                              "wheel 0.5 10 20\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptStep>>(result))
        << std::get<ScriptError>(result).message;
    auto const& steps = std::get<std::vector<ScriptStep>>(result);
    ASSERT_EQ(steps.size(), 9u);
    // Pointer, key and wheel lines all share one kind of step; the alternative held in its input
    // tells them apart.
    for (ScriptStep const& step : steps)
        EXPECT_EQ(step.kind, ScriptStep::Kind::Input) << step.line;
    struct Pointer {
        PointerEvent::Kind kind;
        Vec2 at;
        int64_t id;
    };
    Pointer const pointers[] = {{PointerEvent::Kind::Down, {100, 200}, 0}, {PointerEvent::Kind::Move, {120.5f, 180}, 1},
        {PointerEvent::Kind::Up, {120.5f, 180}, 1}, {PointerEvent::Kind::Cancel, {0, 1334}, 7}};
    // The four pointer lines come first in the script, so the same index serves both lists.
    for (size_t i = 0; i < std::size(pointers); ++i) {
        auto const& event = std::get<PointerEvent>(steps[i].input);
        EXPECT_EQ(event.kind, pointers[i].kind) << i;
        // Exact comparison works here because 120.5 and the whole numbers have exact float values.
        EXPECT_EQ(event.position.x, pointers[i].at.x) << i;
        EXPECT_EQ(event.position.y, pointers[i].at.y) << i;
        EXPECT_EQ(event.pointer_id, pointers[i].id) << i;
    }
    EXPECT_EQ(std::get<KeyEvent>(steps[4].input).key, Key::Escape);
    EXPECT_EQ(std::get<KeyEvent>(steps[5].input).key, Key::Escape) << "the phone's back key is Escape";
    EXPECT_EQ(std::get<KeyEvent>(steps[6].input).key, Key::Enter);
    auto const& wheel = std::get<WheelEvent>(steps[7].input);
    EXPECT_EQ(wheel.notches.y, -2);
    // A wheel line without a position is placed at half the canvas width.
    EXPECT_EQ(wheel.position.x, kCanvasWidth / 2);
    auto const& placed = std::get<WheelEvent>(steps[8].input);
    EXPECT_EQ(placed.notches.y, 0.5f);
    EXPECT_EQ(placed.position.y, 20);
}

TEST(Script, BadLinesGiveTheirNumber)
{
    struct Case {
        char const* text;
        int line;
        char const* message;
    };
    Case const cases[] = {
        {"wait 1\nwiat 2\n", 2, "unknown step \"wiat\""},
        {"wait\n", 1, "wait needs a number of frames"},
        {"wait ten\n", 1, "wait needs a number of frames from 0, not \"ten\""},
        {"wait -1\n", 1, "wait needs a number of frames from 0, not \"-1\""},
        {"tap\n", 1, "tap needs an object path"},
        {"tap A/B C\n", 1, "tap needs an object path"},
        {"await\n", 1, "await needs an object path"},
        {"# c\nflick sideways\n", 2, "flick needs left, right, up or down, not \"sideways\""},
        {"type\n", 1, "type needs an object path and the text"},
        {"screenshot\n", 1, "screenshot needs a file name"},
        {"pointer press 1 2\n", 1, "pointer needs down, move, up or cancel, then X Y in canvas units and an optional finger id"},
        {"pointer down 1\n", 1, "pointer needs down, move, up or cancel, then X Y in canvas units and an optional finger id"},
        {"pointer down x 2\n", 1, "pointer needs X Y in canvas units, not \"x 2\""},
        {"pointer up 1 2 -3\n", 1, "pointer needs a finger id from 0, not \"-3\""},
        {"key\n", 1, "key needs a key name"},
        {"key Home\n", 1, "key needs Escape, Back, Return, Space, Backspace, Left, Right, Up or Down, not \"Home\""},
        {"wheel\n", 1, "wheel needs the notches turned (away from the player above 0), then an optional X Y"},
        {"wheel 1 2\n", 1, "wheel needs the notches turned (away from the player above 0), then an optional X Y"},
    };
    for (Case const& c : cases) {
        auto result = parseScript(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(result)) << c.text;
        EXPECT_EQ(std::get<ScriptError>(result).line, c.line) << c.text;
        EXPECT_EQ(std::get<ScriptError>(result).message, c.message);
    }
}

// A host that plays nothing: it notes most calls in order and fails only for the path "Missing".
// Flicks, screenshots and dumps succeed without leaving an entry, so a test cannot tell from the
// log whether they ran.
class RecordingHost final : public ScriptHost {
public:
    std::optional<std::string> runFrames(long frames) override
    {
        log.push_back("frames " + std::to_string(frames));
        return std::nullopt;
    }
    std::optional<std::string> tap(std::string const& path) override
    {
        // Logged before the answer is chosen, so a tap that fails is in the log as well.
        log.push_back("tap " + path);
        if (path == "Missing")
            return "no object at Missing";
        return std::nullopt;
    }
    // "Late" takes taps from the third time it is asked; "Missing" never does.
    std::optional<std::string> whyNotTappable(std::string const& path) override
    {
        log.push_back("ask " + path);
        // The counter moves only for "Late", since the && stops at any other path. Its first and
        // second asks give 1 and 2, both below 3, and are refused; the third gives 3 and is
        // accepted.
        if (path == "Missing" || (path == "Late" && ++late_asked < 3))
            return "not yet";
        return std::nullopt;
    }
    std::optional<std::string> type(std::string const& path, std::string const& text) override
    {
        log.push_back("type " + path + " " + text);
        return std::nullopt;
    }
    std::optional<std::string> flick(FlickDirection) override { return std::nullopt; }
    std::optional<std::string> screenshot(std::string const&) override { return std::nullopt; }
    std::optional<std::string> dump(std::string const&) override { return std::nullopt; }
    std::optional<std::string> send(InputEvent const& event) override
    {
        // Only key events are told apart; pointer and wheel events both log as "input".
        log.push_back(std::holds_alternative<KeyEvent>(event) ? "key" : "input");
        return std::nullopt;
    }

    std::vector<std::string> log;
    // Kept for the life of the host, so once "Late" has been accepted it stays accepted.
    int late_asked = 0;
};

// Await runs frames until its object takes taps, and fails with the reason once the time is up.
TEST(Script, AwaitRunsFramesUntilItsObjectTakesTaps)
{
    RecordingHost host;
    // An empty result means the run reached its end without an error.
    EXPECT_FALSE(runScript(std::get<std::vector<ScriptStep>>(parseScript("await Late\ntap Late\n")), host));
    // Await asks first and runs one frame after each refusal, so three asks cost two frames. The
    // tap then goes straight to the host without asking again.
    EXPECT_EQ(host.log, (std::vector<std::string>{"ask Late", "frames 1", "ask Late", "frames 1", "ask Late",
                                                  "tap Late"}));

    // With no time allowed, the refusal of "Missing" ends the wait. The message joins the time
    // limit with the host's last reason, and the line is that of the await, not of the wait before
    // it.
    auto error = runScript(std::get<std::vector<ScriptStep>>(parseScript("wait 1\nawait Missing\n")), host,
                           std::chrono::milliseconds(0));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 2);
    EXPECT_EQ(error->message, "still not there after 0 s: not yet");
}

TEST(Script, StopsAtTheFirstStepThatCannotBeDone)
{
    auto steps = std::get<std::vector<ScriptStep>>(parseScript("wait 2\ntap A\n\ntap Missing\ntype F x\n"));
    RecordingHost host;
    auto error = runScript(steps, host);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 4);
    EXPECT_EQ(error->message, "no object at Missing");
    // The failed tap is the last entry: the type step after it never reaches the host.
    EXPECT_EQ(host.log, (std::vector<std::string>{"frames 2", "tap A", "tap Missing"}));
}

}
}
