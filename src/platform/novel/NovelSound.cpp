// What the player asks of the game's sound: the page sound of every new line, the volumes of
// the reading preferences, the music its scenario names and the voice of its lines.
#include "platform/novel/NovelPlayer.h"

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
    return musicBefore(sheet_, next_row_, content_, language_);
}

void NovelPlayer::playVoice(std::string const& clip)
{
    if (!config_.audio || run_to_end_ || skip_)
        return;
    config_.audio->playVoice(clip);
    voice_ = Voice::Asked;
}

void NovelPlayer::voiceNextLine()
{
    // A voice speaks the line after its row; the line after that ends it.
    if (voice_ == Voice::Asked) {
        voice_ = Voice::Speaking;
        return;
    }
    endVoice();
}

void NovelPlayer::endVoice()
{
    if (voice_ != Voice::None && config_.audio)
        config_.audio->stopVoice();
    voice_ = Voice::None;
}

}
