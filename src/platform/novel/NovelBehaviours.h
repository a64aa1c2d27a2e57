#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/novel/NovelContent.h"

namespace qm {

class NovelPlayer;

// The player's side of its layout: the handlers its buttons bind ("advance", "openBacklog",
// "toggleAuto", "toggleSkip", "save", "menu", "back", "closeBacklog", "previousPage", "nextPage",
// "saveLoadBack", "pressStart", "tapSlot", "quickSave", "quickLoad", "rollback", "rollForward",
// "hideWindow", "openPrefs", "tapBacklogLine"), the mouse wheel over the reading view and the
// per-frame update, all passed to the player that owns the layout. A copy belongs to no player.
class NovelInput : public BehaviourOf<NovelInput> {
public:
    static constexpr std::string_view kTypeName = "NovelInput";

    NovelInput() = default;
    NovelInput(NovelInput const& other) : BehaviourOf(other) {}

    NovelPlayer* player = nullptr;

    void declare() override;
    void update(float dt) override;
    bool onWheel(Vec2 notches) override;
};

// A label text in both languages ("ja", "en"); the player shows the one of its language.
class NovelText : public BehaviourOf<NovelText> {
public:
    static constexpr std::string_view kTypeName = "NovelText";

    std::string ja;
    std::string en;

    void declare() override;
    void apply(NovelLanguage language);
};

// Every NovelText at or below `object` shows its text of `language`.
void applyNovelTexts(Object& object, NovelLanguage language);

// Makes the player's layouts loadable: every scene or test that builds them registers these.
void registerNovelBehaviours(BehaviourRegistry& registry);

}
