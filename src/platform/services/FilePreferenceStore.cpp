#include "platform/services/FilePreferenceStore.h"

#include "platform/base/Log.h"
#include "platform/services/AtomicFile.h"

namespace qm {

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file_(std::move(file)) { load(); }

void FilePreferenceStore::load()
{
    auto read = readWholeFile(file_);
    if (read.status == FileRead::Status::Missing)
        return;
    std::string problem;
    if (read.status == FileRead::Status::Failed) {
        problem = read.error;
    } else {
        auto decoded = decodePreferences(read.bytes);
        if (decoded.status == DecodedPreferences::Status::Ok) {
            values_ = std::move(decoded.values);
            return;
        }
        problem = decoded.problem;
    }
    damaged_in_place_ = true;
    dirty_ = true;
    std::string aside_error;
    auto aside = setFileAside(file_, aside_error);
    if (aside.empty()) {
        log::error("preference store " + file_.string() + " cannot be read (" + problem +
            "); starting empty, and it stays in place until it can be moved aside (" + aside_error + ")");
        return;
    }
    damaged_in_place_ = false;
    log::error("preference store " + file_.string() + " cannot be read (" + problem + "); kept as " +
        aside.string() + ", starting empty");
}

bool FilePreferenceStore::setAsideDamaged()
{
    std::string error;
    auto aside = setFileAside(file_, error);
    if (aside.empty()) {
        log::error("cannot write the preference store: the damaged file cannot be moved aside (" + error + ")");
        return false;
    }
    log::warning("damaged preference store kept as " + aside.string());
    damaged_in_place_ = false;
    return true;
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
    if (it != values_.end() && it->second == value)
        return;
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

void FilePreferenceStore::erase(std::string_view key)
{
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void FilePreferenceStore::deleteAll()
{
    values_.clear();
    dirty_ = true;
}

bool FilePreferenceStore::flush()
{
    if (!dirty_)
        return true;
    if (damaged_in_place_ && !setAsideDamaged())
        return false;
    std::string error;
    if (!writeFileAtomically(file_, encodePreferences(values_), error, 0600)) {
        log::error("cannot write the preference store: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

}
