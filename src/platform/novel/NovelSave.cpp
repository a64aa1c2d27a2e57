#include "platform/novel/NovelSave.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace qm {

using nlohmann::json;

std::string NovelSaveData::dateText() const
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %d:%02d:%02d", date.year, date.month, date.day, date.hour,
        date.minute, date.second);
    return text;
}

namespace {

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

json graphics(std::vector<NovelGraphic> const& list)
{
    json out = json::array();
    for (auto const& g : list)
        out.push_back({{"layer", g.layer}, {"name", g.name}, {"label", g.label}, {"x", g.position.x}, {"y", g.position.y}});
    return out;
}

template <class T>
T value(json const& object, char const* key, T fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    return it->get<T>();
}

std::vector<NovelGraphic> readGraphics(json const& list)
{
    std::vector<NovelGraphic> out;
    if (!list.is_array())
        throw std::runtime_error("a list of pictures is not a list");
    for (auto const& g : list)
        out.push_back({g.at("layer").get<std::string>(), g.at("name").get<std::string>(),
            g.at("label").get<std::string>(), {value<float>(g, "x", 0), value<float>(g, "y", 0)}});
    return out;
}

}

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
        {"visual", {{"backgrounds", graphics(save.visual.backgrounds)}, {"sprites", graphics(save.visual.sprites)},
                       {"fadedOut", save.visual.faded_out}}},
    };
    if (!thumbnail_file.empty())
        out["thumbnail"] = thumbnail_file;
    return out.dump(1);
}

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
        int const format = in.at("format").get<int>();
        if (format < 1)
            return fail("format " + std::to_string(format) + " is not a save format");
        if (format > kNovelSaveFormat)
            return fail("written by a newer version (format " + std::to_string(format) + ", this one reads up to "
                + std::to_string(kNovelSaveFormat) + ")");
        NovelSaveData save;
        save.has_data = true;
        std::string const type = value<std::string>(in, "type", "normal");
        save.type = type == "auto" ? NovelSaveType::Auto : type == "quick" ? NovelSaveType::Quick : NovelSaveType::Normal;
        save.title = value<std::string>(in, "title", "");
        save.speaker = value<std::string>(in, "speaker", "");
        save.unix_seconds = value<int64_t>(in, "time", 0);
        if (auto it = in.find("date"); it != in.end() && it->is_array() && it->size() >= 6) {
            auto const& d = *it;
            save.date = {d[0].get<int>(), d[1].get<int>(), d[2].get<int>(), d[3].get<int>(), d[4].get<int>(),
                d[5].get<int>(), d.size() > 6 ? d[6].get<int>() : 0};
        } else {
            save.date = toLocalDateTime(save.unix_seconds);
        }
        save.label = in.at("label").get<std::string>();
        if (save.label.empty())
            return fail("the save names no label");
        if (!in.at("row").is_number_unsigned())
            return fail("the row is not a row number");
        save.row = in.at("row").get<size_t>();
        if (auto it = in.find("visual"); it != in.end()) {
            save.visual.backgrounds = readGraphics(it->value("backgrounds", json::array()));
            save.visual.sprites = readGraphics(it->value("sprites", json::array()));
            save.visual.faded_out = value<bool>(*it, "fadedOut", false);
        }
        if (thumbnail_file)
            *thumbnail_file = value<std::string>(in, "thumbnail", "");
        return save;
    } catch (std::exception const& e) {
        return fail(std::string("damaged save: ") + e.what());
    }
}

}
