#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The key-value preference store: text keys, text values.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool has(std::string_view key) const = 0;
    virtual std::optional<std::string> get(std::string_view key) const = 0;
    virtual void set(std::string_view key, std::string_view value) = 0;
    virtual void erase(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Makes every change so far durable. False (with a log line) when writing failed; the
    // previous durable state is then still whole.
    virtual bool flush() = 0;
    // Starts making the changes so far durable without waiting for it (the end of a frame);
    // a failure is logged. Stores without a writer of their own flush at once.
    virtual void flushInBackground() { flush(); }
    // Why nothing can be saved in this run (a store file that is there but cannot be read);
    // nullopt while saving works.
    virtual std::optional<std::string> savingRefused() const { return std::nullopt; }
};

// One secret value per key, encrypted at rest (the transfer password).
class ProtectedStore {
public:
    virtual ~ProtectedStore() = default;

    virtual std::optional<std::string> get(std::string_view key) = 0;
    virtual bool set(std::string_view key, std::string_view secret) = 0;
    virtual bool erase(std::string_view key) = 0;
};

}
