/*
 * Runs the real program as a child process on a script, kills it with SIGKILL at a chosen moment,
 * and looks at what is left on disk. A kill is timed either from the launch or from a line
 * appearing in the program's log. Afterwards the program can be started again on the same files,
 * or the record decoded in the test's own process. The runs share the test's directory, which
 * holds the scripts and the online database.
 */
#include "KillRun.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <signal.h>

#include "platform/services/AtomicFile.h"
#include "platform/services/PreferenceFile.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

// An unset and an empty variable both give the fallback; text without a leading number gives 0.
int envNumber(char const* name, int fallback)
{
    char const* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// Counts matches that do not overlap. The line must not be empty, or the search would never move
// forward.
int occurrences(std::string const& text, std::string_view line)
{
    int found = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++found;
    return found;
}

}

SavePlatform quietPlatform()
{
    return SavePlatform{"Other", [] { return std::string("00000000-0000-0000-0000-000000000000"); }, {}};
}

// On a problem the constructor returns before save_ is built, so problem() has to be checked
// before save() is used.
RecordOnDisk::RecordOnDisk(fs::path const& file)
{
    FileRead const read = readWholeFile(file);
    if (read.status != FileRead::Status::Ok) {
        problem_ = "the record cannot be read";
        return;
    }
    DecodedPreferences const decoded = decodePreferences(read.bytes);
    if (decoded.status != DecodedPreferences::Status::Ok) {
        problem_ = "the record is damaged: " + decoded.problem;
        return;
    }
    for (auto const& [key, value] : decoded.values)
        store_.set(key, value);
    save_.emplace(store_, secrets_, quietPlatform());
    save_->init();
}

std::vector<std::string> KillTest::game(std::vector<std::string> args) const
{
    args.insert(args.begin(), {"--headless", "--database-file", (dir / "online.db").string()});
    return programCommand(QM_SOURCE_DIR "/assets", args);
}

fs::path KillTest::writeScript(std::string_view text, std::string_view name) const
{
    fs::path const script = dir / name;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before a child reads it.
    std::ofstream(script) << text;
    return script;
}

int KillTest::kills() const { return envNumber("QM_KILLS", 30); }

unsigned KillTest::pickSeed()
{
    return static_cast<unsigned>(envNumber("QM_KILL_SEED", static_cast<int>(std::random_device{}())));
}

void KillTest::killAt(fs::path const& script, double at_ms)
{
    auto const forked = std::chrono::steady_clock::now();
    ChildProcess child(game({"--script", script.string()}), {});
    // Without a child the function must end here, since ::kill with 0 or a negative pid addresses
    // groups of processes.
    ASSERT_GT(child.pid(), 0);
    // The deadline counts from before the launch: if launching takes 5 ms of an at_ms of 120, 115
    // ms of sleep remain.
    std::this_thread::sleep_until(forked + std::chrono::microseconds(static_cast<long>(at_ms * 1000)));
    ::kill(child.pid(), SIGKILL);
    child.wait(std::chrono::seconds(30));
}

// Gives false if the line has not appeared count times within a minute; the child is killed in
// either case.
bool KillTest::killAfterLogLine(fs::path const& script, std::string_view line, int count, double delay_ms)
{
    fs::path const log = profile() / "log.txt";
    ChildProcess child(game({"--script", script.string()}), {});
    EXPECT_GT(child.pid(), 0);
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < give_up) {
        // The log is read whole again in each round, and one that does not exist yet counts as
        // empty.
        std::ifstream in(log, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        seen = occurrences(text.str(), line) >= count;
        if (!seen)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (seen)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(delay_ms * 1000)));
    ::kill(child.pid(), SIGKILL);
    child.wait(std::chrono::seconds(30));
    return seen;
}

ProcessResult KillTest::startAgain() const
{
    // The script only waits for the start button, so this run exercises start-up on the files the
    // kill left.
    fs::path const script = writeScript("await U20/Bg/Start\n", "next.script");
    return runProcess(game({"--script", script.string()}), {}, std::chrono::seconds(90));
}

}
