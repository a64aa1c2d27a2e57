/*
 * Compares text dumps of the Screen layout's object tree, one as a whole with a checked-in file
 * and one by searching for single entries.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/engine/TreeDump.h"
#include "ExpectedFile.h"
#include "TestBehaviours.h"

namespace qm::test {
namespace {

TEST(TreeDump, ScreenAfterAFewFrames)
{
    auto harness = makeHarness();
    harness->load("Screen");
    // Switched off before the three frames, so they run with one row of the list inactive.
    harness->require("Screen/List/Row2").setActive(false);
    harness->step(3);
    expectMatchesFile(harness->dump(), QM_SOURCE_DIR "/tests/engine/expected/Screen.txt");
}

TEST(TreeDump, SkipsInactiveSubtreesWhenAsked)
{
    auto harness = makeHarness();
    harness->load("Screen");
    std::string dump = harness->dump({.include_inactive = false});
    EXPECT_EQ(dump.find("Screen/Second"), std::string::npos);
    EXPECT_NE(dump.find("Screen/First/Title [on] a=0.50"), std::string::npos);
}

}
}
