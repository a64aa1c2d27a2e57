/*
 * Picks the music for each frame and plays sounds for taps and point changes. follow() asks the
 * text screens first, unless the novel player is running, and then falls back on trackFor(), which
 * goes by the novel or the current screen. The tap and pause sounds come through engine listeners
 * instead, held from construction to destruction.
 */
#include "core/Soundtrack.h"

#include <array>

#include "core/GameController.h"
#include "core/ReadingMusic.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/novel/NovelPlayer.h"

namespace qm {

Soundtrack::Soundtrack(Engine& engine, Audio& audio) : engine_(engine), audio_(audio)
{
    tap_listener_ = engine_.onTap([this](Object&) { audio_.playSound("tap"); });
    pause_listener_ = engine_.onPause([this](bool paused) { audio_.setPaused(paused); });
}

// Both listeners capture `this`, so they must be gone before the object is; the engine has to
// outlive it.
Soundtrack::~Soundtrack()
{
    engine_.removeTapListener(tap_listener_);
    engine_.removePauseListener(pause_listener_);
}

std::string Soundtrack::pairTheme(int pair)
{
    static constexpr std::array<char const*, 4> kThemes = {"pair_kashi", "pair_tosyo", "pair_kami", "pair_shitate"};
    // Pair 1 reads index 0 and pair 4 index 3; 0 or 5 fails the range test before the array is
    // touched.
    return pair >= 1 && pair <= 4 ? kThemes[static_cast<size_t>(pair - 1)] : "home";
}

std::optional<std::string> Soundtrack::trackFor(GameController const& game)
{
    if (game.isNovelReading) {
        NovelPlayer const* novel = game.novelPlayer();
        // No player, or a book that names no music, falls through to the pair's theme.
        if (auto asked = novel ? novel->bookMusic() : std::nullopt)
            return asked;
        return pairTheme(game.select_char_no);
    }
    switch (game.getNowSceneID()) {
    // The pair lists come before any pair is chosen.
    case SCENE_ID::U1:
    case SCENE_ID::U20:
    case SCENE_ID::U2_1:
    case SCENE_ID::U3_1:
    case SCENE_ID::U6:
    case SCENE_ID::U7:
    case SCENE_ID::U9:
        return "home";
    case SCENE_ID::U2_2:
    case SCENE_ID::U2_3:
    case SCENE_ID::U3_2:
        return pairTheme(game.select_char_no);
    case SCENE_ID::U4_1:
    case SCENE_ID::U4_2:
    case SCENE_ID::U4_3:
        return "shop";
    case SCENE_ID::U5_1:
    case SCENE_ID::U5_2:
    case SCENE_ID::U5_3:
    case SCENE_ID::U5_4:
    case SCENE_ID::U5_5:
        return "room";
    // Leaves the switch for the nullopt below, so the current music goes on.
    case SCENE_ID::None:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> Soundtrack::readingMusic() const
{
    // Looks only at the root's direct children; the first active one with a component that names a
    // track wins.
    for (auto const& screen : engine_.root().children()) {
        if (!screen->activeSelf())
            continue;
        for (auto const& component : screen->components())
            if (auto const* reading = dynamic_cast<ReadingMusic const*>(component.get()))
                if (auto track = reading->readingMusic())
                    return track;
    }
    return std::nullopt;
}

void Soundtrack::follow(GameController const& game)
{
    std::optional<std::string> track = game.isNovelReading ? std::nullopt : readingMusic();
    if (!track)
        track = trackFor(game);
    if (track)
        audio_.playMusic(*track, kFade);
    if (game.save_data) {
        // Only the sum counts: 300 to 250 plays "purchase", 250 to 280 "reward". It is formed in
        // 64 bits so that two large balances cannot overflow.
        int64_t const points = int64_t{game.save_data->point_free} + game.save_data->point_buy;
        // A transfer replaces the whole record there: nothing was bought or earned.
        if (points_ && points != *points_ && game.getNowSceneID() != SCENE_ID::U7)
            audio_.playSound(points < *points_ ? "purchase" : "reward");
        // Kept on the U7 screen too, so a transfer is not heard after leaving it. The first frame
        // with a record only sets this starting value.
        points_ = points;
    }
    audio_.update();
}

}

namespace qm {

void GameController::playSound(std::string_view effect) const
{
    if (environment_->audio)
        environment_->audio->playSound(effect);
}

}
