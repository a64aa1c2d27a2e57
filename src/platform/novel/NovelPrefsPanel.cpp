/*
 * Turns button presses of the form "row:index" into changed settings, hands them to the player,
 * and repaints the choices from what the player then holds. The tables of values drive both
 * directions: apply() writes a choice into settings, and isOn() runs apply() on a copy to see
 * whether that choice is the current one. update() repaints after a language change and, where the
 * layout has a sample, types it out, waits and moves to the next line. The same code serves a
 * layout without a sample or note, which is why both are looked up before use.
 */
#include "platform/novel/NovelPrefsPanel.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelBehaviours.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/novel/NovelTypewriter.h"

namespace qm {

namespace {

// The position in each table is the position of the button in its row, so reordering a table
// without the layout makes the buttons set the wrong values.
constexpr std::array<float, 4> kTextSpeeds = {20, 40, 80, 0};
struct AutoSpeed {
    float delay;
    float per_char;
};
// Slowest first. For a line of 20 characters the waits are 2.0 + 1.6 = 3.6 s, 1.2 + 1.0 = 2.2 s
// and 0.6 + 0.5 = 1.1 s.
constexpr std::array<AutoSpeed, 3> kAutoSpeeds = {{{2.0f, 0.08f}, {1.2f, 0.05f}, {0.6f, 0.025f}}};
constexpr std::array<float, 3> kTextSizes = {26, 30, 34};
constexpr std::array<float, 4> kVolumes = {0, 0.35f, 0.7f, 1};

struct Sample {
    char const* ja;
    char const* en;
};
constexpr std::array<Sample, 2> kSamples = {{
    {"「この速さで文字が流れます。読みやすい速さを選んでね」",
        "\"The text appears at this speed. Pick the pace that suits you.\""},
    {"オートでは、行を読み終えてから少し待って次の行へ進みます。",
        "With auto-forward on, the next line follows a moment after this one."},
}};

// The tolerance has to stay below the smallest step between two choices, which is 0.025 in
// kAutoSpeeds.
bool near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

// Returns false, with the settings untouched, for an unknown row or an index past its choices. The
// two-way rows do not all run the same way: index 1 turns Skip and Mute on, but index 0 is the one
// that turns AutoAfterMenu on.
bool apply(NovelSettings& settings, std::string_view row, size_t index)
{
    if (row == "TextSpeed" && index < kTextSpeeds.size())
        settings.text_speed = kTextSpeeds[index];
    else if (row == "AutoSpeed" && index < kAutoSpeeds.size()) {
        settings.auto_delay = kAutoSpeeds[index].delay;
        settings.auto_per_char = kAutoSpeeds[index].per_char;
    } else if (row == "TextSize" && index < kTextSizes.size())
        settings.text_size = kTextSizes[index];
    else if (row == "Skip" && index < 2)
        settings.skip_unread = index == 1;
    else if (row == "AutoAfterMenu" && index < 2)
        settings.auto_after_menu = index == 0;
    else if (row == "Music" && index < kVolumes.size())
        settings.volumes.music = kVolumes[index];
    else if (row == "Sound" && index < kVolumes.size())
        settings.volumes.sound = kVolumes[index];
    else if (row == "Voice" && index < kVolumes.size())
        settings.volumes.voice = kVolumes[index];
    else if (row == "Mute" && index < 2)
        settings.volumes.muted = index == 1;
    else
        return false;
    return true;
}

// A choice is on when applying it changes nothing. At a text speed of 40, index 1 sets 40 again
// and is on, while index 0 sets 20 and is off; a speed of 55 from the file lights no button. A
// field that apply() sets must also be compared here, or all choices of its row would show as on.
bool isOn(NovelSettings const& settings, std::string_view row, size_t index)
{
    NovelSettings chosen = settings;
    if (!apply(chosen, row, index))
        return false;
    return near(chosen.text_speed, settings.text_speed) && near(chosen.auto_delay, settings.auto_delay)
        && near(chosen.auto_per_char, settings.auto_per_char) && near(chosen.text_size, settings.text_size)
        && chosen.skip_unread == settings.skip_unread && chosen.auto_after_menu == settings.auto_after_menu
        && near(chosen.volumes.music, settings.volumes.music) && near(chosen.volumes.sound, settings.volumes.sound)
        && near(chosen.volumes.voice, settings.volumes.voice) && chosen.volumes.muted == settings.volumes.muted;
}

std::string noteOf(NovelSettings const& settings, NovelLanguage language)
{
    bool const english = language == NovelLanguage::English;
    std::string note = settings.skip_unread
        ? (english ? "Skip passes over unread lines too." : "スキップは未読の行も飛ばします。")
        : (english ? "Skip passes over lines already read." : "スキップは既読の行だけ飛ばします。");
    note += '\n';
    note += settings.auto_after_menu
        ? (english ? "Auto-forward stays on after a menu." : "メニューを使った後もオートを続けます。")
        : (english ? "Opening a menu stops auto-forward." : "メニューを開くとオートを止めます。");
    return note;
}

}

NovelPrefsPanel::NovelPrefsPanel() = default;

// Only the base is copied. The copy starts without a player or a sample of its own, and choose()
// and update() do nothing until `player` is set.
NovelPrefsPanel::NovelPrefsPanel(NovelPrefsPanel const& other) : BehaviourOf(other) {}

// The sample's line pictures are children of the panel and go with it.
NovelPrefsPanel::~NovelPrefsPanel() = default;

void NovelPrefsPanel::declare()
{
    handle("choose", [this](HandlerCall const& call) {
        std::string_view const arg = call.arg;
        size_t const colon = arg.find(':');
        if (colon == std::string_view::npos)
            return;
        // "TextSpeed:2" splits into the row "TextSpeed" and the index 2. Negative numbers are
        // dropped before the cast, which would turn -1 into a huge index.
        int const index = HandlerCall{nullptr, std::string(arg.substr(colon + 1))}.intArg(-1);
        if (index >= 0)
            choose(arg.substr(0, colon), static_cast<size_t>(index));
    });
    handle("closePrefs", [this] { close(); });
    handle("openSound", [this] {
        // The sound panel goes under this panel's parent, beside it, so closing this one does not
        // take the other along.
        if (player && object().parent())
            player->openPrefs(*object().parent(), "Novel/SoundPrefs");
    });
}

void NovelPrefsPanel::choose(std::string_view row, size_t index)
{
    if (!player)
        return;
    NovelSettings settings = player->settings();
    if (!apply(settings, row, index))
        return;
    // Stored first, because refresh() and restartSample() read the settings back from the player.
    player->setSettings(settings);
    refresh();
    restartSample();
}

void NovelPrefsPanel::close()
{
    if (!object().destroyed())
        destroy(object());
}

// Uses `player` unchecked, so callers test it first, as choose() and update() do.
void NovelPrefsPanel::refresh()
{
    NovelSettings const& settings = player->settings();
    applyNovelTexts(object(), player->language());
    for (auto const& row : object().require("Rows").children()) {
        size_t index = 0;
        for (auto const& child : row->children()) {
            // Only children with a Button advance the index, so a caption in the row does not
            // shift the choices.
            if (!child->get<Button>())
                continue;
            bool const on = isOn(settings, row->name(), index++);
            child->need<Image>().color = on ? Color{0.78f, 0.45f, 0.25f, 0.95f} : Color{0.17f, 0.23f, 0.36f, 0.9f};
        }
    }
    // The sound panel has rows only.
    if (Object* note = object().find("Note"))
        note->need<Label>().setText(noteOf(settings, player->language()));
}

// Starts the current sample line over. sample_line_ is left alone, so a new choice is shown on the
// same line, and only update() moves on.
void NovelPrefsPanel::restartSample()
{
    if (!object().find("Sample"))
        return;
    if (!sample_)
        sample_ = std::make_unique<NovelTypewriter>(object().require("Sample/Text"));
    Sample const& line = kSamples[sample_line_ % kSamples.size()];
    sample_->setText(player->engine(), player->language() == NovelLanguage::English ? line.en : line.ja,
        player->messageStyle());
    complete_for_ = 0;
    sample_->type(0, player->settings().text_speed);
    object().require("Sample/Next").setActive(false);
}

void NovelPrefsPanel::update(float dt)
{
    if (!player)
        return;
    if (!object().find("Sample")) {
        // language_ starts as Japanese, which may already match the player, so the flag forces the
        // first refresh. exchange() returns false once and true from then on, after which only a
        // language change repaints.
        if (std::exchange(language_shown_, true) && language_ == player->language())
            return;
        language_ = player->language();
        refresh();
        return;
    }
    // The first frame after it was made (laid out by now, so the sample fits its box), and after
    // a language switch.
    if (!sample_ || language_ != player->language()) {
        language_ = player->language();
        refresh();
        restartSample();
        return;
    }
    NovelSettings const& settings = player->settings();
    if (!sample_->complete()) {
        sample_->type(dt, settings.text_speed);
        return;
    }
    object().require("Sample/Next").setActive(true);
    complete_for_ += dt;
    // The wait counts only from the frame after the line was complete, and uses the settings of
    // this frame. sample_line_ just grows; the modulo in restartSample() wraps it.
    if (complete_for_ >= settings.autoWait(sample_->length())) {
        ++sample_line_;
        restartSample();
    }
}

}
