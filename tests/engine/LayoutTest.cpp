/*
 * Checks that layout JSON turns into the right object tree, or into the right list of problems.
 * Each test takes a new harness from makeHarness(), which registers Recorder and empties its logs,
 * and then loads from the fixture folder, from a JSON string or from files it has just written.
 * Recorder's declared fields show what the loader bound, and its static log shows which object's
 * handler a tap reached. Problems are compared as text, in the order in which they are reported.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layout.h"
#include "TestBehaviours.h"
#include "../services/TempFolder.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Layout, BuildsObjectsComponentsTemplatesAndBehaviourFields)
{
    auto harness = makeHarness();
    Object& screen = harness->load("Screen");
    EXPECT_EQ(screen.require<Recorder>("").word, "screen");
    // An ASSERT, because the next line dereferences the pointer and would crash on null.
    ASSERT_NE(screen.need<Recorder>().tmpl, nullptr);
    EXPECT_EQ(screen.need<Recorder>().tmpl->name(), "Card");

    Object& first = screen.require("First");
    EXPECT_EQ(first.need<Recorder>().count, 3);
    // Compares addresses, not names: a field still bound to the template's own Icon would carry
    // the same name but be another object.
    EXPECT_EQ(first.need<Recorder>().target.get(), first.find("Icon")) << "a template copy's fields point into the copy";
    EXPECT_EQ(first.require<Label>("Title").text(), "<size=20>Card</size>");
    // The colour bytes 0x33, 0x66 and 0x99 over 255 give 0.2, 0.4 and 0.6, with full alpha.
    EXPECT_EQ(first.need<Image>().color, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    EXPECT_EQ(first.localPosition(), (Vec2{0, 300}));
    EXPECT_FALSE(screen.require("Second").activeSelf());
    EXPECT_TRUE(first.require<Image>("Icon").hasPicture());

    // The log is static and shared by every Recorder, so it is emptied here to hold nothing but
    // what the tap causes.
    Recorder::log().clear();
    harness->tap("Screen/First");
    // Recorder writes its object's name, a dot, the handler and the argument, so this entry proves
    // that the copy named First handled the tap, not Screen or the template Card.
    EXPECT_THAT(Recorder::log(), ElementsAre("First.hit:card"));
}

TEST(Layout, SceneFilesAttachTheirLayoutsAndKeepSettings)
{
    auto harness = makeHarness();
    SceneResult scene = harness->loadScene(std::string(QM_SOURCE_DIR) + "/tests/engine/fixtures/scene.json");
    EXPECT_TRUE(scene.ok()) << scene.report();
    EXPECT_NE(harness->engine().find("Screen/First"), nullptr);
    EXPECT_EQ((*scene.settings)["isDebug"], true);
}

TEST(Layout, SceneLoadingProgressesALayoutAStepAndReplacesTheOldScene)
{
    auto harness = makeHarness();
    // Plays the old scene, which has to be gone after the replacement below.
    Object& boot = harness->engine().root().addChild(Object::create("Boot"));
    SceneLoading loading(std::string(QM_SOURCE_DIR) + "/tests/engine/fixtures/scene.json", harness->layouts());
    EXPECT_FLOAT_EQ(loading.progress(), 0);
    // The fixture needs exactly two steps: after the first the loading is still unfinished, after
    // the second it is done and progress has gone from 0 to 1.
    loading.step();
    EXPECT_FALSE(loading.done());
    loading.step();
    EXPECT_TRUE(loading.done());
    EXPECT_FLOAT_EQ(loading.progress(), 1);
    ASSERT_TRUE(loading.result().ok()) << loading.result().report();

    // Taken while the object still exists: the plain reference must not be used once the scene is
    // replaced, whereas an ObjectRef can be asked whether its object is alive.
    ObjectRef boot_ref(boot);
    // Moves the panels out of the loading's result, so the result's panels must not be used after
    // this line.
    harness->engine().replaceScene(std::move(loading.result().panels));
    harness->step();
    EXPECT_FALSE(boot_ref.alive());
    // Only Screen is left below the root: the new scene took Boot's place instead of joining it.
    EXPECT_EQ(harness->engine().root().childCount(), 1u);
    EXPECT_NE(harness->engine().find("Screen/First"), nullptr);

    // A file that cannot be found ends the loading in its first step, and the failure is read from
    // the result like any other problem.
    SceneLoading missing("/nonexistent/scene.json", harness->layouts());
    missing.step();
    EXPECT_TRUE(missing.done());
    EXPECT_THAT(missing.result().report(), HasSubstr("scene file not found"));
}

TEST(Layout, EveryProblemIsReportedWithFileAndPath)
{
    // One layout text and the problems it must give, in order. An empty list means that the text
    // must load without any. One mistake can give two problems: a missing template is reported
    // once for its file and once for the object that wanted it.
    struct Case {
        std::string what;
        std::string json;
        std::vector<std::string> expected;  // "path: message part", one per problem
    } const cases[] = {
        {"not JSON", "{\"name\": ", {"(file): not valid JSON"}},
        {"unknown component", R"({"name": "A", "components": {"Sprite": {}}})", {"A: unknown component \"Sprite\""}},
        {"unknown property", R"({"name": "A", "components": {"Image": {"colour": "#fff"}}})", {"A: unknown property \"colour\" of Image"}},
        {"bad values", R"({"name": "A", "components": {"Image": {"color": "red"}, "OpacityGroup": {"alpha": 2}}, "rect": {"size": [1]}})",
            {"A: bad value for rect.size", "A: bad value for Image.color", "A: bad value for OpacityGroup.alpha"}},
        {"missing handler", R"({"name": "A", "children": [{"name": "B", "components": {"Button": {"onClick": "goU2_1"}}}]})",
            {"A/B: missing handler \"goU2_1\" (Button.onClick)"}},
        {"handler of the parent allowed", R"({"name": "A", "handlersFromParent": true, "components": {"Button": {"onClick": "goU2_1"}}})", {}},
        {"handler found above", R"({"name": "A", "behaviour": "Recorder", "children": [{"name": "B", "components": {"Toggle": {"onChange": "toggled"}}}]})", {}},
        {"missing template", R"({"name": "A", "children": [{"template": "Nowhere", "name": "N"}]})",
            {"Nowhere.json: (file): layout file not found", "A/N: missing template \"Nowhere\""}},
        {"template outside the root", R"({"name": "A", "children": [{"template": "../Card"}]})",
            {"../Card.json: (file): bad layout name", "missing template \"../Card\""}},
        {"template cycle", R"({"name": "A", "children": [{"template": "Loop"}]})", {"template cycle: Bad -> Loop -> LoopBack -> Loop"}},
        {"missing image", R"({"name": "A", "components": {"Image": {"sprite": "Pic/none"}}})", {"A: missing image resource \"Pic/none\""}},
        {"unknown behaviour and field", R"({"name": "A", "behaviour": ["U404", {"type": "Recorder", "colour": 1, "count": "x"}]})",
            {"A: unknown behaviour \"U404\"", "A: unknown field \"colour\" of behaviour Recorder", "A: bad value for Recorder.count"}},
        {"behaviour object path missing", R"({"name": "A", "behaviour": {"type": "Recorder", "target": "B/C"}})", {"A: no object \"B/C\" below \"A\""}},
        {"unknown key and nameless child", R"({"name": "A", "colour": 1, "children": [{}]})", {"A: unknown key \"colour\"", "A/?: object without a name"}},
        {"slash in a name", R"({"name": "A", "children": [{"name": "B/C"}]})", {"A/B/C: bad name"}},
        {"duplicate names", R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}]})", {"A/B: two children named \"B\""}},
        {"scroll view without content", R"({"name": "A", "components": {"ScrollView": {}}})", {"no viewport object \"Viewport\"", "no content object"}},
        {"input field without label", R"({"name": "A", "components": {"InputField": {"placeholderPath": ""}}})", {"InputField: no label at \"Text\""}},
        {"override on a template copy", R"({"name": "A", "children": [{"template": "Card", "components": {}}]})", {"\"components\" cannot be set on a template copy"}},
    };
    // Shared by all the cases, so a case must give the same problems whatever was parsed before
    // it.
    auto harness = makeHarness();
    for (auto const& c : cases) {
        // The name given here stands in for a file name, which is why the template cycle's chain
        // starts with "Bad".
        LayoutResult result = harness->layouts().parse(c.json, "Bad.json");
        std::vector<std::string> lines;
        for (auto const& p : result.problems)
            lines.push_back(p.toString());
        // The counts must match exactly, so an extra problem fails as surely as a missing one. It
        // has to be an ASSERT, since the loop below uses the index of a reported line to read the
        // expected list.
        ASSERT_EQ(lines.size(), c.expected.size()) << c.what << "\n" << result.report();
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_THAT(lines[i], HasSubstr(c.expected[i])) << c.what;
        if (c.expected.empty()) {
            EXPECT_TRUE(result.ok()) << c.what;
        }
    }
}

TEST(Layout, ExpandingTemplatesIsBounded)
{
    // Each level copies the one below ten times: 10^5 objects if nothing stopped it.
    auto harness = makeHarness();
    test::TempFolder const scratch;
    auto const& dir = scratch.path();
    // Level 0 holds ten plain objects and each higher level ten copies of the level below, so B1
    // stands for 100 leaves, B2 for 1,000 and B4 for 100,000.
    for (int level = 0; level < 5; ++level) {
        std::string children;
        // The index goes into each name because two children with the same name are a problem of
        // their own, which would blur the result.
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? "," : "") + (level == 0 ? R"({"name": "L)" + std::to_string(i) + "\"}"
                                                              : R"({"template": "B)" + std::to_string(level - 1) + R"(", "name": "C)" + std::to_string(i) + "\"}");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader reads it.
        std::ofstream(dir / ("B" + std::to_string(level) + ".json")) << R"({"name": "B", "children": [)" << children << "]}";
    }
    LayoutLoader loader(dir, harness->behaviours(), nullptr);
    // Loading the top level alone pulls in the other four files through their template references.
    LayoutResult result = loader.load("B4");
    EXPECT_THAT(result.report(), HasSubstr("too many objects"));
}

}
}
