#pragma once

#include <filesystem>

#include "platform/services/PreferenceFile.h"
#include "platform/services/PreferenceStore.h"

namespace qm {

// The preference store kept in one file of the data folder. The file is read once when the
// store is opened; changes stay in memory until `flush`, which replaces the file atomically.
// A file that is truncated, damaged or not ours is logged once, moved aside under a new name
// (never deleted) and the store starts empty. Main thread only.
class FilePreferenceStore final : public PreferenceStore {
public:
    explicit FilePreferenceStore(std::filesystem::path file);

    bool has(std::string_view key) const override;
    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void deleteAll() override;
    bool flush() override;

    std::filesystem::path const& file() const { return file_; }

private:
    void load();
    bool setAsideDamaged();

    std::filesystem::path file_;
    PreferenceMap values_;
    bool dirty_ = false;
    // A damaged file that could not be moved aside yet; it is never overwritten before it is.
    bool damaged_in_place_ = false;
};

}
