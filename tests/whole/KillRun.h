#pragma once

// What the tests that kill the real program share: the program on a fresh profile and its own
// online database, kills (SIGKILL) at a moment of a script, the start after a kill, and the
// record left on disk read as the game reads it.
//
// QM_KILLS sets the number of kills (a few dozen by default), QM_KILL_SEED the seed of the moments.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "ProgramTest.h"
#include "data/SaveData.h"
#include "platform/services/MemoryPreferenceStore.h"

namespace qm::testing {

// A record's platform with nothing behind it: no analytics, no upload, a fixed id.
SavePlatform quietPlatform();

// The record file, read and loaded as the game loads it at start.
class RecordOnDisk {
public:
    explicit RecordOnDisk(std::filesystem::path const& file);
    RecordOnDisk(RecordOnDisk const&) = delete;
    RecordOnDisk& operator=(RecordOnDisk const&) = delete;

    // Why the file is no record the game can read; empty when it is.
    std::string const& problem() const { return problem_; }
    SaveData& save() { return *save_; }

private:
    MemoryPreferenceStore store_;
    MemoryProtectedStore secrets_;
    std::optional<SaveData> save_;
    std::string problem_;
};

class KillTest : public ProgramTest {
protected:
    std::filesystem::path profile() const { return dir / "profile"; }
    std::filesystem::path record() const { return profile() / "preferences.dat"; }
    // The headless program on the profile, with `args` after the common ones.
    std::vector<std::string> game(std::vector<std::string> args) const;
    // A script file of the test's folder.
    std::filesystem::path writeScript(std::string_view text, std::string_view name = "play.script") const;

    int kills() const;
    unsigned seed() const { return seed_; }

    // The program on `script`, killed `at_ms` after it was started.
    void killAt(std::filesystem::path const& script, double at_ms);
    // The program on `script`, killed `delay_ms` after its log file holds the `count`th line
    // containing `line`; false when that line did not come within a minute (it is killed then).
    bool killAfterLogLine(std::filesystem::path const& script, std::string_view line, int count, double delay_ms);
    // The program started again on what the kill left, up to the title: the record has been
    // read, and put right, by then.
    ProcessResult startAgain() const;

private:
    unsigned seed_ = pickSeed();
    static unsigned pickSeed();
};

}
