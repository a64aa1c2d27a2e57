#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/gfx/Geometry.h"
#include "platform/novel/Book.h"
#include "platform/novel/NovelContent.h"

namespace qm {

// What one scenario row asks the player to do. Rows are read when the player reaches them.
//
// Text rows: cell 0 empty, cell 1 the speaker key (blank for narration), cell 7 the Japanese and
// cell 8 the English line. A line starting with "//" is a comment, one starting with "@" a cue
// ("@wait <seconds>", "@clear"); a line that mentions a fade is a stage direction and not shown.
//
// Commands (cell 0), arguments in cells 1 to 6:
//   Background  1 texture label, 3 background layer, 4/5 x/y offset, 6 fade seconds (0.2)
//   Sprite      1 sprite name, 2 texture label (the name), 3 sprite layer, 4/5 x/y, 6 fade (0.2)
//   RemoveSprite 1 sprite name, 6 fade seconds (0.2)
//   FadeOut, FadeIn  6 seconds (0.5): the whole scene to black and back
//   Wait        1 seconds
//   Jump        1 label: goes on with that label's first row
//   Music       1 track (a score of the music folder) or "none": the story's music from here
//   Voice       1 clip (Sound/Voice/<clip>): spoken over the next line, ended by the line after
namespace novel {

struct Skip {};
struct Text {
    std::string speaker_key;  // trimmed; empty for narration
    std::string text;         // trimmed, in the language asked for
};
struct Background {
    std::string label;
    std::string path;   // empty when the texture settings do not hold the label
    std::string layer;  // the layer drawn on (the default when the row names none or a bad one)
    Vec2 position;
    float fade = 0.2f;
};
struct Sprite {
    std::string name;
    std::string label;
    std::string path;
    std::string layer;
    Vec2 position;
    float fade = 0.2f;
};
struct RemoveSprite {
    std::string name;
    float fade = 0.2f;
};
struct Fade {
    bool out = true;
    float seconds = 0.5f;
};
struct Wait {
    float seconds = 0;
};
struct Jump {
    std::string label;
};
struct Clear {};
struct Music {
    std::string track;  // empty: silence
};
struct Voice {
    std::string clip;
};

using Step = std::variant<Skip, Text, Background, Sprite, RemoveSprite, Fade, Wait, Jump, Clear, Music, Voice>;

}

// Reads one row. Every problem (unknown command, missing argument, unknown texture or layer,
// a number that is not one, a short text row) goes to `report` once, in the words writers see;
// the row is then skipped or done without the missing part.
novel::Step readRow(BookRow const& row, NovelContent const& content, NovelLanguage language,
    std::function<void(std::string const&)> const& report);

// The music asked for where row `end` of a sheet plays: the track of the last Music row before
// it (empty for "none"); nullopt when no row before it names one. Bad Music rows are passed over.
std::optional<std::string> musicBefore(BookSheet const& sheet, size_t end, NovelContent const& content,
    NovelLanguage language);

// What is wrong with the clip a Voice row names, in the words writers see; nothing when it is a
// clip name (parts of a resource path below Sound/Voice, without ".ogg").
std::optional<std::string> voiceClipProblem(std::string_view clip);

}
