#pragma once

#include "platform/services/PreferenceFile.h"
#include "platform/services/PreferenceStore.h"

namespace qm {

// A preference store in memory only, for tests. Flushing counts the flushes and can be made
// to fail.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    bool has(std::string_view key) const override;
    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void deleteAll() override;
    bool flush() override;

    PreferenceMap const& values() const { return values_; }
    // What the last successful flush made durable.
    PreferenceMap const& flushed() const { return flushed_; }
    int flushCount() const { return flush_count_; }

private:
    PreferenceMap values_;
    PreferenceMap flushed_;
    int flush_count_ = 0;
};

// A protected store in memory only, for tests.
class MemoryProtectedStore final : public ProtectedStore {
public:
    std::optional<std::string> get(std::string_view key) override;
    bool set(std::string_view key, std::string_view secret) override;
    bool erase(std::string_view key) override;

    PreferenceMap const& values() const { return values_; }

private:
    PreferenceMap values_;
};

}
