/*
 * Stores secrets through libsecret's blocking calls, each run under a cancellable that a helper
 * thread triggers when the time is up. connect() first looks for a published session bus, then
 * makes one lookup to see whether a service answers, and only then hands out a store. The store
 * keeps just the timeout, and each operation starts a fresh deadline with it. Failures are logged
 * and come back as nullopt or false.
 */
#include "platform/services/SecretServiceStore.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <libsecret/secret.h>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/Log.h"

namespace qm {
namespace {

SecretSchema const* schema()
{
    // Static, so the returned pointer stays valid for the whole run. The entry with the null name
    // ends the attribute list.
    static SecretSchema const instance = {
        "org.quillmere.ProtectedStore",
        SECRET_SCHEMA_NONE,
        {
            {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &instance;
}

constexpr char const* kApplication = "Quillmere";

// Cancels the calls made under it once the time is up.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout) : cancellable_(g_cancellable_new())
    {
        // Started in the body, when the mutex, the condition variable and the flag it uses have
        // been constructed.
        thread_ = std::thread([this, timeout] {
            std::unique_lock lock(mutex_);
            // False only when the time ran out with done_ still unset. The predicate also catches
            // a call that finished before this thread began to wait, when the notification would
            // have been missed.
            if (!cv_.wait_for(lock, timeout, [this] { return done_; }))
                g_cancellable_cancel(cancellable_);
        });
    }
    ~Deadline()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        // The thread may be cancelling at this moment, so it has to end before the cancellable is
        // released. Setting done_ first makes the join short instead of lasting the full timeout.
        thread_.join();
        g_object_unref(cancellable_);
    }
    GCancellable* get() const { return cancellable_; }

private:
    GCancellable* cancellable_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

// Without a session bus glib may try to start one through X11 autolaunch, which can take long;
// a desktop session always publishes its bus in one of these two places.
bool sessionBusPublished()
{
    // A variable that is set but empty counts as absent, and the runtime folder is tried next.
    if (char const* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    if (char const* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        std::error_code ec;
        // The error code overload does not throw; a path that cannot be examined gives false.
        return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
    }
    return false;
}

// Takes over the error and frees it, so the caller must not use it afterwards.
std::string takeMessage(GError* error)
{
    std::string message = error ? error->message : "unknown error";
    if (error)
        g_error_free(error);
    return message;
}

}

std::unique_ptr<SecretServiceStore> SecretServiceStore::connect(std::chrono::milliseconds timeout)
{
    if (!sessionBusPublished()) {
        log::info("protected store: no session bus, so no Secret Service");
        return nullptr;
    }
    Deadline deadline(timeout);
    GError* error = nullptr;
    // A key no item has: the answer tells whether the service is there without touching secrets
    // or asking to unlock anything.
    SecretValue* value = secret_password_lookup_binary_sync(schema(), deadline.get(), &error, "application",
        kApplication, "key", "\x01probe", nullptr);
    if (value)
        secret_value_unref(value);
    // Finding no item is the expected answer and sets no error, so only an error means that the
    // service is not usable.
    if (error) {
        log::info("protected store: no Secret Service answers (" + takeMessage(error) + ")");
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<SecretServiceStore>(new SecretServiceStore(timeout));
}

std::optional<std::string> SecretServiceStore::get(std::string_view key)
{
    std::string k(key);
    Deadline deadline(timeout_);
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(schema(), deadline.get(), &error, "application",
        kApplication, "key", k.c_str(), nullptr);
    // A null value alone is ambiguous: the error, checked first, tells a failed lookup from a key
    // that has no item.
    if (error) {
        log::error("protected store: cannot read from the Secret Service: " + takeMessage(error));
        return std::nullopt;
    }
    if (!value)
        return std::nullopt;
    gsize length = 0;
    char const* bytes = secret_value_get(value, &length);
    // The bytes belong to `value`, so they are copied before it is released. Passing the length
    // keeps zero bytes inside the secret.
    std::string secret(bytes, length);
    secret_value_unref(value);
    return secret;
}

bool SecretServiceStore::set(std::string_view key, std::string_view secret)
{
    std::string k(key);
    std::string label = std::string(kApplication) + " " + k;
    SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream");
    Deadline deadline(timeout_);
    GError* error = nullptr;
    gboolean stored = secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
        deadline.get(), &error, "application", kApplication, "key", k.c_str(), nullptr);
    secret_value_unref(value);
    if (!stored) {
        log::error("protected store: cannot write to the Secret Service: " + takeMessage(error));
        return false;
    }
    return true;
}

bool SecretServiceStore::erase(std::string_view key)
{
    std::string k(key);
    Deadline deadline(timeout_);
    GError* error = nullptr;
    secret_password_clear_sync(schema(), deadline.get(), &error, "application", kApplication, "key", k.c_str(), nullptr);
    // The call's own result is also false when nothing matched, so only the error counts as
    // failure and erasing an absent key succeeds.
    if (error) {
        log::error("protected store: cannot delete from the Secret Service: " + takeMessage(error));
        return false;
    }
    return true;
}

}
