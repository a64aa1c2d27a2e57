/*
 * Pins the text dump of a loaded object tree. One test compares a whole dump with a checked-in
 * file, the other looks for single paths in a filtered dump; each builds its own harness and loads
 * the "Screen" layout first.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/engine/TreeDump.h"
#include "TestBehaviours.h"

namespace qm::test {
namespace {

// Compares with the checked-in dump; QM_UPDATE_EXPECTED=1 rewrites it after a deliberate change.
void expectMatchesFile(std::string const& dump, std::string const& name)
{
    std::string path = std::string(QM_SOURCE_DIR) + "/tests/engine/expected/" + name;
    // Any value counts, even 0: the file is then written and nothing is compared.
    if (std::getenv("QM_UPDATE_EXPECTED")) {
        std::ofstream(path) << dump;
        return;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dump, expected.str());
}

TEST(TreeDump, ScreenAfterAFewFrames)
{
    auto harness = makeHarness();
    harness->load("Screen");
    harness->require("Screen/List/Row2").setActive(false);
    harness->step(3);
    expectMatchesFile(harness->dump(), "Screen.txt");
}

TEST(TreeDump, SkipsInactiveSubtreesWhenAsked)
{
    auto harness = makeHarness();
    harness->load("Screen");
    // Nothing is switched off in this test, so Screen/Second has to be inactive in the layout
    // itself.
    std::string dump = harness->dump({.include_inactive = false});
    EXPECT_EQ(dump.find("Screen/Second"), std::string::npos);
    EXPECT_NE(dump.find("Screen/First/Title [on] a=0.50"), std::string::npos);
}

}
}
