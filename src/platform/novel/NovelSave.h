#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Texture.h"
#include "platform/novel/NovelStage.h"
#include "platform/services/Clock.h"

namespace qm {

enum class NovelSaveType { Normal, Quick, Auto };

// A line read before the one a save shows: what the backlog lists, and where rolling back to it
// goes.
struct NovelReadLine {
    std::string speaker;  // display name; empty for narration
    std::string text;
    std::string label;    // as it was played
    size_t row = 0;
    NovelVisualState visual;
};

// One saved reading position: where (label and row of the text line shown), what the stage
// showed, and what a save list shows of it.
struct NovelSaveData {
    NovelSaveType type = NovelSaveType::Normal;
    bool has_data = false;
    std::string title;       // the line shown when the save was made
    std::string speaker;     // its speaker's display name; empty for narration
    TexturePtr thumbnail;    // null when there is none
    int64_t unix_seconds = 0;
    LocalDateTime date;      // local time of the save
    std::string label;       // as it was played ("kashi_main_001_en")
    size_t row = 0;          // the row of that line in its sheet
    NovelVisualState visual;
    std::string note;        // what the game keeps with the save, stored as given; empty when none
    std::vector<NovelReadLine> earlier;  // the lines read before it, oldest first (the quick save's backlog)

    // "2026/12/23 9:05:07": the date in the general Japanese date-and-time form.
    std::string dateText() const;
};

// The save file format. Version 1 is the first; a reader of a later version reads every
// earlier one (fields a version added take their defaults when absent), and refuses a file of
// a version it does not know rather than guess at it.
inline constexpr int kNovelSaveFormat = 1;

// JSON text of a save (its thumbnail is stored beside it, under `thumbnail_file`).
std::string encodeNovelSave(NovelSaveData const& save, std::string_view thumbnail_file);
// Nullopt with `error` set when the text is not a save this version reads. The thumbnail file
// named inside is returned in `thumbnail_file` (empty when none).
std::optional<NovelSaveData> decodeNovelSave(std::string_view text, std::string* error = nullptr,
    std::string* thumbnail_file = nullptr);

}
