/*
 * Loads the reader's settings and the rows already read from two JSON files on construction, then
 * answers from memory. Settings are written on every change, while a newly read row only raises a
 * flag that flush() acts on, so rows marked since the last flush() exist in memory alone. What
 * loading found out about each file is kept and handed to the later write of that same file, so
 * the two steps belong together. Settings pass through clamp() on both ways in, from the file and
 * from setSettings().
 */
#include "platform/novel/NovelPrefs.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/novel/NovelContent.h"
#include "platform/services/AtomicFile.h"

namespace qm {

using nlohmann::json;

namespace {

// std::clamp would let NaN through, since every comparison with it is false, so values that are
// not finite take the fallback instead. With limits of 16 and 60, 72 becomes 60 and NaN becomes
// the default.
float within(float value, float low, float high, float fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

// The file's JSON object; nullopt when there is none or it cannot be used (`found` says which).
std::optional<json> readJson(std::optional<std::filesystem::path> const& folder, char const* name, FoundFile& found)
{
    if (!folder)
        return std::nullopt;
    auto const path = *folder / name;
    FileRead read = readWholeFile(path, kStoreFileLimit, FileLinks::Refuse);
    // `found` is left as it was here; the constructor passes members that start out Usable.
    if (read.status == FileRead::Status::Missing)
        return std::nullopt;
    // Parsing with exceptions off yields a discarded value for bad text, and a failed read yields
    // null. Neither is an object, so the one test below covers both.
    json in = read.status == FileRead::Status::Ok ? json::parse(read.bytes, nullptr, false) : json();
    found = foundFile(read, !in.is_object());
    if (found == FoundFile::Unopenable) {
        log::error("Novel " + path.string() + " cannot be opened (" + read.error + "); defaults are used and it is not replaced");
        return std::nullopt;
    }
    if (found == FoundFile::Unusable) {
        std::string const why = read.status == FileRead::Status::Ok ? "not a JSON object" : read.error;
        log::error("Novel " + path.string() + " is damaged (" + why + "); defaults are used and it is kept aside when replaced");
        return std::nullopt;
    }
    return in;
}

void writeJson(std::optional<std::filesystem::path> const& folder, char const* name, json const& out, FoundFile& found)
{
    if (!folder)
        return;
    std::error_code ec;
    // A failure here is not reported on its own; the write that follows logs its own error.
    std::filesystem::create_directories(*folder, ec);
    std::string error;
    if (!writeStoreFile(*folder / name, out.dump(), found, error))
        log::error("Novel " + (*folder / name).string() + " not written: " + error);
}

// A setting of the wrong type takes its default, with a line naming it.
template <class T>
T setting(json const& in, char const* key, T fallback)
{
    auto it = in.find(key);
    if (it == in.end())
        return fallback;
    constexpr bool kFlag = std::is_same_v<T, bool>;
    // Whole numbers count as numbers, so 40 and 40.0 both load into a float setting, but 1 is
    // refused for a flag.
    if (kFlag ? !it->is_boolean() : !it->is_number()) {
        log::warning(std::string("Novel setting \"") + key + "\" is not " + (kFlag ? "true or false" : "a number") + " ("
            + it->dump() + "); the default is used");
        return fallback;
    }
    return it->get<T>();
}

}

void NovelSettings::clamp()
{
    NovelSettings const defaults;
    text_speed = within(text_speed, 0, 1000, defaults.text_speed);
    auto_delay = within(auto_delay, 0, 30, defaults.auto_delay);
    auto_per_char = within(auto_per_char, 0, 1, defaults.auto_per_char);
    text_size = within(text_size, 16, 60, defaults.text_size);
    volumes.clamp();
}

// Each fallback is the value settings_ already holds, so the defaults live only in NovelSettings
// and a file that lacks some keys still loads.
NovelPrefs::NovelPrefs(std::optional<std::filesystem::path> folder) : folder_(std::move(folder))
{
    if (auto in = readJson(folder_, "settings.json", settings_file_)) {
        settings_.text_speed = setting(*in, "textSpeed", settings_.text_speed);
        settings_.auto_delay = setting(*in, "autoDelay", settings_.auto_delay);
        settings_.auto_per_char = setting(*in, "autoPerChar", settings_.auto_per_char);
        settings_.text_size = setting(*in, "textSize", settings_.text_size);
        settings_.skip_unread = setting(*in, "skipUnread", settings_.skip_unread);
        settings_.auto_after_menu = setting(*in, "autoAfterMenu", settings_.auto_after_menu);
        // A file from before the game had sound keeps the default volumes.
        AudioVolumes& volumes = settings_.volumes;
        volumes.music = setting(*in, "musicVolume", volumes.music);
        volumes.sound = setting(*in, "soundVolume", volumes.sound);
        volumes.voice = setting(*in, "voiceVolume", volumes.voice);
        volumes.muted = setting(*in, "muted", volumes.muted);
        settings_.clamp();
    }
    if (auto in = readJson(folder_, "read.json", read_file_)) {
        for (auto const& [label, rows] : in->items()) {
            // Bad entries are passed over one at a time, so a label without a list, or a row such
            // as -1 or 2.5, does not cost the other rows.
            if (!rows.is_array())
                continue;
            auto& set = read_[label];
            for (auto const& row : rows)
                if (row.is_number_unsigned())
                    set.insert(row.get<size_t>());
        }
    }
}

void NovelPrefs::setSettings(NovelSettings settings)
{
    // Clamped before it is kept, so memory and file get the same values.
    settings.clamp();
    settings_ = settings;
    writeJson(folder_, "settings.json",
        {{"textSpeed", settings_.text_speed}, {"autoDelay", settings_.auto_delay},
            {"autoPerChar", settings_.auto_per_char}, {"textSize", settings_.text_size},
            {"skipUnread", settings_.skip_unread}, {"autoAfterMenu", settings_.auto_after_menu},
            {"musicVolume", settings_.volumes.music}, {"soundVolume", settings_.volumes.sound},
            {"voiceVolume", settings_.volumes.voice}, {"muted", settings_.volumes.muted}},
        settings_file_);
}

bool NovelPrefs::isRead(std::string_view label, size_t row) const
{
    // find() adds nothing, where operator[] would leave an empty set behind for every label merely
    // asked about.
    auto it = read_.find(labelForLanguage(label, NovelLanguage::Japanese));
    return it != read_.end() && it->second.count(row) != 0;
}

void NovelPrefs::markRead(std::string_view label, size_t row)
{
    // insert() tells whether the row was new, so marking a row again does not cause another write.
    if (read_[labelForLanguage(label, NovelLanguage::Japanese)].insert(row).second)
        read_dirty_ = true;
}

void NovelPrefs::flush()
{
    if (!read_dirty_)
        return;
    json out = json::object();
    // A set becomes a sorted list without duplicates, such as [0, 1, 4], which is the shape the
    // constructor reads back.
    for (auto const& [label, rows] : read_)
        out[label] = rows;
    writeJson(folder_, "read.json", out, read_file_);
    read_dirty_ = false;
}

}
