// The real program killed (SIGKILL) at random moments while a player takes a record over on a new
// device from the title's transfer panel; after every kill the game is started again on what is
// on disk, and then the device holds either its own record whole or the record taken over whole,
// with the password of that record's account, and never a part of one with a part of the other.
//
// QM_KILLS sets the number of kills (a few dozen by default), QM_KILL_SEED the seed of the moments.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include <signal.h>

#include "ChildProcess.h"
#include "ProgramTest.h"
#include "content/Const.h"
#include "data/SaveData.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/DataFolder.h"
#include "platform/services/MemoryPreferenceStore.h"
#include "platform/services/OpenProtectedStore.h"
#include "platform/services/PreferenceFile.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

// Each device's player: the mail and password registered, and what the record holds of its own
// (the pair chosen, the free points, which a transfer does not carry).
struct Device {
    char const* mail;
    char const* pass;
    char const* pair;
    int points;
};
Device const kA{"yuzu@example.jp", "Quill", "3", 0};
Device const kB{"hazu@example.jp", "Moth9", "2", 700};

// The frames of a script come faster than a player's; the sleeps give a request (a password's
// slow hash, then the database) the seconds a player's frames would.

// The settings' transfer screen of a returning player: a mail and a password registered.
std::string registerScript(Device const& device)
{
    std::string const form = "PopUpLayer/U7_Hikitugi_Setting/Bg/Form/Content/";
    return "await U20/Bg/Start\nwait 60\ntap U20/Bg/Start\n"
           "await U1/Pages/Viewport/Content/Menu/GoNews\nwait 30\ntap U1/Pages/Viewport/Content/Menu/GoNews\n"
           "await TopMenu/SceneTitle/Info\nwait 40\ntap TopMenu/SceneTitle/Info\n"
           "await PopUpLayer/Kyotu/Bg/Setting\nwait 30\ntap PopUpLayer/Kyotu/Bg/Setting\n"
           "await U7/Body/Menu/Setting\nwait 30\ntap U7/Body/Menu/Setting\n"
           "await " + form + "Register\nwait 30\n"
           "type " + form + "Mail/Input " + device.mail + "\ntype " + form + "Pass/Input " + device.pass +
           "\ntype " + form + "Confirm/Input " + device.pass + "\ntap " + form + "Register\nsleep 4000\n"
           "await PopUpLayer/U7_Hikitugi_popUp/Bg/Close\nwait 30\n";
}

// The title's transfer panel on the other device: A's record taken over by id, mail and password.
std::string takeOverScript(std::string const& id)
{
    return "await U20/Bg/Hikitugi\nwait 30\ntap U20/Bg/Hikitugi\nawait U20/Hikitugi/Hikitugi\nwait 30\n"
           "type U20/Hikitugi/Input/0/Field " + id + "\ntype U20/Hikitugi/Input/1/Field " + kA.mail +
           "\ntype U20/Hikitugi/Input/2/Field " + kA.pass + "\ntap U20/Hikitugi/Hikitugi\nsleep 4000\n"
           "await PopUpLayer/U7_Hikitugi_popUp/Bg/Close\nwait 60\n";
}

int envNumber(char const* name, int fallback)
{
    char const* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

class TransferKillTest : public testing::ProgramTest {
protected:
    fs::path profile() const { return dir / "profile"; }
    fs::path record() const { return profile() / "preferences.dat"; }

    std::vector<std::string> game(std::vector<std::string> args) const
    {
        args.insert(args.begin(), {"--headless", "--database-file", (dir / "online.db").string()});
        return programCommand(QM_SOURCE_DIR "/assets", args);
    }

    static SavePlatform platform()
    {
        return SavePlatform{"Other", [] { return std::string("00000000-0000-0000-0000-000000000000"); }, {}};
    }

    // A returning player's record (the terms accepted, the day's bonus taken) with `values`.
    void writeRecord(PreferenceMap values)
    {
        values.insert_or_assign(std::string(Const::SAVE_INIT), "1");
        values.insert_or_assign(std::string(Const::SAVE_REWARD_DAY), "99991231");
        std::ofstream(record(), std::ios::binary) << encodePreferences(values);
    }

    // A device whose player registered on it: its profile (record and protected store), and the
    // id it registered.
    std::string registerDevice(Device const& device, fs::path const& kept)
    {
        fs::remove_all(profile());
        fs::create_directories(profile());
        writeRecord({{std::string(Const::SAVE_SELECT_PAIR), device.pair},
            {std::string(Const::SAVE_POINT_FREE), std::to_string(device.points)}});
        fs::path const script = dir / "register.script";
        std::ofstream(script) << registerScript(device);
        ProcessResult const registered = testing::runProcess(game({"--script", script.string()}), {}, std::chrono::seconds(120));
        EXPECT_EQ(registered.exit_status, 0) << registered.err;
        std::string id = decodePreferences(readWholeFile(record()).bytes).values[std::string(Const::SAVE_USER_ID)];
        EXPECT_FALSE(id.empty()) << "the registration was not kept: " << registered.err;
        fs::rename(profile(), kept);
        return id;
    }

    // Which device's record the profile holds ("A", "B"), each part checked against it.
    std::string held(std::string const& id_of_a, std::string& problems)
    {
        FileRead const read = readWholeFile(record());
        if (read.status != FileRead::Status::Ok)
            return problems += "the record cannot be read; ", "";
        DecodedPreferences const decoded = decodePreferences(read.bytes);
        if (decoded.status != DecodedPreferences::Status::Ok)
            return problems += "the record is damaged: " + decoded.problem + "; ", "";
        MemoryPreferenceStore store;
        for (auto const& [key, value] : decoded.values)
            store.set(key, value);
        DataFolder data(profile());
        std::unique_ptr<ProtectedStore> secrets = openProtectedStore(data);
        SaveData save(store, *secrets, platform());
        save.init();
        bool const taken = save.user_id == id_of_a;
        Device const& device = taken ? kA : kB;
        std::string const which = taken ? "A" : "B";
        auto expect = [&](bool holds, std::string const& what) {
            if (!holds)
                problems += "record " + which + " " + what + "; ";
        };
        expect(save.select_pair == std::stoi(device.pair), "has the pair of the other");
        expect(save.point_free == device.points, "has the points of the other");
        expect(save.mail == device.mail, "has the mail " + save.mail);
        // The password goes with its account; a start that finds them cut apart keeps the account
        // without one, to be registered again.
        expect(save.pass == device.pass || save.pass.empty(), "has the password of the other");
        passwordless_ += save.pass.empty();
        return which;
    }

    int passwordless_ = 0;
};

TEST_F(TransferKillTest, TheNewDeviceHoldsItsOwnRecordOrTheOneTakenOverWholeAfterEveryKill)
{
    // Both players register on their own devices; the profiles are put aside.
    std::string const id = registerDevice(kA, dir / "device-a");
    std::string const id_of_b = registerDevice(kB, dir / "device-b");
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(id, id_of_b);
    auto const deviceB = [this] {
        fs::remove_all(profile());
        fs::copy(dir / "device-b", profile(), fs::copy_options::recursive);
    };
    std::string problems;
    deviceB();
    ASSERT_EQ(held(id, problems), "B");
    ASSERT_EQ(problems, "");
    ASSERT_EQ(passwordless_, 0) << "device B's password is kept with its record";

    fs::path const script = dir / "take-over.script";
    std::ofstream(script) << takeOverScript(id);
    // The whole take-over once, unharmed.
    deviceB();
    ProcessResult const whole = testing::runProcess(game({"--script", script.string()}), {}, std::chrono::seconds(120));
    ASSERT_EQ(whole.exit_status, 0) << whole.err;
    ASSERT_EQ(held(id, problems), "A") << "the script no longer takes the record over";
    ASSERT_EQ(problems, "");
    ProcessResult const again = testing::runProcess(game({"--frames", "200"}), {}, std::chrono::seconds(60));
    ASSERT_EQ(again.exit_status, 0) << again.err;
    ASSERT_EQ(held(id, problems), "A");
    ASSERT_EQ(problems, "") << "after a start on the record taken over";
    ASSERT_EQ(passwordless_, 0) << "the password taken over is kept with its record";

    int const kills = envNumber("QM_KILLS", 30);
    unsigned const seed = static_cast<unsigned>(envNumber("QM_KILL_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 random(seed);
    // The moments fall around the writes of the record taken over, which come after the sleep
    // that waits for the answer, shortly before the run ends.
    std::uniform_real_distribution<double> moment(std::max(0.0, whole.wall_ms - 1500), whole.wall_ms);
    int restarts = 0;
    int inconsistent = 0;
    int taken_over = 0;
    for (int kill = 0; kill < kills; ++kill) {
        deviceB();
        double const at = moment(random);
        {
            auto const forked = std::chrono::steady_clock::now();
            testing::ChildProcess child(game({"--script", script.string()}), {});
            ASSERT_GT(child.pid(), 0);
            std::this_thread::sleep_until(forked + std::chrono::microseconds(static_cast<long>(at * 1000)));
            ::kill(child.pid(), SIGKILL);
            child.wait(std::chrono::seconds(30));
        }
        ProcessResult const next = testing::runProcess(game({"--frames", "200"}), {}, std::chrono::seconds(60));
        ++restarts;
        problems.clear();
        std::string const which = held(id, problems);
        if (next.exit_status != 0)
            problems += "the next start failed: " + next.err + "; ";
        if (!problems.empty()) {
            ++inconsistent;
            ADD_FAILURE() << "killed at " << at << " ms (seed " << seed << "): " << problems;
        }
        taken_over += which == "A";
    }
    std::cout << "seed " << seed << ": " << kills << " kills over a " << whole.wall_ms << " ms run, " << restarts
              << " restarts, " << inconsistent << " inconsistencies; the record taken over at " << taken_over
              << " kills; a record without its password (to be registered again) after " << passwordless_
              << " restarts" << std::endl;
}

}
}
