#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>

#include "LogCapture.h"
#include "TempFolder.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/OpenProtectedStore.h"
#include "platform/services/SecretServiceStore.h"

namespace qm {
namespace {

using ::testing::HasSubstr;

class EncryptedFileStoreTest : public ::testing::Test {
public:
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
        ASSERT_TRUE(store.set("pass", secret));
        ASSERT_TRUE(store.set("other", "x"));
        ASSERT_TRUE(store.erase("other"));
    }
    auto store = open();
    EXPECT_EQ(store.get("pass"), secret);
    EXPECT_EQ(store.get("other"), std::nullopt);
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
    EXPECT_NE(test::readFile(secrets()), first);
}

TEST_F(EncryptedFileStoreTest, UnreadableSecretsAreKeptAsideAndTheStoreStartsEmpty)
{
    struct Case {
        char const* name;
        void (*damage)(EncryptedFileStoreTest&);
        char const* logged;
    };
    Case const cases[] = {
        {"changed byte",
            [](EncryptedFileStoreTest& t) {
                auto bytes = test::readFile(t.secrets());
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
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directory(folder.path());
        ASSERT_TRUE(open().set("pass", "hunter2"));
        c.damage(*this);
        std::string damaged = test::readFile(secrets());

        test::LogCapture one;
        auto store = open();
        EXPECT_EQ(store.get("pass"), std::nullopt) << c.name;
        ASSERT_FALSE(one.errors().empty()) << c.name;
        EXPECT_THAT(one.errors().back(), HasSubstr(c.logged)) << c.name;
        auto aside = folder / "secrets.dat.damaged-1";
        ASSERT_TRUE(std::filesystem::exists(aside)) << c.name;
        EXPECT_EQ(test::readFile(aside), damaged) << c.name;

        ASSERT_TRUE(store.set("pass", "new")) << c.name;
        EXPECT_EQ(open().get("pass"), "new") << c.name;
    }
}

TEST_F(EncryptedFileStoreTest, KeyFileReadableByOthersIsMadeOwnerOnly)
{
    ASSERT_TRUE(open().set("pass", "p"));
    ::chmod(key().c_str(), 0644);
    EXPECT_EQ(open().get("pass"), "p");
    struct stat info{};
    ::stat(key().c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(EncryptedFileStoreTest, FailingWriteKeepsTheOldSecret)
{
    auto store = open();
    ASSERT_TRUE(store.set("pass", "old"));
    std::filesystem::create_directory(folder / "secrets.dat.tmp");
    EXPECT_FALSE(store.set("pass", "new"));
    EXPECT_EQ(store.get("pass"), "old");
    EXPECT_EQ(open().get("pass"), "old");
}

// Points the session bus at nothing for the length of a test.
class NoSessionBus {
public:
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
    EXPECT_EQ(openProtectedStore(data, ProtectedStoreBackend::FileOnly)->get("pass"), "p");
}

}
}
