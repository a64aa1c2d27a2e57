#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace qm::test {

// Compares a dump with its checked-in copy. QM_UPDATE_EXPECTED=1 rewrites the copy after a
// deliberate change and fails all the same, so that no run with the variable set (a CI run
// included) passes without having compared anything.
inline void expectMatchesFile(std::string const& dump, std::string const& path)
{
    if (std::getenv("QM_UPDATE_EXPECTED")) {
        std::ofstream(path) << dump;
        FAIL() << "rewrote " << path << " as QM_UPDATE_EXPECTED is set: look at the change, then run again without it";
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(dump, expected.str()) << "QM_UPDATE_EXPECTED=1 rewrites " << path << " after a deliberate change";
}

}
