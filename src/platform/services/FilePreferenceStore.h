#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/services/AtomicFile.h"
#include "platform/services/PreferenceFile.h"
#include "platform/services/PreferenceStore.h"

namespace qm {

// The preference store kept in one file of the data folder. The file is read once when the
// store is opened; changes stay in memory until a flush hands them to the store's writer
// thread, which replaces the file atomically and syncs it. Changes handed over while a write
// runs are coalesced into the next one.
//
// A file that is truncated, damaged, not ours or not a regular file is logged once, moved aside
// under a new name (never deleted) before anything is written, and the store starts empty. A
// file that is there but cannot be opened (no permission) may be whole: it is never replaced,
// and nothing is saved while this store lives. Calls from the main thread only.
class FilePreferenceStore final : public PreferenceStore {
public:
    explicit FilePreferenceStore(std::filesystem::path file);
    // Waits for the write in progress; changes never handed over are not written.
    ~FilePreferenceStore() override;
    FilePreferenceStore(FilePreferenceStore const&) = delete;
    FilePreferenceStore& operator=(FilePreferenceStore const&) = delete;

    bool has(std::string_view key) const override;
    std::optional<std::string> get(std::string_view key) const override;
    void set(std::string_view key, std::string_view value) override;
    void erase(std::string_view key) override;
    void deleteAll() override;
    // Hands the changes over and waits until they are written (or the write failed).
    bool flush() override;
    // Hands the changes made since the last hand-over to the writer and returns at once.
    void flushInBackground() override;
    std::optional<std::string> savingRefused() const override { return refused_; }

    std::filesystem::path const& file() const { return file_; }

private:
    void load();
    void changed() { ++changed_; }
    void handOver();
    void writeLoop();
    bool write(std::string const& bytes);

    std::filesystem::path file_;
    PreferenceMap values_;
    uint64_t changed_ = 0;   // changes made, counted
    uint64_t handed_ = 0;    // the count of changes the writer last received
    std::optional<std::string> refused_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<std::pair<uint64_t, std::string>> pending_;  // changes counted, file bytes
    uint64_t written_ = 0;   // the count of changes the file holds
    bool writing_ = false;
    bool stopping_ = false;
    // A damaged file that could not be moved aside yet is never overwritten before it is. The
    // writer's alone once it runs.
    FoundFile found_ = FoundFile::Usable;
    std::thread writer_;
};

}
