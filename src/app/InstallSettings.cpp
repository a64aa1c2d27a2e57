/*
 * Reads installation settings from a text file or the environment into layers and lays those over
 * the defaults. One table, kFields, ties each setting's names to its members in SettingsLayer and
 * InstallSettings, and parsing, merging and checking all go through its rows. Members a layer
 * leaves unset keep the earlier value, so the order of the apply() calls decides which source
 * wins. validate() works on the merged settings and reports the first problem it meets.
 */
#include "app/InstallSettings.h"

#include "platform/db/RestDatabase.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/Utf8.h"

namespace qm {

namespace {

using L = SettingsLayer;
using S = InstallSettings;
// Columns: key, environment variable, flag, layer member, settings member, and whether the value
// must be a web address. A member without a row here is neither read from a source nor merged by
// apply().
constexpr std::array kFields{
    SettingField{"data_dir", "QM_DATA_DIR", "--data-dir", &L::data_dir, &S::data_dir, false},
    SettingField{"font", "QM_FONT", "--font", &L::font, &S::font, false},
    SettingField{"database_url", "QM_DATABASE_URL", "--database-url", &L::database_url,
                 &S::database_url, true},
    SettingField{"database_file", "QM_DATABASE_FILE", "--database-file", &L::database_file, &S::database_file,
                 false},
    SettingField{"clock_host", "QM_CLOCK_HOST", "--clock-host", &L::clock_host, &S::clock_host, false},
    SettingField{"site_root", "QM_SITE_ROOT", "--site-root", &L::site_root, &S::site_root, true},
    SettingField{"analytics_endpoint", "QM_ANALYTICS_ENDPOINT", "--analytics-endpoint",
                 &L::analytics_endpoint, &S::analytics_endpoint, true},
    SettingField{"analytics_measurement_id", "QM_ANALYTICS_MEASUREMENT_ID", "--analytics-measurement-id",
                 &L::analytics_measurement_id, &S::analytics_measurement_id, false},
    SettingField{"analytics_secret", "QM_ANALYTICS_SECRET", "", &L::analytics_secret, &S::analytics_secret, false},
    SettingField{"renderer", "QM_RENDERER", "--renderer", &L::renderer, &S::renderer, false},
    SettingField{"gallery_dir", "QM_GALLERY_DIR", "--gallery-dir", &L::gallery_dir, &S::gallery_dir, false},
    SettingField{"opener", "QM_OPENER", "--opener", &L::opener, &S::opener, false},
};

bool hasControlCharacter(std::string_view s)
{
    // As unsigned char, the bytes of UTF-8 text from 0x80 up stay above 0x20; as negative chars
    // they would count as control characters.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

bool isWebAddress(std::string_view s)
{
    return s.starts_with("https://") || s.starts_with("http://");
}

}

std::span<SettingField const> settingFields()
{
    return kFields;
}

void InstallSettings::apply(SettingsLayer const& layer)
{
    // An optional holding an empty string counts as given, so a later layer can blank out an
    // earlier value.
    for (SettingField const& field : kFields)
        if (std::optional<std::string> const& given = layer.*(field.layer))
            this->*(field.value) = *given;
}

std::optional<SettingsLayer> parseSettingsFile(std::string_view text, std::string_view file_name,
                                               SettingsError& error)
{
    SettingsLayer layer;
    int number = 0;
    while (!text.empty()) {
        // For a last line without a newline `end` is npos: substr() then takes all that is left,
        // and the text becomes empty, which ends the loop.
        size_t const end = text.find('\n');
        std::string_view const line = utf8::trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        std::string const where = std::string(file_name) + ":" + std::to_string(number) + ": ";
        size_t const equals = line.find('=');
        if (equals == std::string_view::npos) {
            error.message = where + "expected \"key = value\"";
            return std::nullopt;
        }
        std::string_view const key = utf8::trim(line.substr(0, equals));
        std::string_view const value = utf8::trim(line.substr(equals + 1));
        auto const field = std::find_if(kFields.begin(), kFields.end(),
                                        [&](SettingField const& f) { return f.key == key; });
        if (field == kFields.end()) {
            error.message = where + "unknown setting \"" + std::string(key) + "\"";
            return std::nullopt;
        }
        // A key given twice keeps its last value, and "key =" sets an empty string instead of
        // leaving the setting unset.
        layer.*(field->layer) = std::string(value);
    }
    return layer;
}

std::optional<SettingsLayer> readSettingsFile(std::filesystem::path const& file, SettingsError& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error.message = "Cannot read the settings file " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file sets failbit on `text`, but str() still returns an empty string, which parses
    // to a layer with nothing set.
    text << in.rdbuf();
    return parseSettingsFile(text.str(), file.string(), error);
}

SettingsLayer settingsFromEnvironment(Environment const& env)
{
    SettingsLayer layer;
    for (SettingField const& field : kFields)
        if (std::optional<std::string> value = env(field.env))
            layer.*(field.layer) = std::move(*value);
    return layer;
}

Environment processEnvironment()
{
    return [](char const* name) -> std::optional<std::string> {
        // getenv() returns null for an unset variable, and a std::string must not be built from
        // null.
        if (char const* value = std::getenv(name))
            return std::string(value);
        return std::nullopt;
    };
}

std::optional<std::filesystem::path> defaultSettingsFile(Environment const& env)
{
    std::filesystem::path base;
    // An empty or relative XDG_CONFIG_HOME is passed over and HOME is tried next.
    if (auto config = env("XDG_CONFIG_HOME"); config && std::filesystem::path(*config).is_absolute())
        base = *config;
    else if (auto home = env("HOME"); home && !home->empty())
        base = std::filesystem::path(*home) / ".config";
    else
        return std::nullopt;
    return base / "Quillmere" / "settings.conf";
}

std::optional<SettingsError> validate(InstallSettings const& settings)
{
    for (SettingField const& field : kFields) {
        std::string const& value = settings.*(field.value);
        std::string const name(field.key);
        // The messages name the setting and leave out its value, so the analytics secret does not
        // end up in one.
        if (hasControlCharacter(value))
            return SettingsError{"Setting " + name + " holds a control character"};
        if (field.web_address && !value.empty() && !isWebAddress(value))
            return SettingsError{"Setting " + name + " must be an http or https address"};
    }
    // The loop has already made sure of an http or https beginning; the database adds its own
    // conditions on top.
    if (!settings.database_url.empty())
        if (auto problem = RestDatabase::addressProblem(settings.database_url))
            return SettingsError{"Setting database_url: " + *problem};
    if (settings.renderer != "gpu" && settings.renderer != "software")
        return SettingsError{"Setting renderer must be gpu or software"};
    // The font has a default, so it is empty only when something set it to an empty string.
    if (settings.font.empty())
        return SettingsError{"Setting font is empty"};
    if (!settings.gallery_dir.empty() && !std::filesystem::path(settings.gallery_dir).is_absolute())
        return SettingsError{"Setting gallery_dir must be an absolute path"};
    return std::nullopt;
}

}
