/*
 * Holds preferences and secrets in ordered maps that last no longer than the object. A preference
 * change lands in the live map at once, and a flush copies that whole map into a second one, so
 * the two can differ between flushes.
 */
#include "platform/services/MemoryPreferenceStore.h"

#include "platform/base/Log.h"

namespace qm {

bool MemoryPreferenceStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<std::string> MemoryPreferenceStore::get(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void MemoryPreferenceStore::set(std::string_view key, std::string_view value)
{
    values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferenceStore::erase(std::string_view key)
{
    // The map's transparent comparison lets find() take the view without building a string;
    // erasing an absent key does nothing.
    if (auto it = values_.find(key); it != values_.end())
        values_.erase(it);
}

void MemoryPreferenceStore::deleteAll() { values_.clear(); }

bool MemoryPreferenceStore::flush()
{
    ++flush_count_;
    flushed_ = values_;
    return true;
}

std::optional<std::string> MemoryProtectedStore::get(std::string_view key)
{
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool MemoryProtectedStore::set(std::string_view key, std::string_view secret)
{
    values_.insert_or_assign(std::string(key), std::string(secret));
    return true;
}

bool MemoryProtectedStore::erase(std::string_view key)
{
    // An absent key counts as erased too, so the result is true either way.
    if (auto it = values_.find(key); it != values_.end())
        values_.erase(it);
    return true;
}

}
