/*
 * Checks where secrets end up and what becomes of them when the disk, the key or the keyring lets
 * the store down. The first group opens the encrypted file store again and again over the same two
 * files, so that a later store knows just what reached the disk. The second takes the session bus
 * away and expects the choice of store to fall back to the file. The last starts a private bus
 * with a real keyring, points the environment at it before connecting, and follows a secret moving
 * from the file into the keyring.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "FailingDisk.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/OpenProtectedStore.h"
#include "platform/services/SecretServiceStore.h"

namespace qm {
namespace {

using ::testing::HasSubstr;

// Gives a test an empty folder of its own and a log capture that runs from before the first store
// is opened.
class EncryptedFileStoreTest : public ::testing::Test {
public:
    // Builds a new store on the same two paths at each call, which stands for a restart of the
    // program: what a second store returns must have come from disk.
    EncryptedFileStore open() { return EncryptedFileStore(secrets(), key()); }
    std::filesystem::path secrets() const { return folder / "secrets.dat"; }
    std::filesystem::path key() const { return folder / "secrets.key"; }

    test::TempFolder folder;
    test::LogCapture log;
};

TEST_F(EncryptedFileStoreTest, SecretsSurviveReopeningAndNeverAppearInTheClear)
{
    std::string const secret = "hunter2-パスワード";
    {
        auto store = open();
        EXPECT_EQ(store.get("pass"), std::nullopt);
        EXPECT_TRUE(store.erase("pass"));
        // Reading or erasing a name that was never stored must not create a key; erase still
        // answers true for it.
        EXPECT_FALSE(std::filesystem::exists(key())) << "nothing stored, nothing written";
        ASSERT_TRUE(store.set("pass", secret));
        ASSERT_TRUE(store.set("other", "x"));
        ASSERT_TRUE(store.erase("other"));
    }
    auto store = open();
    EXPECT_EQ(store.get("pass"), secret);
    EXPECT_EQ(store.get("other"), std::nullopt);
    // The search is for the ASCII part of the secret, which would show up unchanged in a file that
    // was not encrypted.
    EXPECT_EQ(test::readFile(secrets()).find("hunter2"), std::string::npos);

    struct stat info{};
    ASSERT_EQ(::stat(key().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(EncryptedFileStoreTest, EveryWriteUsesAFreshNonce)
{
    auto store = open();
    ASSERT_TRUE(store.set("pass", "same"));
    std::string first = test::readFile(secrets());
    ASSERT_TRUE(store.set("pass", "same"));
    // Name, secret and key are all the same as before, so with a reused nonce the two files could
    // come out identical.
    EXPECT_NE(test::readFile(secrets()), first);
}

TEST_F(EncryptedFileStoreTest, UnreadableSecretsAreKeptAsideAndTheStoreStartsEmpty)
{
    struct Case {
        char const* name;
        // A plain function pointer, so the lambdas in the table cannot capture the fixture and get
        // it as an argument instead.
        void (*damage)(EncryptedFileStoreTest&);
        char const* logged;
    };
    Case const cases[] = {
        {"changed byte",
            [](EncryptedFileStoreTest& t) {
                auto bytes = test::readFile(t.secrets());
                // Flips one bit near the end and leaves the length alone, so that this case fails
                // in decryption and not as a truncated file.
                bytes[bytes.size() - 3] ^= 0x20;
                test::writeFile(t.secrets(), bytes);
            },
            "does not decrypt"},
        {"truncated", [](EncryptedFileStoreTest& t) { test::writeFile(t.secrets(), test::readFile(t.secrets()).substr(0, 20)); },
            "truncated"},
        {"foreign", [](EncryptedFileStoreTest& t) { test::writeFile(t.secrets(), "pass=hunter2"); }, "not a secrets file"},
        {"key lost", [](EncryptedFileStoreTest& t) { std::filesystem::remove(t.key()); }, "key"},
        {"key of another install",
            [](EncryptedFileStoreTest& t) { test::writeFile(t.key(), std::string(32, 'k')); }, "does not decrypt"},
    };
    for (auto const& c : cases) {
        // Starting from an empty folder makes the file set aside "damaged-1" in every case, as no
        // earlier one is left to take that number.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        ASSERT_TRUE(open().set("pass", "hunter2"));
        c.damage(*this);
        // Read before the store is opened again, because the file is moved away from this path
        // once it proves unreadable.
        std::string damaged = test::readFile(secrets());

        // A capture per case keeps the errors of earlier cases from passing for this one's.
        test::LogCapture one;
        auto store = open();
        EXPECT_EQ(store.get("pass"), std::nullopt) << c.name;
        ASSERT_FALSE(one.errors().empty()) << c.name;
        EXPECT_THAT(one.errors().back(), HasSubstr(c.logged)) << c.name;
        auto aside = folder / "secrets.dat.damaged-1";
        ASSERT_TRUE(std::filesystem::exists(aside)) << c.name;
        EXPECT_EQ(test::readFile(aside), damaged) << c.name;

        // The store has to be usable after the loss: a new secret is written and then read by a
        // fresh store, which also shows that key and file match again, even where the key had been
        // removed.
        ASSERT_TRUE(store.set("pass", "new")) << c.name;
        EXPECT_EQ(open().get("pass"), "new") << c.name;
    }
}

// The key and the secrets are owner-only from their first byte on, whatever the umask and
// whatever a crash left in the temporary file's place.
TEST_F(EncryptedFileStoreTest, KeyFileIsOwnerOnlyFromItsFirstByte)
{
    // The write hook captures nothing, so it reaches the list through static storage. It is
    // cleared because a repeated run in the same process would find the old modes in it.
    static std::vector<mode_t> modes_while_written;
    modes_while_written.clear();
    FileWriteCalls const saved = fileWriteCalls();
    fileWriteCalls().write = [](int fd, void const* bytes, size_t size) {
        struct stat info{};
        ::fstat(fd, &info);
        // Taken from the open descriptor before the bytes go out. A file created as 0644 and
        // tightened afterwards would end with the right mode but be caught here.
        modes_while_written.push_back(info.st_mode & 0777);
        return ::write(fd, bytes, size);
    };
    // With umask 0 the mode seen is exactly the one asked for; under a umask of 077, a file
    // requested as 0666 would also come out as 0600 and hide the mistake.
    mode_t const old_umask = ::umask(0);
    // Opening an existing file keeps its mode, so a store that simply wrote into this leftover
    // would write the key into a file readable by others.
    test::writeFile(folder / "secrets.key.tmp", "left by a crash");
    ::chmod((folder / "secrets.key.tmp").c_str(), 0644);
    // The result is kept and asserted later: a failing ASSERT returns at once and would leave the
    // umask and the write hook changed for the tests that follow.
    bool const stored = open().set("pass", "p");
    ::umask(old_umask);
    fileWriteCalls() = saved;

    ASSERT_TRUE(stored);
    ASSERT_FALSE(modes_while_written.empty());
    for (mode_t mode : modes_while_written)
        EXPECT_EQ(mode, 0600u);
    for (auto const& file : {key(), secrets()}) {
        struct stat info{};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }
}

TEST_F(EncryptedFileStoreTest, KeyFileOfAnOlderBuildReadableByOthersIsMadeOwnerOnly)
{
    ASSERT_TRUE(open().set("pass", "p"));
    ::chmod(key().c_str(), 0644);
    // Opening and reading is enough to tighten the mode; no new secret has to be written.
    EXPECT_EQ(open().get("pass"), "p");
    struct stat info{};
    ::stat(key().c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(EncryptedFileStoreTest, FailingWriteKeepsTheOldSecret)
{
    auto store = open();
    ASSERT_TRUE(store.set("pass", "old"));
    for (auto fault : test::kEveryDiskFault) {
        SCOPED_TRACE(test::FailingDisk::name(fault));
        {
            // The fault lasts for this block, so the reads below run on a working disk.
            test::FailingDisk disk(fault);
            EXPECT_FALSE(store.set("pass", "new"));
        }
        // Asked of the same store first, since its memory must not run ahead of the file, then of
        // a new one, which shows that the file itself still holds the old secret.
        EXPECT_EQ(store.get("pass"), "old");
        EXPECT_EQ(open().get("pass"), "old");
    }
    // One error for each failed write, and none from the reads in between.
    EXPECT_EQ(log.errors().size(), std::size(test::kEveryDiskFault));
}

// Points the session bus at nothing for the length of a test.
class NoSessionBus {
public:
    // Unsetting the address is not enough, as D-Bus clients then try a socket named "bus" in the
    // runtime folder; that folder is replaced by one without such a socket. Both values are saved
    // before either is changed.
    explicit NoSessionBus(std::filesystem::path const& runtime)
    {
        save("DBUS_SESSION_BUS_ADDRESS", bus_);
        save("XDG_RUNTIME_DIR", runtime_);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~NoSessionBus()
    {
        restore("DBUS_SESSION_BUS_ADDRESS", bus_);
        restore("XDG_RUNTIME_DIR", runtime_);
    }

private:
    // Leaves the optional empty when the variable is not set, which restore needs to tell apart
    // from a variable set to an empty text.
    static void save(char const* name, std::optional<std::string>& into)
    {
        if (char const* value = std::getenv(name))
            into = value;
    }
    static void restore(char const* name, std::optional<std::string> const& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::optional<std::string> bus_;
    std::optional<std::string> runtime_;
};

TEST(ProtectedStoreChoice, WithoutSecretServiceTheEncryptedFileIsUsedAtOnce)
{
    test::TempFolder folder;
    NoSessionBus no_bus(folder.path());
    EXPECT_EQ(SecretServiceStore::connect(std::chrono::milliseconds(500)), nullptr);

    DataFolder data(folder / "data");
    auto store = openProtectedStore(data);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->set("pass", "p"));
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "secrets.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "data" / "secrets.key"));
    // Reading the secret back with the file backend alone proves that the automatic choice had put
    // it there.
    EXPECT_EQ(openProtectedStore(data, ProtectedStoreBackend::FileOnly)->get("pass"), "p");
}

}
}

namespace qm {
namespace {

// Relies on the exit status of the shell's own lookup. The name goes into the command line as it
// is, so it has to be a plain program name.
bool programExists(char const* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A session bus of our own with an unlocked keyring on it, one for the whole process: the Secret
// Service library keeps the bus it first connected to until the process ends, so a second bus
// would never be heard (a repeated test found the first one closed). The keyring leaves with the
// bus when the process ends.
class PrivateKeyring {
public:
    static PrivateKeyring& instance()
    {
        // Built at the first call, so a run that skips the keyring test starts no daemon, and
        // destroyed at normal process exit.
        static PrivateKeyring keyring;
        return keyring;
    }
    bool started() const { return started_; }
    std::string const& address() const { return address_; }

private:
    PrivateKeyring()
    {
        // No service folders: on a bus that could start services, the first call would start a
        // second keyring daemon in the caller's own home when it came before ours.
        std::filesystem::path const config = home_ / "bus.conf";
        // The stream is a temporary that closes at the end of this statement, so the configuration
        // is complete on disk before the daemon reads it.
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:tmpdir=" << home_.path().string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        // The daemon prints its address on the first line and its process id on the second, then
        // goes on in the background, which lets the pipe reach its end.
        std::string const command =
            "dbus-daemon --config-file='" + config.string() + "' --fork --print-address=1 --print-pid=1 2>/dev/null";
        FILE* out = ::popen(command.c_str(), "r");
        char line[512] = "";
        if (out && std::fgets(line, sizeof line, out)) {
            address_ = line;
            // Cuts the line break. For a line holding nothing else the search gives npos, npos + 1
            // is 0, and the address becomes empty, which counts as not started.
            address_.erase(address_.find_last_not_of("\n") + 1);
            if (std::fgets(line, sizeof line, out))
                pid_ = std::atoi(line);
        }
        if (out)
            ::pclose(out);
        if (address_.empty() || pid_ <= 0)
            return;
        std::string const home = home_.path().string();
        // Home, data and runtime folders all point into the temporary folder, so the caller's own
        // keyrings are not touched. The daemon reads the unlocking password from its standard
        // input, hence the pipe.
        std::string start = "cd '" + home + "' && DBUS_SESSION_BUS_ADDRESS='" + address_ + "' HOME='" + home +
            "' XDG_DATA_HOME='" + home + "' XDG_RUNTIME_DIR='" + home +
            "' sh -c 'printf test | gnome-keyring-daemon --unlock --components=secrets' >/dev/null 2>&1";
        started_ = std::system(start.c_str()) == 0;
    }
    ~PrivateKeyring()
    {
        // The check matters: kill with process id 0 would signal the whole process group, the test
        // program included.
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
    }

    // Declared first and so destroyed last: the bus has been told to stop before its folder is
    // removed.
    test::TempFolder home_;
    std::string address_;
    pid_t pid_ = 0;
    bool started_ = false;
};

// The private bus is the session bus while it lives.
class OnPrivateBus {
public:
    // Must be in place before a store connects, since the address is looked up in the environment.
    explicit OnPrivateBus(PrivateKeyring const& keyring)
    {
        if (char const* old = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            old_address_ = old;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", keyring.address().c_str(), 1);
    }
    ~OnPrivateBus()
    {
        if (old_address_)
            ::setenv("DBUS_SESSION_BUS_ADDRESS", old_address_->c_str(), 1);
        else
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::optional<std::string> old_address_;
};

// The keyring answers on the bus before its login collection exists: waits until it keeps a
// secret.
std::unique_ptr<SecretServiceStore> connectWhenReady()
{
    test::LogCapture starting;  // the refusals while the keyring starts are not the test's
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The deadline is looked at between attempts, so an attempt begun just before it can carry the
    // wait beyond 60 seconds.
    while (std::chrono::steady_clock::now() < give_up) {
        // Each call of the store is bounded by this: generous, as a loaded machine answers slowly.
        auto store = SecretServiceStore::connect(std::chrono::seconds(30));
        // A connection alone proves too little, so a secret is written and removed again, leaving
        // nothing behind for the test. If any step fails the store is dropped and a new connection
        // is tried after 50 ms.
        if (store && store->set("ready", "1") && store->erase("ready"))
            return store;
        ::usleep(50000);
    }
    return nullptr;
}

TEST(SecretServiceStore, KeepsSecretsInARealKeyring)
{
    if (!programExists("dbus-daemon") || !programExists("gnome-keyring-daemon"))
        GTEST_SKIP() << "needs dbus-daemon and gnome-keyring-daemon";
    test::TempFolder home;
    PrivateKeyring const& keyring = PrivateKeyring::instance();
    ASSERT_TRUE(keyring.started());
    OnPrivateBus bus(keyring);
    auto store = connectWhenReady();
    ASSERT_NE(store, nullptr);
    // Starts after the keyring is ready, so that the final check for no errors covers the test's
    // own calls.
    test::LogCapture log;

    // Four bytes with a NUL and a byte that is not valid UTF-8: the store has to keep the length
    // and must not treat the secret as text.
    std::string const binary("pw\0\xff", 4);
    ASSERT_TRUE(store->set("pass", binary)) << testing::PrintToString(log.errors());
    ASSERT_TRUE(store->set("other", "x"));
    EXPECT_EQ(store->get("pass"), binary);
    ASSERT_TRUE(store->erase("pass"));
    EXPECT_EQ(store->get("pass"), std::nullopt);
    EXPECT_EQ(store->get("other"), "x");

    // A secret written while no Secret Service answered moves into it and out of the file.
    DataFolder data(home / "data");
    ASSERT_TRUE(openProtectedStore(data, ProtectedStoreBackend::FileOnly)->set("pass", "from the file"));
    // Time enough for the probe on a loaded machine: the default half second is the game's
    // bound on the start, not a property of the keyring.
    auto chosen = openProtectedStore(data, ProtectedStoreBackend::Automatic, std::chrono::seconds(30));
    // "pass" was erased from the keyring above, so this value can have come from the file alone.
    // The older connection must see it too, and the file must no longer have it.
    EXPECT_EQ(chosen->get("pass"), "from the file");
    EXPECT_EQ(store->get("pass"), "from the file");
    EXPECT_EQ(openProtectedStore(data, ProtectedStoreBackend::FileOnly)->get("pass"), std::nullopt);
    EXPECT_TRUE(log.errors().empty());
}

}
}
