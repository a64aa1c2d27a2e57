/*
 * Serves preferences from a map in memory and saves them as whole-file snapshots through a writer
 * thread. Three counters tie the sides together: changed_ counts edits, handed_ is the count last
 * given to the writer, and written_ is the count last saved. handOver() encodes the map into
 * pending_, writeLoop() takes it from there, and flush() waits on done_ until nothing is pending
 * or being written. The mutex guards pending_, writing_, written_ and stopping_; the map itself
 * stays with the calling thread.
 */
#include "platform/services/FilePreferenceStore.h"

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"

namespace qm {

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

FilePreferenceStore::~FilePreferenceStore()
{
    {
        // Setting the flag under the lock keeps the writer from missing it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

void FilePreferenceStore::load()
{
    auto read = readWholeFile(file_, kStoreFileLimit, FileLinks::Refuse);
    if (read.status == FileRead::Status::Missing)
        return;
    if (read.status == FileRead::Status::Failed) {
        refused_ = "the saved game " + file_.string() + " cannot be opened (" + read.error +
            "); it is left as it is and nothing is saved until it can be opened";
        log::error(*refused_);
        return;
    }
    std::string problem = read.error;
    if (read.status == FileRead::Status::Ok) {
        auto decoded = decodePreferences(read.bytes);
        if (decoded.status == DecodedPreferences::Status::Ok) {
            values_ = std::move(decoded.values);
            return;
        }
        problem = decoded.problem;
    }
    std::string aside_error;
    auto aside = setFileAside(file_, aside_error);
    if (aside.empty()) {
        found_ = FoundFile::Unusable;
        // Counting a change although nothing was edited gives the next flush something to write:
        // changed_ is 1 and handed_ 0, so handOver() does not return early.
        changed();
        log::error("preference store " + file_.string() + " cannot be read (" + problem +
            "); starting empty, and it stays in place until it can be moved aside (" + aside_error + ")");
        return;
    }
    log::error("preference store " + file_.string() + " cannot be read (" + problem + "); kept as " +
        aside.string() + ", starting empty");
}

bool FilePreferenceStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::string> FilePreferenceStore::get(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void FilePreferenceStore::set(std::string_view key, std::string_view value)
{
    auto it = values_.find(key);
    // Storing the value already held is not counted as a change and so causes no write.
    if (it != values_.end() && it->second == value)
        return;
    values_.insert_or_assign(std::string(key), std::string(value));
    changed();
}

void FilePreferenceStore::erase(std::string_view key)
{
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        changed();
    }
}

void FilePreferenceStore::deleteAll()
{
    values_.clear();
    changed();
}

void FilePreferenceStore::handOver()
{
    if (refused_ || handed_ == changed_)
        return;
    std::string bytes = encodePreferences(values_);
    {
        std::lock_guard lock(mutex_);
        // Replaces a snapshot the writer has not picked up yet. Nothing is lost, because each
        // snapshot holds the entire map.
        pending_.emplace(changed_, std::move(bytes));
    }
    handed_ = changed_;
    if (!writer_.joinable())
        writer_ = std::thread([this] { writeLoop(); });
    wake_.notify_one();
}

void FilePreferenceStore::flushInBackground() { handOver(); }

bool FilePreferenceStore::flush()
{
    if (refused_)
        return false;
    {
        // Changes whose write failed are handed over again.
        std::lock_guard lock(mutex_);
        // Nothing is in flight yet the file lags behind, so the last write failed. With changed_
        // and handed_ at 5 and written_ at 3, handed_ drops to 3 and handOver() sends the map
        // again.
        if (!pending_ && !writing_ && written_ < handed_)
            handed_ = written_;
    }
    handOver();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_ && !writing_; });
    return written_ == changed_;
}

void FilePreferenceStore::writeLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // pending_ is tested before stopping is obeyed, so a snapshot handed over before
        // destruction still gets its write.
        if (!pending_)
            return;
        auto [count, bytes] = std::move(*pending_);
        pending_.reset();
        writing_ = true;
        // The lock is released during the slow disk write so that the main thread can hand over a
        // newer snapshot meanwhile.
        lock.unlock();
        bool const ok = write(bytes);
        lock.lock();
        writing_ = false;
        if (ok)
            written_ = count;
        done_.notify_all();
    }
}

bool FilePreferenceStore::write(std::string const& bytes)
{
    std::string error;
    if (!writeStoreFile(file_, bytes, found_, error, 0600)) {
        log::error("cannot write the preference store: " + error);
        return false;
    }
    return true;
}

}
