#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/novel/CharaList.h"

namespace qm {

enum class NovelLanguage { Japanese, English };

// "English" selects English; anything else Japanese (the game passes "English" or "Japanese").
NovelLanguage novelLanguageFromName(std::string_view name);

// A saved or requested label in the current language: every "_en" is removed, and "_en" is
// appended once for English, so a save made in one language resumes in the other.
std::string labelForLanguage(std::string_view label, NovelLanguage language);

enum class GraphicKind { Background, Sprite };

struct NovelTexture {
    GraphicKind kind = GraphicKind::Background;
    std::string path;  // resource path without extension
};

struct NovelLayer {
    std::string name;
    GraphicKind kind = GraphicKind::Background;
    int order = 0;
    bool is_default = false;
};

// The tables the scenario rows refer to: texture labels, drawing layers and speaker names, read
// from the content folder (novel/textures.csv, novel/layers.csv, CHARA_LIST.csv), and the music
// tracks, one a score in the music folder beside it (music/<track>.abc). A table that
// is missing or damaged is reported in `problems` and left empty (or partly filled up to the
// damage), so the player still runs and draws what it can.
class NovelContent {
public:
    static NovelContent load(std::filesystem::path const& content_dir, std::vector<std::string>* problems = nullptr);

    void addTexture(std::string label, NovelTexture texture) { textures_.emplace(std::move(label), std::move(texture)); }
    void addLayer(NovelLayer layer);
    void addMusic(std::string track) { music_.insert(std::move(track)); }

    NovelTexture const* texture(std::string_view label) const;
    NovelLayer const* layer(std::string_view name) const;
    // The layer rows use when they name none; null when the settings have none of that kind.
    NovelLayer const* defaultLayer(GraphicKind kind) const;
    // Every layer, lowest order first, backgrounds before sprites at equal order.
    std::vector<NovelLayer> const& layers() const { return layers_; }
    // The display name of a speaker key in that language; nullopt for a key not in the table.
    std::optional<std::string> speakerName(std::string_view key, NovelLanguage language) const;
    bool hasMusic(std::string_view track) const { return music_.find(track) != music_.end(); }

private:
    std::map<std::string, NovelTexture, std::less<>> textures_;
    std::vector<NovelLayer> layers_;
    CharaList speakers_;
    std::set<std::string, std::less<>> music_;
};

}
