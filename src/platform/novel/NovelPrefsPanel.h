#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/novel/NovelContent.h"

namespace qm {

class NovelPlayer;
class NovelTypewriter;

// The reading preferences ("Novel/Prefs"): text speed, auto-forward speed, text size, what skip
// passes over and whether auto-forward stays on after a menu, each a row of choices, under a
// sample line that types out and moves on with the settings chosen, so each choice shows its
// effect at once. A choice is stored at once. NovelPlayer::openPrefs makes one under any parent
// (the player's own layer, the game's settings); it is destroyed when closed.
class NovelPrefsPanel : public BehaviourOf<NovelPrefsPanel> {
public:
    static constexpr std::string_view kTypeName = "NovelPrefsPanel";

    NovelPrefsPanel();
    NovelPrefsPanel(NovelPrefsPanel const& other);
    ~NovelPrefsPanel() override;

    NovelPlayer* player = nullptr;

    void declare() override;
    void update(float dt) override;

    // `row` is the name of a row of the layout ("TextSpeed", "AutoSpeed", "TextSize", "Skip",
    // "AutoAfterMenu"; on the sound panel "Music", "Sound", "Voice", "Mute"), `index` its choice
    // from the left; anything else changes nothing.
    void choose(std::string_view row, size_t index);
    void close();

private:
    void refresh();
    void restartSample();

    std::unique_ptr<NovelTypewriter> sample_;
    size_t sample_line_ = 0;
    double complete_for_ = 0;
    NovelLanguage language_ = NovelLanguage::Japanese;
    bool language_shown_ = false;  // the sound panel, which has no sample to restart
};

}
