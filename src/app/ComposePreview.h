#pragma once

#include "content/Str.h"
#include "data/SaveData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qm {

class Engine;
class LayoutLoader;

// `--compose CHARA_ID`: one character in its room, composed from an outfit record given on the
// command line (or the first-start outfit), without a player record. The other characters keep
// their first-start outfits, so a main-character visitor is drawn in its own.
class ComposePreview {
public:
    // The record's columns from "col0,col1,…": the stored form's closing "," and ";" may stay.
    static StringList parseOutfit(std::string_view text);

    ComposePreview(int chara, std::optional<StringList> outfit);

    // Reads the content, builds the room stage under the root and composes the room. False,
    // with a log line, when the stage's layout cannot be built.
    bool load(Engine& engine, LayoutLoader& loader, std::filesystem::path const& assets);

private:
    int chara_;
    Str str_;
    StringGrid kisekae_;
};

}
