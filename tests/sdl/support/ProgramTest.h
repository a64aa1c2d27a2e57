#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace qm::testing {

// Tests of the real program: a fresh folder for each test (kept when the test fails), with an
// empty settings file so that the installation's own settings do not leak in, and the command
// line that points the program at the source assets, the built resources and a fresh profile.
class ProgramTest : public ::testing::Test {
protected:
    static inline std::string const kBinary = QM_BUILD_DIR "/src/app/quillmere";

    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("qm-program-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "empty.conf") << "# no settings\n";
        ASSERT_TRUE(std::filesystem::exists(kBinary)) << kBinary << " is not built";
    }
    void TearDown() override
    {
        if (!HasFailure())
            std::filesystem::remove_all(dir);
    }

    std::vector<std::string> programCommand(std::filesystem::path const& assets, std::vector<std::string> const& args) const
    {
        std::vector<std::string> argv{kBinary, "--assets", assets.string(), "--resources", QM_BUILD_DIR "/resources",
                                      "--data-dir", (dir / "profile").string(), "--settings", (dir / "empty.conf").string()};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }

    std::filesystem::path dir;
};

}
