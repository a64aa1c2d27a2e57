/*
 * Reads the tables that scenario rows refer to and answers lookups in them. Loading goes through
 * one table reader that trims fields, skips blank rows and turns a row callback's returned message
 * into a reported problem, so a bad row is dropped and the rest still load. Layers are kept in
 * drawing order as they are added, and the lookups rely on that order. Reporting is optional:
 * without a problem list the same data is loaded silently.
 */
#include "platform/novel/NovelContent.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/base/Csv.h"
#include "platform/novel/NovelText.h"

namespace qm {

NovelLanguage novelLanguageFromName(std::string_view name)
{
    return name == "English" ? NovelLanguage::English : NovelLanguage::Japanese;
}

// Both spellings of a label give the same result, so two labels can be compared across languages
// by converting both to one language: "main_001" and "main_001_en" both become "main_001" for
// Japanese and "main_001_en" for English.
std::string labelForLanguage(std::string_view label, NovelLanguage language)
{
    std::string out;
    out.reserve(label.size() + 3);
    for (size_t i = 0; i < label.size();) {
        if (label.substr(i, 3) == "_en") {
            i += 3;
            continue;
        }
        out += label[i++];
    }
    if (language == NovelLanguage::English)
        out += "_en";
    return out;
}

namespace {

std::optional<GraphicKind> kindOf(std::string_view text)
{
    if (text == "Background")
        return GraphicKind::Background;
    if (text == "Sprite")
        return GraphicKind::Sprite;
    return std::nullopt;
}

// Reads a table and hands each row after the header, with its line, to `row`; problems name
// file and line.
template <class F>
void readTable(std::filesystem::path const& file, std::vector<std::string>* problems, F&& row)
{
    auto report = [&](int line, std::string const& message) {
        if (problems)
            problems->push_back(file.string() + ":" + std::to_string(line) + ": " + message);
    };
    csv::Table table = csv::parseFile(file);
    // A parse error does not stop the loop below: rows read before the damage are still handed on.
    if (!table.ok())
        report(table.error_line, table.error);
    for (size_t i = 1; i < table.rows.size(); ++i) {
        auto& fields = table.rows[i].fields;
        for (auto& field : fields)
            field = trimText(field);
        if (std::all_of(fields.begin(), fields.end(), [](auto const& f) { return f.empty(); }))
            continue;
        if (auto message = row(fields, table.rows[i].line))
            report(table.rows[i].line, *message);
    }
}

}

NovelContent NovelContent::load(std::filesystem::path const& content_dir, std::vector<std::string>* problems)
{
    NovelContent content;
    readTable(content_dir / "novel" / "textures.csv", problems, [&](auto const& f, int) -> std::optional<std::string> {
        if (f.size() < 3 || f[0].empty() || f[2].empty())
            return "a texture needs Label, Kind and Path";
        auto kind = kindOf(f[1]);
        if (!kind)
            return "Kind must be Background or Sprite, not '" + f[1] + "'";
        // Checked here because addTexture keeps the first entry without saying so; only this test
        // gets the duplicate reported.
        if (content.texture(f[0]))
            return "the texture label " + f[0] + " is given twice; the first row is used";
        content.addTexture(f[0], {*kind, f[2]});
        return std::nullopt;
    });
    auto const layers_file = content_dir / "novel" / "layers.csv";
    std::map<GraphicKind, std::vector<std::pair<std::string, int>>> defaults;  // name and line
    readTable(layers_file, problems, [&](auto const& f, int line) -> std::optional<std::string> {
        if (f.size() < 3 || f[0].empty())
            return "a layer needs Name, Kind and Order";
        auto kind = kindOf(f[1]);
        if (!kind)
            return "Kind must be Background or Sprite, not '" + f[1] + "'";
        auto order = parseInteger(f[2]);
        if (!order)
            return "Order must be a whole number, not '" + f[2] + "'";
        if (content.layer(f[0]))
            return "the layer " + f[0] + " is given twice; the first row is used";
        // The fourth column may be missing, and only an exact "1" marks a default.
        bool const is_default = f.size() > 3 && f[3] == "1";
        if (is_default)
            defaults[*kind].emplace_back(f[0], line);
        content.addLayer({f[0], *kind, static_cast<int>(*order), is_default});
        return std::nullopt;
    });
    for (GraphicKind kind : {GraphicKind::Background, GraphicKind::Sprite}) {
        NovelLayer const* used = content.defaultLayer(kind);
        if (!used || !problems)
            continue;
        auto const& marked = defaults[kind];
        std::string const what = kind == GraphicKind::Background ? "Background" : "Sprite";
        if (marked.size() != 1)
            problems->push_back(layers_file.string() + ":" + std::to_string(marked.empty() ? 1 : marked[1].second) + ": " +
                std::to_string(marked.size()) + " default " + what + " layers instead of one; rows that name no layer use " +
                used->name);
    }
    auto speaker_problems = content.speakers_.load(content_dir / "CHARA_LIST.csv");
    if (problems)
        problems->insert(problems->end(), speaker_problems.begin(), speaker_problems.end());
    // The tracks are the scores themselves: the build renders each one.
    std::error_code error;
    // With the error code passed in, a missing music folder gives an empty range instead of an
    // exception, so the content simply has no tracks.
    for (auto const& entry : std::filesystem::directory_iterator(content_dir.parent_path() / "music", error))
        if (entry.path().extension() == ".abc")
            content.addMusic(entry.path().stem().string());
    return content;
}

// Adding may move the stored layers, so pointers from layer() or defaultLayer() must not be kept
// across a call. A name already present leaves the list unchanged.
void NovelContent::addLayer(NovelLayer layer)
{
    auto same = std::find_if(layers_.begin(), layers_.end(), [&](auto const& l) { return l.name == layer.name; });
    if (same != layers_.end())
        return;
    layers_.push_back(std::move(layer));
    // The kind is compared before the order: a background of order 5 still comes before a sprite
    // of order 1. The stable sort keeps layers of equal kind and order as they were added.
    std::stable_sort(layers_.begin(), layers_.end(), [](NovelLayer const& a, NovelLayer const& b) {
        if (a.kind != b.kind)
            return a.kind == GraphicKind::Background;
        return a.order < b.order;
    });
}

NovelTexture const* NovelContent::texture(std::string_view label) const
{
    auto it = textures_.find(label);
    return it == textures_.end() ? nullptr : &it->second;
}

NovelLayer const* NovelContent::layer(std::string_view name) const
{
    for (auto const& layer : layers_)
        if (layer.name == name)
            return &layer;
    return nullptr;
}

// The first marked layer in drawing order wins; with none marked, the lowest layer of the kind
// stands in.
NovelLayer const* NovelContent::defaultLayer(GraphicKind kind) const
{
    NovelLayer const* first = nullptr;
    for (auto const& layer : layers_) {
        if (layer.kind != kind)
            continue;
        if (layer.is_default)
            return &layer;
        if (!first)
            first = &layer;
    }
    return first;
}

// A name missing in one language falls back to the other. A known key with both names empty gives
// an empty string, not nullopt, so callers can tell it from an unknown key.
std::optional<std::string> NovelContent::speakerName(std::string_view key, NovelLanguage language) const
{
    CharaList::Row const* row = speakers_.find(key);
    if (!row)
        return std::nullopt;
    std::string japanese = trimText((*row)[1]);
    std::string english = trimText((*row)[2]);
    if (language == NovelLanguage::English)
        return english.empty() ? japanese : english;
    return japanese.empty() ? english : japanese;
}

}
