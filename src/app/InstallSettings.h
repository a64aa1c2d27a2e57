#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One source of installation settings: the settings file, the environment or the flags.
// A value that is not set leaves the one from the source before it.
struct SettingsLayer {
    std::optional<std::string> data_dir;
    std::optional<std::string> font;
    std::optional<std::string> database_url;
    std::optional<std::string> database_file;
    std::optional<std::string> clock_host;
    std::optional<std::string> site_root;
    std::optional<std::string> analytics_endpoint;
    std::optional<std::string> analytics_measurement_id;
    std::optional<std::string> analytics_secret;
    std::optional<std::string> renderer;
    std::optional<std::string> gallery_dir;
    std::optional<std::string> opener;
};

// The settings of this installation. An empty address means the service is not used: with
// none given the game runs offline on its embedded defaults.
struct InstallSettings {
    std::string data_dir;          // empty: the usual per-user folder
    std::string font = "Noto Sans CJK JP";
    // The hosted online database (https); empty: the embedded one in database_file.
    std::string database_url;
    // The embedded online database's file. The program makes it online.db in the user's data
    // folder, shared by every profile (--data-dir) as the hosted one is shared by every device;
    // left empty, the game keeps it in its own data folder.
    std::string database_file;
    std::string clock_host;
    std::string site_root;
    std::string analytics_endpoint;          // the measurement service's collector address
    std::string analytics_measurement_id;
    std::string analytics_secret;            // a secret: never logged
    // "gpu": SDL's accelerated renderer; "software": SDL's own, for machines without a GPU
    // (remote displays, Xvfb), where it starts faster and needs far less memory.
    std::string renderer = "gpu";
    // The album the camera's photos are copied into (an absolute path); empty: "Quillmere" in
    // the desktop's pictures folder.
    std::string gallery_dir;
    // The program that shows a folder (run without a shell, given the folder); sharing a photo
    // opens the album with it.
    std::string opener = "xdg-open";

    void apply(SettingsLayer const& layer);
    bool online() const { return !database_url.empty(); }
};

// Each setting's name in the file, the environment and on the command line. The secret (the
// analytics secret) has no flag of its own: a command line can be read by every user of the
// machine. The hosted database takes no secret from the game: its rules decide what a client
// may read and write (platform/db/README.md).
struct SettingField {
    std::string_view key;
    char const* env;
    std::string_view flag;
    std::optional<std::string> SettingsLayer::*layer;
    std::string InstallSettings::*value;
    bool web_address;
};
std::span<SettingField const> settingFields();

struct SettingsError {
    std::string message;
};

// The settings file: "key = value" lines, "#" starts a comment line, blanks around key and
// value are dropped. Keys are those of SettingsLayer. An unknown key or a line without "="
// is an error naming the file and line.
std::optional<SettingsLayer> parseSettingsFile(std::string_view text, std::string_view file_name,
                                               SettingsError& error);
std::optional<SettingsLayer> readSettingsFile(std::filesystem::path const& file, SettingsError& error);

// QM_DATA_DIR, QM_FONT, QM_DATABASE_URL, QM_DATABASE_TOKEN, QM_DATABASE_FILE, QM_CLOCK_HOST, QM_SITE_ROOT,
// QM_ANALYTICS_ENDPOINT, QM_ANALYTICS_MEASUREMENT_ID, QM_ANALYTICS_SECRET, QM_RENDERER,
// QM_GALLERY_DIR, QM_OPENER.
using Environment = std::function<std::optional<std::string>(char const* name)>;
SettingsLayer settingsFromEnvironment(Environment const& env);
Environment processEnvironment();

// $XDG_CONFIG_HOME/Quillmere/settings.conf, else ~/.config/Quillmere/settings.conf.
std::optional<std::filesystem::path> defaultSettingsFile(Environment const& env);

// Checks the values: addresses must be http or https (the database's https, or http on this
// machine only), nothing may hold control characters, the
// renderer is "gpu" or "software".
std::optional<SettingsError> validate(InstallSettings const& settings);

}
