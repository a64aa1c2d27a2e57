/*
 * Turns scenario rows into steps for the player. The first cell decides the path: when it is blank
 * the row is a text line, a comment or a cue, otherwise it must match a command name exactly.
 * Arguments go through a small reader that trims cells, fills in defaults and reports bad values,
 * and a row that cannot be carried out becomes a Skip. Reading keeps no state between rows, so a
 * row can be read again at any time; the search for the current music relies on this.
 */
#include "platform/novel/NovelScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/media/Resources.h"
#include "platform/novel/NovelText.h"

namespace qm {

namespace {

constexpr size_t kTextCell = 7;
constexpr size_t kEnglishCell = 8;

// Holds references only, so it must not outlive the row, the content and the report function it
// was made with.
class RowReader {
public:
    RowReader(BookRow const& row, NovelContent const& content, std::function<void(std::string const&)> const& report)
        : row_(row), content_(content), report_(report)
    {
    }

    // Rows may be shorter than the full set of columns; a cell past the end reads the same as a
    // blank one.
    std::string cell(size_t i) const { return i < row_.size() ? trimText(row_[i]) : std::string(); }

    // A blank cell gives the fallback silently, while a bad one such as "-1" or "abc" gives it
    // with a report. A written "0" is a valid time and is kept.
    float seconds(size_t i, float fallback) const
    {
        std::string text = cell(i);
        if (text.empty())
            return fallback;
        if (auto value = parseSeconds(text))
            return *value;
        report_("Arg" + std::to_string(i) + " is a time in seconds, not '" + text + "'; " + std::to_string(fallback)
            + " is used");
        return fallback;
    }

    float offset(size_t i) const
    {
        std::string text = cell(i);
        if (text.empty())
            return 0;
        char* end = nullptr;
        float value = std::strtof(text.c_str(), &end);
        // strtof stops at the first character it cannot read, so "12px" ends early and is refused.
        // The finite test refuses "inf", "nan" and numbers too large for a float. Negative offsets
        // are allowed.
        if (end != text.c_str() + text.size() || !std::isfinite(value)) {
            report_("Arg" + std::to_string(i) + " is an offset in canvas units, not '" + text + "'");
            return 0;
        }
        return value;
    }

    std::string texturePath(std::string const& label) const
    {
        if (auto const* texture = content_.texture(label))
            return texture->path;
        // The empty path does not stop the row: Background and Sprite still return their step with
        // the label in it.
        report_(label + " is not contained in file setting");
        return {};
    }

    std::string layer(GraphicKind kind) const
    {
        std::string name = cell(3);
        if (!name.empty()) {
            auto const* layer = content_.layer(name);
            // The kind must match too: a Sprite row that names a background layer is reported and
            // gets the default sprite layer.
            if (layer && layer->kind == kind)
                return name;
            report_(name + " is not contained in layer setting");
        }
        auto const* fallback = content_.defaultLayer(kind);
        // With no default layer of this kind the name is empty.
        return fallback ? fallback->name : std::string();
    }

    void report(std::string const& message) const { report_(message); }

private:
    BookRow const& row_;
    NovelContent const& content_;
    std::function<void(std::string const&)> const& report_;
};

// Looks for the Japanese words for fade-in and fade-out anywhere in the line, not just at its
// start.
bool mentionsFade(std::string const& text)
{
    return text.find("フェードイン") != std::string::npos || text.find("フェードアウト") != std::string::npos;
}

// The cue must start with its "@", which is cut off unchecked. "@wait 1.5" leaves "wait 1.5", then
// the amount "1.5", and gives a Wait of 1.5 seconds. A bare "@wait" leaves an empty amount and is
// reported.
novel::Step readCue(std::string const& cue, RowReader const& reader)
{
    std::string rest = trimText(cue.substr(1));
    if (rest == "clear")
        return novel::Clear{};
    if (rest.starts_with("wait")) {
        std::string amount = trimText(rest.substr(4));
        if (auto value = parseSeconds(amount))
            return novel::Wait{*value};
        reader.report("@wait needs a time in seconds, not '" + amount + "'");
        return novel::Skip{};
    }
    reader.report("unknown cue '" + cue + "' (@wait, @clear)");
    return novel::Skip{};
}

}

novel::Step readRow(BookRow const& row, NovelContent const& content, NovelLanguage language,
    std::function<void(std::string const&)> const& report)
{
    RowReader reader(row, content, report);
    std::string const command = reader.cell(0);
    if (command.empty()) {
        // Comments and cues are looked for in cell 7 whatever the language, so they work the same
        // in English. The cell is still untrimmed here: only a marker at its very first character
        // counts.
        std::string const raw = row.size() > kTextCell ? row[kTextCell] : std::string();
        if (raw.starts_with("//"))
            return novel::Skip{};
        if (raw.starts_with("@"))
            return readCue(trimText(raw), reader);
        std::string text = trimText(raw);
        // English falls back to the Japanese line when cell 8 is missing or blank.
        if (language == NovelLanguage::English && row.size() > kEnglishCell && !isBlankText(row[kEnglishCell]))
            text = trimText(row[kEnglishCell]);
        std::string speaker = reader.cell(1);
        if (text.empty()) {
            // A speaker without a line is reported as a mistake, while a row with neither is an
            // empty row and passes silently.
            if (!speaker.empty())
                report("the line of " + speaker + " has no text (Text is cell 7)");
            return novel::Skip{};
        }
        if (mentionsFade(text))
            return novel::Skip{};
        return novel::Text{std::move(speaker), std::move(text)};
    }
    if (command == "Background") {
        novel::Background step;
        step.label = reader.cell(1);
        if (step.label.empty()) {
            report("Background needs a texture label in Arg1");
            return novel::Skip{};
        }
        step.path = reader.texturePath(step.label);
        step.layer = reader.layer(GraphicKind::Background);
        step.position = {reader.offset(4), reader.offset(5)};
        step.fade = reader.seconds(6, 0.2f);
        return step;
    }
    if (command == "Sprite") {
        novel::Sprite step;
        step.name = reader.cell(1);
        if (step.name.empty()) {
            report("Sprite needs a sprite name in Arg1");
            return novel::Skip{};
        }
        // With no label in cell 2, the sprite's name is also its texture label.
        step.label = reader.cell(2).empty() ? step.name : reader.cell(2);
        step.path = reader.texturePath(step.label);
        step.layer = reader.layer(GraphicKind::Sprite);
        step.position = {reader.offset(4), reader.offset(5)};
        step.fade = reader.seconds(6, 0.2f);
        return step;
    }
    if (command == "RemoveSprite") {
        std::string name = reader.cell(1);
        if (name.empty()) {
            report("RemoveSprite needs a sprite name in Arg1");
            return novel::Skip{};
        }
        return novel::RemoveSprite{std::move(name), reader.seconds(6, 0.2f)};
    }
    if (command == "FadeOut" || command == "FadeIn")
        return novel::Fade{command == "FadeOut", reader.seconds(6, 0.5f)};
    if (command == "Wait") {
        // Checked here because seconds() takes a blank cell silently and would give a wait of 0. A
        // cell that is filled but not a time is reported there and does become 0.
        if (reader.cell(1).empty()) {
            report("Wait needs a time in seconds in Arg1");
            return novel::Skip{};
        }
        return novel::Wait{reader.seconds(1, 0)};
    }
    if (command == "Jump") {
        std::string label = reader.cell(1);
        if (label.empty()) {
            report("Jump needs a label in Arg1");
            return novel::Skip{};
        }
        return novel::Jump{std::move(label)};
    }
    if (command == "Music") {
        std::string track = reader.cell(1);
        // Tested before the track lookup, since "none" asks for silence and need not be a track.
        if (track == "none")
            return novel::Music{};
        if (!content.hasMusic(track)) {
            report("Music names no track of the music folder ('" + track + "'); the row is skipped");
            return novel::Skip{};
        }
        return novel::Music{std::move(track)};
    }
    if (command == "Voice") {
        std::string clip = reader.cell(1);
        if (auto problem = voiceClipProblem(clip)) {
            report(*problem + "; the row is skipped");
            return novel::Skip{};
        }
        return novel::Voice{std::move(clip)};
    }
    report("unknown command '" + command
        + "' (Background, Sprite, RemoveSprite, FadeOut, FadeIn, Wait, Jump, Music, Voice); the row is skipped");
    return novel::Skip{};
}

std::optional<std::string> musicBefore(BookSheet const& sheet, size_t end, NovelContent const& content,
    NovelLanguage language)
{
    std::optional<std::string> music;
    // Discards reports, because this search rereads rows on each call and would repeat their
    // problems.
    auto const quiet = [](std::string const&) {};
    // Starts at row 1, so row 0 is never read as a command, and stops before `end`, which may lie
    // past the last row.
    for (size_t row = 1; row < std::min(end, sheet.rows.size()); ++row) {
        BookRow const& cells = sheet.rows[row];
        // A cheap test on the untrimmed cell that spares reading most rows in full. It may let
        // through too much, as with "Musical", but readRow then gives a Skip, which changes
        // nothing.
        if (cells.empty() || cells[0].find("Music") == std::string::npos)
            continue;
        novel::Step const step = readRow(cells, content, language, quiet);
        // Later rows replace earlier ones. A valid track, then "none", then an unknown track gives
        // an empty string, which is silence, and not nullopt.
        if (auto const* asked = std::get_if<novel::Music>(&step))
            music = asked->track;
    }
    return music;
}

// Gives only the problem itself; readRow adds that the row is skipped.
std::optional<std::string> voiceClipProblem(std::string_view clip)
{
    if (clip.empty())
        return "Voice needs a clip name in Arg1";
    // The clip is checked with its folder in front, as the whole resource path it stands for.
    if (!isSafeResourcePath("Sound/Voice/" + std::string(clip)))
        return "Voice names '" + std::string(clip) + "', which is not a clip name (parts of a path, joined by /)";
    return std::nullopt;
}

}
