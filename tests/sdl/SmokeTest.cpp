// The real program under a private Xvfb, and headless, on the test scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <signal.h>

#include "ChildProcess.h"
#include "ProgramTest.h"
#include "platform/media/ImageCodec.h"

namespace qm {
namespace {

using testing::ProcessResult;
namespace fs = std::filesystem;

// One object of a dumped tree, as readDump() takes it from a line; its path is the key of the map.
struct DumpLine {
    bool active = false;
    float alpha = 0;
    Rect rect;  // world units, origin bottom left
    std::string text;
};

// Turns a tree dump into a map from object path to state. A file that can't be opened gives an
// empty map, so callers check count() before at(), which would throw. If a path occurs twice, the
// later line wins.
std::map<std::string, DumpLine> readDump(fs::path const& file)
{
    std::map<std::string, DumpLine> lines;
    std::ifstream in(file);
    std::string line;
    // A line such as `A/B [on] a=0.5 (10,20 300x40) "Hi"` gives path A/B, active, alpha 0.5, the
    // rect 10, 20, 300, 40 and the text Hi. The quoted part may be absent, which leaves the text
    // empty. The path may hold no blanks, and lines of another shape are skipped.
    std::regex const pattern(R"(^(\S+) \[(on|off)\] a=([0-9.]+) \(([-0-9.]+),([-0-9.]+) ([0-9.]+)x([0-9.]+)\)(?: \"(.*)\")?$)");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, pattern))
            continue;
        lines[m[1]] = {m[2] == "on", std::stof(m[3]),
                       {std::stof(m[4]), std::stof(m[5]), std::stof(m[6]), std::stof(m[7])}, m[8]};
    }
    return lines;
}

// Weighs red, green and blue by 299, 587 and 114 thousandths to stay in whole numbers, hence the
// limit of 128 * 1000. The colour 200, 60, 60 gives 59800 + 35220 + 6840 = 101860 and counts as
// ink. Alpha is ignored, and a point outside the picture is no ink, so callers may pass rects that
// stick out.
bool isInk(Texture const& shot, int x, int y)
{
    if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height())
        return false;
    uint8_t const* p = shot.pixels() + (static_cast<size_t>(y) * shot.width() + x) * 4;
    return p[0] * 299 + p[1] * 587 + p[2] * 114 < 128 * 1000;
}

// World y grows upwards from the bottom edge while picture rows count down from the top. On a
// canvas 1334 high, a rect at y 1000 with height 100 starts at row 1334 - 1000 - 100 = 234.
int topRow(Rect world)
{
    return static_cast<int>(kCanvasHeight - world.y - world.h);
}

// Pixels darker than mid-grey inside a world rect of a 750 x 1334 picture.
long inkIn(Texture const& shot, Rect world)
{
    long ink = 0;
    // Fractions are cut off: a rect 10.7 wide is read as 10 columns.
    for (int y = 0; y < static_cast<int>(world.h); ++y)
        for (int x = 0; x < static_cast<int>(world.w); ++x)
            ink += isInk(shot, static_cast<int>(world.x) + x, topRow(world) + y);
    return ink;
}

// Of the pixels inked in either of two equally laid-out rects, the share inked in only one.
double inkMismatch(Texture const& shot, Rect a, Rect b)
{
    long either = 0;
    long one = 0;
    // Pixels are paired by their offset from each rect's own top left corner, over the size that
    // both rects share. A shift of the text inside one rect therefore counts as a mismatch.
    for (int y = 0; y < static_cast<int>(std::min(a.h, b.h)); ++y)
        for (int x = 0; x < static_cast<int>(std::min(a.w, b.w)); ++x) {
            bool const in_a = isInk(shot, static_cast<int>(a.x) + x, topRow(a) + y);
            bool const in_b = isInk(shot, static_cast<int>(b.x) + x, topRow(b) + y);
            // With 100 inked pixels in a, 80 in b and 60 of them at the same offsets, either is
            // 120 and one is 60, a mismatch of 0.5.
            either += in_a || in_b;
            one += in_a != in_b;
        }
    // Two blank rects give 0 instead of a division by zero, so they can't pass a check that asks
    // for a large mismatch.
    return either ? static_cast<double>(one) / either : 0;
}

// Looks at one pixel in seven, so the result is a lower bound on the number of colours. In a
// picture 750 wide the sampled columns shift by one from row to row, as 750 = 7 * 107 + 1, and no
// column is left out for good.
size_t distinctColours(Texture const& shot)
{
    std::map<uint32_t, int> colours;
    for (int i = 0; i < shot.width() * shot.height(); i += 7) {
        uint8_t const* p = shot.pixels() + static_cast<size_t>(i) * 4;
        // Packs the three channels into one key and leaves alpha out, so pixels that differ in
        // opacity alone count as one colour.
        colours[(p[0] << 16) | (p[1] << 8) | p[2]]++;
    }
    return colours.size();
}

// Mean difference per channel of two pictures; 255 when their sizes differ.
double meanDifference(Texture const& a, Texture const& b)
{
    // 255 is the largest mean there can be, so pictures of different sizes fail any lower limit.
    // The early return also keeps the loop, which runs over the size of a, from reading past the
    // end of b.
    if (a.width() != b.width() || a.height() != b.height())
        return 255;
    double difference = 0;
    // Alpha is one of the four channels averaged. Where it is equal it pulls the mean down: red,
    // green and blue each off by 4 give 12 / 4 = 3.
    size_t const n = static_cast<size_t>(a.width()) * a.height() * 4;
    for (size_t i = 0; i < n; ++i)
        difference += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
    return difference / n;
}

// A test puts together flags, starts the program through run() and then judges its exit status,
// its error output and the picture or dump it left in the test's folder. The member scene decides
// what is started, so a test that wants the game itself clears it before calling run() or
// command().
class SmokeTest : public testing::ProgramTest {
protected:
    // The fixture's own --scene comes first and the test's flags follow it. The scene is read at
    // each call, so a change to it affects later runs of the same test.
    std::vector<std::string> command(std::vector<std::string> const& args) const
    {
        std::vector<std::string> scene_args;
        if (!scene.empty())
            scene_args = {"--scene", scene};
        scene_args.insert(scene_args.end(), args.begin(), args.end());
        return programCommand(QM_SOURCE_DIR "/assets", scene_args);
    }

    // Waits for the program to end, with a limit of 60 seconds. A test that has to act while the
    // program runs uses ChildProcess instead.
    ProcessResult run(std::vector<std::string> args, std::vector<std::string> env = {})
    {
        return testing::runProcess(command(args), env, std::chrono::seconds(60));
    }

    // Returns void because the ASSERT macros leave a function with a plain return.
    void checkTestScene(testing::XvfbServer const& xvfb, std::string const& renderer);

    std::string scene = "layouts/test/showcase.scene";  // empty: the game itself
};

TEST_F(SmokeTest, WindowDrawsPicturesJapaneseAndEnglishTextAndTheFade)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    // One display serves both renderers. A failed ASSERT inside checkTestScene() ends that call
    // alone, so the second renderer is still tried.
    for (std::string renderer : {"gpu", "software"}) {
        SCOPED_TRACE(renderer);
        checkTestScene(*xvfb, renderer);
    }
}

// Takes the picture and the tree dump from the same run, so that the rects in the dump say where
// in the picture to look for each label's ink.
void SmokeTest::checkTestScene(testing::XvfbServer const& xvfb, std::string const& renderer)
{
    fs::path const shot_file = dir / (renderer + ".png");
    fs::path const dump_file = dir / (renderer + ".txt");
    ProcessResult const r = run({"--renderer", renderer, "--frames", "30", "--screenshot", shot_file.string(),
                                 "--dump-tree", dump_file.string()},
                                {"DISPLAY=" + xvfb.display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_EQ(r.err.find("rror"), std::string::npos) << r.err;

    std::string decode_error;
    TexturePtr shot = readImageFile(shot_file, &decode_error);
    ASSERT_TRUE(shot) << decode_error;
    // The ink helpers map world units to pixels one to one, so the later checks mean something at
    // exactly this size.
    ASSERT_EQ(shot->width(), 750);
    ASSERT_EQ(shot->height(), 1334);
    EXPECT_GT(distinctColours(*shot), 200u) << "the picture is blank or flat";

    auto const tree = readDump(dump_file);
    // These are ASSERTs because at() below throws on a missing path.
    ASSERT_TRUE(tree.count("Showcase/Panel/Japanese")) << "the test scene has changed";
    ASSERT_TRUE(tree.count("Showcase/Panel/MissingGlyphs"));
    DumpLine const& japanese = tree.at("Showcase/Panel/Japanese");
    DumpLine const& missing = tree.at("Showcase/Panel/MissingGlyphs");
    EXPECT_EQ(japanese.text, "探偵の街");
    long const japanese_ink = inkIn(*shot, japanese.rect);
    long const box_ink = inkIn(*shot, missing.rect);
    EXPECT_GT(box_ink, 0) << "the missing-glyph boxes drew nothing";
    // Asks for more than a fiftieth of the label's area: a rect of 300 x 100 needs over 600 inked
    // pixels.
    EXPECT_GT(japanese_ink, japanese.rect.w * japanese.rect.h / 50) << "the Japanese label drew almost nothing";
    // The same number of characters at the same size from the same corner: had the Japanese
    // text fallen back to the missing-glyph box, both would ink the same pixels.
    EXPECT_GT(inkMismatch(*shot, japanese.rect, missing.rect), 0.4)
        << "Japanese ink " << japanese_ink << ", missing-glyph ink " << box_ink;
    for (char const* label : {"Showcase/Panel/English24", "Showcase/Panel/English40", "Showcase/Panel/English64"}) {
        ASSERT_TRUE(tree.count(label)) << label;
        EXPECT_GT(inkIn(*shot, tree.at(label).rect), 0) << label;
    }
    ASSERT_TRUE(tree.count("Showcase/Fade"));
    // The fade is over well before frame 30, so this is its resting value; the tolerance covers
    // the rounding of the dumped number.
    EXPECT_NEAR(tree.at("Showcase/Fade").alpha, 0.5f, 0.01f);
}

TEST_F(SmokeTest, HeadlessPictureMatchesTheWindow)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    // Both runs last 30 frames, past the end of the fade, so they are compared on a still scene
    // and not somewhere in a transition.
    ProcessResult const window = run({"--frames", "30", "--window", "750x1334", "--screenshot", (dir / "w.png").string()},
                                     {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(window.exit_status, 0) << window.err;
    // The display variables are passed without a value here, so the headless run is not pointed at
    // the Xvfb that the window used.
    ProcessResult const headless = run({"--headless", "--frames", "30", "--screenshot", (dir / "h.png").string()},
                                       {"DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_EQ(headless.exit_status, 0) << headless.err;
    TexturePtr a = readImageFile(dir / "w.png");
    TexturePtr b = readImageFile(dir / "h.png");
    ASSERT_TRUE(a && b);
    // A mean of 4 in 255 is about 1.6 percent, which leaves room for small drawing differences. A
    // picture of another size yields 255 and fails.
    EXPECT_LT(meanDifference(*a, *b), 4.0) << "mean difference per channel";
}

TEST_F(SmokeTest, ClosingTheWindowPausesTheGameAndQuitsCleanly)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    fs::path const dump_file = dir / "at-quit.txt";
    std::vector<std::string> const env{"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // Started without --frames or a script, so the program doesn't stop by itself before the
    // signal comes.
    testing::ChildProcess game(command({"--dump-tree", dump_file.string()}), env);
    ASSERT_GT(game.pid(), 0);
    // Once the window exists, SDL turns a termination request into the window's quit event. A
    // window of the start-up that goes while the search walks the tree fails that search
    // ("BadWindow"): search again.
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Declared outside the loop because the condition and the check after it read the last result.
    // The time limit is looked at between searches, so one begun just before it may still use its
    // own 30 seconds.
    ProcessResult found;
    do
        found = testing::runProcess({"/usr/bin/xdotool", "search", "--sync", "--name", "^Quillmere$"}, env,
                                    std::chrono::seconds(30));
    while (found.exit_status != 0 && std::chrono::steady_clock::now() < give_up);
    // The signal must not be sent earlier: before SDL has its handler in place, SIGTERM would end
    // the process outright.
    ASSERT_EQ(found.exit_status, 0) << found.err;
    ::kill(game.pid(), SIGTERM);
    ProcessResult const r = game.wait(std::chrono::seconds(30));
    // No signal and status 0 together show that the program handled the request and ended by
    // itself; a process killed by SIGTERM would report that signal.
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_status, 0) << r.err;
    // The label in the dump shows that the scene tree was still whole when the program wrote it on
    // its way out.
    EXPECT_NE(readDump(dump_file).count("Showcase/Panel/Japanese"), 0u);
}

// Both runs share the test's folder, so the window run starts on the record that the headless run
// left. Neither accepts the terms, which is why the same script can wait for them twice.
TEST_F(SmokeTest, TheGameStartsAndKeepsThePlayerRecordAcrossRuns)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    fs::path const dump_file = dir / "game.txt";
    scene.clear();
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        // The game scene is loaded by a thread in real time: the run lasts until the first start's
        // terms take a tap, however long the machine takes.
        fs::path const script = dir / "until-terms.txt";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the program opens it.
        std::ofstream(script) << "await PopUpLayer/KiyakuPopUp/Bg/Toggle\n";
        std::vector<std::string> args{"--script", script.string(), "--dump-tree", dump_file.string()};
        if (headless)
            args.push_back("--headless");
        ProcessResult const r = run(args, {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_status, 0) << r.err;
        EXPECT_NE(readDump(dump_file).count("GameController"), 0u);
        // The pause at the end of the run writes the record; the next run reads it back.
        EXPECT_TRUE(fs::exists(dir / "profile" / "preferences.dat"));
        // In the second pass this also covers reading back the first run's record: a complaint
        // that mentions preferences would show up here.
        EXPECT_EQ(r.err.find("preference"), std::string::npos) << r.err;
    }
}

TEST_F(SmokeTest, PlayShowsAChapterInTheWindowForAGivenNumberOfFrames)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    scene.clear();
    fs::path const shot_file = dir / "play.png";
    ProcessResult const r = run({"--play", "kashi_main_001", "--frames", "60", "--window", "750x1334", "--screenshot",
                                    shot_file.string()},
        {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    TexturePtr shot = readImageFile(shot_file);
    ASSERT_TRUE(shot);
    EXPECT_GT(distinctColours(*shot), 200u) << "background, sprite and message window";
}

// The frame stats' first line: "frames N, presented M".
std::pair<int, int> framesAndPresented(std::string const& out)
{
    std::smatch m;
    // Output without that line gives -1 for both numbers, which fails the exact check on the frame
    // count.
    if (!std::regex_search(out, m, std::regex(R"(frames (\d+), presented (\d+))")))
        return {-1, -1};
    return {std::stoi(m[1]), std::stoi(m[2])};
}

// A still screen is neither drawn nor presented; every frame of a fade or of typing text is.
TEST_F(SmokeTest, OnlyFramesThatChangeArePresentedAndTheirTimesArePrinted)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    std::vector<std::string> const env{"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};

    // The test scene's fade takes 15 frames, then nothing moves.
    ProcessResult const still = run({"--frames", "120", "--frame-stats"}, env);
    ASSERT_EQ(still.exit_status, 0) << still.err;
    auto const [frames, presented] = framesAndPresented(still.out);
    // The first frame is not counted: 120 - 1 = 119.
    EXPECT_EQ(frames, 119) << "every frame after the first\n" << still.out;
    // The fade's 15 frames less the uncounted first one make 14. The upper limit of 20 allows a
    // few extra but stays far below the 119 that presenting a still screen would give.
    EXPECT_GE(presented, 14) << "every frame of the fade";
    EXPECT_LE(presented, 20) << still.out;
    // The newline in the pattern ties the name to the start of a row, and the blank required after
    // it keeps "frame" from matching the heading "frames 119".
    for (char const* part : {"update", "draw", "present", "frame"})
        EXPECT_TRUE(std::regex_search(still.out, std::regex(std::string("\n") + part +
                                                           R"( +p50 [0-9.]+ ms, p95 [0-9.]+ ms, p99 [0-9.]+ ms, worst [0-9.]+ ms)")))
            << part << " in\n" << still.out;

    // The first line of the chapter types out.
    scene.clear();
    ProcessResult const typing = run({"--play", "kashi_main_001", "--frames", "60", "--frame-stats", "--vsync", "off"}, env);
    ASSERT_EQ(typing.exit_status, 0) << typing.err;
    auto const [typed_frames, typed_presented] = framesAndPresented(typing.out);
    // Again one less than asked for, 60 - 1.
    EXPECT_EQ(typed_frames, 59) << typing.out;
    EXPECT_GE(typed_presented, 25) << "the first line types for longer than that\n" << typing.out;
}

// Two dumps catch two moments: the script's dump step runs while the question is open, and
// --dump-tree records the tree after the answer.
TEST_F(SmokeTest, PlayIsScriptedAsTheGameIsAndAsksBeforeLeavingTheScene)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    scene.clear();
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::string const mode = headless ? "headless" : "window";
        fs::path const script = dir / (mode + "-play.txt");
        fs::path const asked = dir / (mode + "-asked.txt");
        fs::path const after = dir / (mode + "-after.txt");
        // The question has to be dumped between the tap on Back and the tap on Yes. The five
        // frames at the end give the scene time to close before the last dump.
        std::ofstream(script) << "await NovelPlayer/Game/Window/Buttons/Back\n"
                                 "tap NovelPlayer/Game/Window/Buttons/Back\n"
                                 "dump " << asked.string() << "\n"
                                 "tap NovelPlayer/Confirm/Box/Yes\n"
                                 "wait 5\n";
        std::vector<std::string> args{"--play", "kashi_main_001", "--script", script.string(), "--dump-tree",
            after.string()};
        if (headless)
            args.push_back("--headless");
        ProcessResult const r = run(args, {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        ASSERT_EQ(r.exit_status, 0) << r.err;
        auto const question = readDump(asked);
        ASSERT_TRUE(question.count("NovelPlayer/Confirm/Box/Text")) << "no question before leaving";
        EXPECT_TRUE(question.at("NovelPlayer/Confirm").active);
        // The scene is still active under the question: asking alone must not end it.
        EXPECT_TRUE(question.at("NovelPlayer/Game").active);
        EXPECT_EQ(question.at("NovelPlayer/Confirm/Box/Text").text, "このシーンを終了しますか？");
        auto const left = readDump(after);
        ASSERT_TRUE(left.count("NovelPlayer/Game"));
        // The object stays in the tree and is merely switched off, so the check is on its active
        // flag and not on its absence.
        EXPECT_FALSE(left.at("NovelPlayer/Game").active) << "the scene ended on yes";
    }
}

TEST_F(SmokeTest, ComposeDrawsOneCharacterInItsRoomHeadlessAndInTheWindow)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    scene.clear();
    // A damaged record from a file, in the stored form: it draws what it can and says what not.
    std::ofstream(dir / "outfit.txt") << "202,203,204,202,201.202,yuzuki-face-2,non,111,I604,P401.non.P403,non,non,non,non,3,non,;\n";
    // The flags that both runs share, so that the two pictures show the same outfit and differ in
    // the way of drawing alone.
    std::vector<std::string> const compose{"--compose", "1", "--outfit-file", (dir / "outfit.txt").string(), "--frames", "2"};
    auto args = compose;
    args.insert(args.end(), {"--headless", "--screenshot", (dir / "h.png").string()});
    ProcessResult const headless = run(args, {"DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_EQ(headless.exit_status, 0) << headless.err;
    // Columns count from 0 along the commas: 202, 203, 204 and 202 are columns 0 to 3, so 201.202
    // is column 4. In the same way P401.non.P403 is column 9, which the next check names.
    EXPECT_NE(headless.err.find("Outfit of yuzuki, column 4: the accessory list \"201.202\" has 2 entries"), std::string::npos)
        << headless.err;
    EXPECT_NE(headless.err.find("Outfit of yuzuki, column 9: the slot list"), std::string::npos) << headless.err;
    args = compose;
    args.insert(args.end(), {"--window", "750x1334", "--screenshot", (dir / "w.png").string()});
    ProcessResult const window = run(args, {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    ASSERT_EQ(window.exit_status, 0) << window.err;
    TexturePtr a = readImageFile(dir / "h.png");
    TexturePtr b = readImageFile(dir / "w.png");
    ASSERT_TRUE(a && b);
    EXPECT_GT(distinctColours(*a), 100u) << "wallpaper, furniture, pets and two dressed characters";
    EXPECT_LT(meanDifference(*a, *b), 4.0) << "mean difference per channel";
}

TEST_F(SmokeTest, MissingDisplayIsOneClearLineNotACrash)
{
    // The variables are named without a value and --headless is left out, so the program wants a
    // window but has no display to open one on.
    ProcessResult const r = run({"--frames", "1"}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Xvfb"), std::string::npos) << r.err;
    // Exactly one newline means exactly one line; a stack of library messages would fail this even
    // if the right words were among them.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(SmokeTest, MissingFontAndPicturesAreLoggedAndTheRunGoesOn)
{
    // command() has already put the fixture's --scene in front, so this command line carries two.
    // The check for NoSuchPicture depends on the later one being used.
    ProcessResult const r = run({"--headless", "--frames", "3", "--font", (dir / "no-such-font.ttf").string(),
                                 "--scene", "layouts/test/missing-picture.scene", "--screenshot", (dir / "s.png").string()});
    EXPECT_EQ(r.signal, 0);
    // A missing font or picture leaves the status at 0, unlike a script step that can't be done,
    // which ends the run with 1.
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_NE(r.err.find("no-such-font.ttf"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("test/NoSuchPicture"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "s.png"));
}

TEST_F(SmokeTest, ScriptTapsTypesAndStopsAtTheFirstStepThatCannotBeDone)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::string const mode = headless ? "headless" : "window";
        fs::path const script = dir / (mode + ".txt");
        fs::path const dump_file = dir / (mode + "-after.txt");
        fs::path const shot_file = dir / (mode + "-step.png");
        // The failing tap is the eighth step, the number expected in the error. The dump and the
        // screenshot come before it, because nothing after a failed step is relied on.
        std::ofstream(script) << "wait 20\n"
                                 "tap Showcase/CountButton\n"
                                 "tap Showcase/CountButton\n"
                                 "type Showcase/Field 探偵 Quill\n"
                                 "flick left\n"
                                 "dump " << dump_file.string() << "\n"
                                 "screenshot " << shot_file.string() << "\n"
                                 "tap Showcase/NoSuchButton\n"
                                 "wait 5\n";
        std::vector<std::string> args{"--script", script.string()};
        if (headless)
            args.push_back("--headless");
        ProcessResult const r = run(args, {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        // Status 1 belongs to a step that fails while running; a script that can't be understood
        // gives 2.
        EXPECT_EQ(r.exit_status, 1) << r.err;
        EXPECT_NE(r.err.find(mode + ".txt:8: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Showcase/NoSuchButton"), std::string::npos) << r.err;
        auto const tree = readDump(dump_file);
        ASSERT_TRUE(tree.count("Showcase/CountButton/Text"));
        EXPECT_EQ(tree.at("Showcase/CountButton/Text").text, "Taps: 2");
        ASSERT_TRUE(tree.count("Showcase/Field/Text"));
        // The text to type is the whole rest of the line after the path, blank included.
        EXPECT_EQ(tree.at("Showcase/Field/Text").text, "探偵 Quill");
        EXPECT_TRUE(fs::exists(shot_file));
    }
}

// Raw input steps reach the real game as a hand or a key would: fingers by canvas position, the
// back key, the wheel.
TEST_F(SmokeTest, ScriptFingersTheBackKeyAndTheWheelReachTheGame)
{
    std::string error;
    auto xvfb = testing::XvfbServer::start(error);
    ASSERT_TRUE(xvfb) << error;
    scene.clear();
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::string const mode = headless ? "headless" : "window";
        // The first finger goes down at 375, 492, the middle of the button: (155 + 595) / 2 and
        // (452 + 532) / 2. The second has the id 1 and is cancelled before the first lifts, so the
        // tap must survive it.
        fs::path const script = dir / (mode + "-raw.txt");
        fs::path const turned = dir / (mode + "-turned.txt");
        fs::path const left = dir / (mode + "-left.txt");
        // Each pass needs a first start. With the profile of the headless run kept, the terms
        // would already be accepted and the window run would wait for them in vain.
        fs::remove_all(dir / "profile");
        // The terms' "I agree" lies at 155..595 x 452..532: pressed there by one finger while a
        // second one comes and goes without a tap; the wheel over the home screen's pages turns
        // them; the shop is left by the back key.
        std::ofstream(script) << "await PopUpLayer/KiyakuPopUp/Bg/Toggle\n"
                                 "pointer down 375 492\n"
                                 "pointer down 700 1300 1\n"
                                 "pointer cancel 700 1300 1\n"
                                 "pointer up 375 492\n"
                                 "await PopUpLayer/KiyakuPopUp/Bg/StartGame\n"
                                 "tap PopUpLayer/KiyakuPopUp/Bg/StartGame\n"
                                 "await U1/Pages/Viewport/Content/Menu/GoShop\n"
                                 "wheel -1 375 200\n"
                                 "wait 60\n"
                                 "dump " << turned.string() << "\n"
                                 "wheel 1 375 200\n"
                                 "await U1/Pages/Viewport/Content/Menu/GoShop\n"
                                 "tap U1/Pages/Viewport/Content/Menu/GoShop\n"
                                 "await TopMenu/SceneTitle/Back\n"
                                 "key Back\n"
                                 "await U1/Pages/Viewport/Content/Menu/GoShop\n"
                                 "dump " << left.string() << "\n";
        std::vector<std::string> args{"--database-file", (dir / "online.db").string(), "--script", script.string()};
        if (headless)
            args.push_back("--headless");
        ProcessResult const r = run(args, {"DISPLAY=" + xvfb->display(), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
        ASSERT_EQ(r.exit_status, 0) << r.err;
        auto const pages = readDump(turned);
        ASSERT_TRUE(pages.count("U1/Pages/Viewport/Content"));
        // Turning the page moves the content to the left, so its x becomes negative; -300 is well
        // beyond a small wobble.
        EXPECT_LT(pages.at("U1/Pages/Viewport/Content").rect.x, -300) << "the wheel did not turn to the second page";
        auto const after = readDump(left);
        // U4_1 must be in the dump, which shows that the shop was built; its flag then tells that
        // it was left.
        ASSERT_TRUE(after.count("U4_1") && after.count("U1"));
        EXPECT_FALSE(after.at("U4_1").active) << "the back key did not leave the shop";
        EXPECT_TRUE(after.at("U1").active);
    }
}

TEST_F(SmokeTest, BadCommandLinesAndScriptsExitWithStatusTwo)
{
    fs::path const script = dir / "bad.txt";
    std::ofstream(script) << "wait 1\njump 3\n";
    fs::path const settings = dir / "settings.conf";
    std::ofstream(settings) << "database_url = ftp://db\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is compared as a whole with the error output, so the program must report the
    // mistake before anything else writes there. The bad script step stands on the second line,
    // hence the ":2:".
    Case const cases[] = {
        {{"--bogus"}, "quillmere: unknown flag --bogus (see --help)\n"},
        {{"--frames", "x"}, "quillmere: --frames needs a whole number from 1 (got \"x\")\n"},
        {{"--script", script.string()}, "quillmere: " + script.string() + ":2: unknown step \"jump\"\n"},
        {{"--settings", settings.string()}, "quillmere: Setting database_url must be an http or https address\n"},
    };
    for (Case const& c : cases) {
        ProcessResult const r = run(c.args);
        EXPECT_EQ(r.exit_status, 2) << c.message;
        EXPECT_EQ(r.err, c.message);
    }
    // Help that was asked for is no error: it goes to standard output with status 0.
    ProcessResult const help = run({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.out.find("--screenshot PATH"), std::string::npos);
}

}
}
