// What the player asks of the game's sound: the page sound of every new line, the volumes of
// the reading preferences, and the music its scenario names.
#include "platform/novel/NovelPlayer.h"

#include <algorithm>
#include <variant>

#include "platform/audio/Audio.h"
#include "platform/novel/NovelScript.h"

namespace qm {

void NovelPlayer::setSettings(NovelSettings settings)
{
    prefs_.setSettings(settings);
    if (config_.audio)
        config_.audio->setVolumes(prefs_.settings().volumes);
}

void NovelPlayer::playSound(std::string_view effect) const
{
    if (config_.audio)
        config_.audio->playSound(effect);
}

std::optional<std::string> NovelPlayer::bookMusic() const
{
    if (!running_)
        return std::nullopt;
    std::optional<std::string> music;
    // Problems of these rows were reported when they were played.
    auto const quiet = [](std::string const&) {};
    size_t const end = std::min(next_row_, sheet_.rows.size());
    for (size_t row = 1; row < end; ++row) {
        BookRow const& cells = sheet_.rows[row];
        if (cells.empty() || cells[0].find("Music") == std::string::npos)
            continue;
        novel::Step const step = readRow(cells, content_, language_, quiet);
        if (auto const* asked = std::get_if<novel::Music>(&step))
            music = asked->track;
    }
    return music;
}

}
