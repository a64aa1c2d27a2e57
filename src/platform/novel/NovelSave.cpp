/*
 * Converts a saved reading position to JSON text and back, without touching files itself. Writing
 * is direct, while reading checks each field: the helpers throw on damage, and decodeNovelSave()
 * catches that in one place and turns it into an error text, so a caller gets a whole save or
 * none. Optional fields fall back to defaults, but the format, the label and the row must be
 * there. Each key is spelled out once in the writing half and once in the reading half, so the two
 * must change together.
 */
#include "platform/novel/NovelSave.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace qm {

using nlohmann::json;

// The hour is not padded, unlike the other parts. The fields can hold any int, and six long ones
// would exceed the buffer; snprintf then cuts the text short and still ends it with a null.
std::string NovelSaveData::dateText() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", date.year, date.month, date.day, date.hour,
        date.minute, date.second);
    return text;
}

namespace {

// Normal leaves the switch instead of returning inside it, so a value outside the enum is also
// written as "normal".
char const* typeName(NovelSaveType type)
{
    switch (type) {
    case NovelSaveType::Quick:
        return "quick";
    case NovelSaveType::Auto:
        return "auto";
    case NovelSaveType::Normal:
        break;
    }
    return "normal";
}

// Starts from an explicit array, so an empty list is written as [] and not as null, which
// readGraphics() would refuse.
json graphics(std::vector<NovelGraphic> const& list)
{
    json out = json::array();
    for (auto const& g : list)
        out.push_back({{"layer", g.layer}, {"name", g.name}, {"label", g.label}, {"x", g.position.x}, {"y", g.position.y}});
    return out;
}

json visualJson(NovelVisualState const& visual)
{
    return {{"backgrounds", graphics(visual.backgrounds)}, {"sprites", graphics(visual.sprites)}, {"fadedOut", visual.faded_out}};
}

// A null counts as missing. A value of the wrong type makes get() throw, which ends the decoding
// as damage.
template <class T>
T value(json const& object, char const* key, T fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return it->get<T>();
}

// A whole number from low to high: an integer, or a floating-point number that is one (3.0).
// Anything else, out-of-range values included, is damage.
int64_t wholeNumber(json const& v, char const* what, int64_t low, int64_t high)
{
    // Unsigned values come first because is_number_integer() is true for them too, and reading
    // 18446744073709551615 as int64_t would give -1. This branch does not compare with `low`, so
    // `low` must not be above 0 and `high` must not be negative.
    if (v.is_number_unsigned()) {
        if (uint64_t const u = v.get<uint64_t>(); u <= static_cast<uint64_t>(high))
            return static_cast<int64_t>(u);
    } else if (v.is_number_integer()) {
        if (int64_t const i = v.get<int64_t>(); i >= low && i <= high)
            return i;
    } else if (v.is_number_float()) {
        // high + 1 is exact as a double where high is not (2^63 for the largest int64_t).
        double const d = v.get<double>();
        // For the int range, 2147483647.0 passes and 2147483648.0 does not; 3.5 fails because its
        // floor is 3.
        if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(low)
            && d < static_cast<double>(high) + 1.0)
            return static_cast<int64_t>(d);
    }
    throw std::runtime_error(std::string(what) + " is not a whole number from " + std::to_string(low) + " to "
        + std::to_string(high));
}

int wholeInt(json const& v, char const* what) { return static_cast<int>(wholeNumber(v, what, INT_MIN, INT_MAX)); }

// A finite number a float holds; 0 when missing.
float coordinate(json const& object, char const* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return 0;
    double const d = it->get<double>();
    // Checked before the cast, since converting a double beyond the float range is undefined.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
        throw std::runtime_error(std::string("the position ") + key + " is out of range");
    return static_cast<float>(d);
}

// The three names are required, as at() throws without them, while a missing coordinate is 0.
std::vector<NovelGraphic> readGraphics(json const& list)
{
    std::vector<NovelGraphic> out;
    if (!list.is_array())
        throw std::runtime_error("a list of pictures is not a list");
    for (auto const& g : list)
        out.push_back({g.at("layer").get<std::string>(), g.at("name").get<std::string>(),
            g.at("label").get<std::string>(), {coordinate(g, "x"), coordinate(g, "y")}});
    return out;
}

NovelVisualState readVisual(json const& in)
{
    NovelVisualState visual;
    // A missing list is an empty one, but a null here is not replaced by the default and counts as
    // damage, unlike in value().
    visual.backgrounds = readGraphics(in.value("backgrounds", json::array()));
    visual.sprites = readGraphics(in.value("sprites", json::array()));
    visual.faded_out = value<bool>(in, "fadedOut", false);
    return visual;
}

// Stricter than wholeNumber(): 3.0 is refused, and so is -1, which get<size_t>() would turn into a
// huge row.
size_t rowNumber(json const& v)
{
    if (!v.is_number_unsigned())
        throw std::runtime_error("the row is not a row number");
    return v.get<size_t>();
}

// Speaker and text may be absent, but a line without a label and a row could not be returned to,
// so one such line fails the whole save.
std::vector<NovelReadLine> readLines(json const& list)
{
    if (!list.is_array())
        throw std::runtime_error("the lines read before are not a list");
    std::vector<NovelReadLine> lines;
    for (auto const& line : list) {
        NovelReadLine read{value<std::string>(line, "speaker", ""), value<std::string>(line, "text", ""),
            line.at("label").get<std::string>(), rowNumber(line.at("row")), {}};
        if (read.label.empty())
            throw std::runtime_error("a line read before names no label");
        if (auto it = line.find("visual"); it != line.end())
            read.visual = readVisual(*it);
        lines.push_back(std::move(read));
    }
    return lines;
}

}

// Of the thumbnail only the file name is written, so the caller has to store the picture itself.
// The date is a plain list that decoding reads by position, so its order is part of the format.
std::string encodeNovelSave(NovelSaveData const& save, std::string_view thumbnail_file)
{
    json out{
        {"format", kNovelSaveFormat},
        {"type", typeName(save.type)},
        {"title", save.title},
        {"speaker", save.speaker},
        {"time", save.unix_seconds},
        {"date", {save.date.year, save.date.month, save.date.day, save.date.hour, save.date.minute, save.date.second,
                     save.date.weekday}},
        {"label", save.label},
        {"row", save.row},
        {"visual", visualJson(save.visual)},
    };
    // Optional parts are left out when empty, and decoding gives the same empty values back.
    if (!save.earlier.empty()) {
        json& lines = out["earlier"] = json::array();
        for (NovelReadLine const& line : save.earlier)
            lines.push_back({{"speaker", line.speaker}, {"text", line.text}, {"label", line.label}, {"row", line.row},
                {"visual", visualJson(line.visual)}});
    }
    if (!thumbnail_file.empty())
        out["thumbnail"] = thumbnail_file;
    if (!save.note.empty())
        out["note"] = save.note;
    return out.dump(1);
}

// On failure `thumbnail_file` is not written to, so its content means something only when a save
// is returned.
std::optional<NovelSaveData> decodeNovelSave(std::string_view text, std::string* error, std::string* thumbnail_file)
{
    auto fail = [&](std::string why) -> std::optional<NovelSaveData> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    json in = json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object())
        return fail("not a save file (no JSON object)");
    try {
        // The format is judged before the other fields, so a file of format 2 is reported as newer
        // rather than as damaged by whatever changed in it.
        int const format = wholeInt(in.at("format"), "the format");
        if (format < 1)
            return fail("format " + std::to_string(format) + " is not a save format");
        if (format > kNovelSaveFormat)
            return fail("written by a newer version (format " + std::to_string(format) + ", this one reads up to "
                + std::to_string(kNovelSaveFormat) + ")");
        NovelSaveData save;
        save.has_data = true;
        std::string const type = value<std::string>(in, "type", "normal");
        // An unknown type is read as Normal and does not fail the save.
        save.type = type == "auto" ? NovelSaveType::Auto : type == "quick" ? NovelSaveType::Quick : NovelSaveType::Normal;
        save.title = value<std::string>(in, "title", "");
        save.speaker = value<std::string>(in, "speaker", "");
        // Must come before the date, which is worked out from this time when the file has no list
        // of at least six parts.
        if (auto it = in.find("time"); it != in.end() && !it->is_null())
            save.unix_seconds = wholeNumber(*it, "the time", INT64_MIN, INT64_MAX);
        if (auto it = in.find("date"); it != in.end() && it->is_array() && it->size() >= 6) {
            auto const& d = *it;
            // A list of six parts, without the weekday, is accepted and gets 0 for it.
            save.date = {wholeInt(d[0], "the year"), wholeInt(d[1], "the month"), wholeInt(d[2], "the day"),
                wholeInt(d[3], "the hour"), wholeInt(d[4], "the minute"), wholeInt(d[5], "the second"),
                d.size() > 6 ? wholeInt(d[6], "the weekday") : 0};
        } else {
            save.date = toLocalDateTime(save.unix_seconds);
        }
        save.label = in.at("label").get<std::string>();
        if (save.label.empty())
            return fail("the save names no label");
        if (!in.at("row").is_number_unsigned())
            return fail("the row is not a row number");
        save.row = in.at("row").get<size_t>();
        if (auto it = in.find("visual"); it != in.end())
            save.visual = readVisual(*it);
        if (auto it = in.find("earlier"); it != in.end())
            save.earlier = readLines(*it);
        save.note = value<std::string>(in, "note", "");
        if (thumbnail_file)
            *thumbnail_file = value<std::string>(in, "thumbnail", "");
        return save;
    } catch (std::exception const& e) {
        return fail(std::string("damaged save: ") + e.what());
    }
}

}
