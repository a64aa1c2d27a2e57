#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/services/AtomicFile.h"

namespace qm {

// The reader's own settings, kept in the data folder ("settings.json").
struct NovelSettings {
    float text_speed = 40;      // characters per second; 0 shows each line at once
    float auto_delay = 1.2f;    // seconds auto-forward waits after a line is complete...
    float auto_per_char = 0.05f;  // ...plus this much per character of the line
    float text_size = 30;       // the message text's font size in canvas units
    bool skip_unread = false;   // skip runs through lines not read yet too
    bool auto_after_menu = true;  // auto-forward stays on after a menu of the player was used
    AudioVolumes volumes;         // music, sound and voice, and the mute

    // Seconds auto-forward waits once a line of `characters` is complete.
    double autoWait(size_t characters) const { return auto_delay + auto_per_char * static_cast<double>(characters); }
    // Out-of-range values are brought back into range.
    void clamp();
};

// Settings and the lines already read, both stored in `folder` (nothing is stored without
// one). Read lines are kept per label without its language suffix, so a line read in one
// language counts as read in the other. A damaged file is logged once and starts afresh; it is
// moved aside before it is replaced. One that cannot be opened is never replaced.
class NovelPrefs {
public:
    explicit NovelPrefs(std::optional<std::filesystem::path> folder);

    NovelSettings const& settings() const { return settings_; }
    void setSettings(NovelSettings settings);  // stored at once

    bool isRead(std::string_view label, size_t row) const;
    void markRead(std::string_view label, size_t row);
    // Writes the read lines when they changed since the last flush.
    void flush();

private:
    std::optional<std::filesystem::path> folder_;
    NovelSettings settings_;
    std::map<std::string, std::set<size_t>, std::less<>> read_;
    bool read_dirty_ = false;
    FoundFile settings_file_ = FoundFile::Usable;
    FoundFile read_file_ = FoundFile::Usable;
};

}
