/*
 * Connects a novel layout to its player: NovelInput forwards named handlers, wheel and frame
 * updates, and NovelText puts the text of one language into a label. registerNovelBehaviours()
 * makes the types known to a registry, and applyNovelTexts() walks an object tree to switch its
 * language.
 */
#include "platform/novel/NovelBehaviours.h"

#include "platform/engine/Label.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/novel/NovelPrefsPanel.h"

namespace qm {

void NovelInput::declare()
{
    for (char const* name : {"advance", "openBacklog", "closeBacklog", "toggleAuto", "toggleSkip", "save", "menu",
             "back", "previousPage", "nextPage", "saveLoadBack", "pressStart", "tapSlot", "confirmYes", "confirmNo",
             "quickSave", "quickLoad", "rollback", "rollForward", "hideWindow", "openPrefs", "tapBacklogLine"}) {
        std::string handler = name;
        // The lambda keeps its own copy of the name and reads `player` at call time, so the player
        // may be set after declare(); until then calls are ignored.
        handle(handler, [this, handler](HandlerCall const& call) {
            if (player)
                player->handleCall(handler, call.arg);
        });
    }
}

void NovelInput::update(float dt)
{
    if (player)
        player->update(dt);
}

bool NovelInput::onWheel(Vec2 notches)
{
    return player && player->wheel(notches);
}

void NovelText::declare()
{
    field("ja", ja);
    field("en", en);
}

void NovelText::apply(NovelLanguage language)
{
    // An empty English text falls back to the Japanese one; an object without a Label is left
    // alone.
    if (auto* label = object().get<Label>())
        label->setText(language == NovelLanguage::English && !en.empty() ? en : ja);
}

void applyNovelTexts(Object& object, NovelLanguage language)
{
    if (auto* text = object.get<NovelText>())
        text->apply(language);
    for (auto const& child : object.children())
        applyNovelTexts(*child, language);
}

void registerNovelBehaviours(BehaviourRegistry& registry)
{
    // The has() checks let this be called repeatedly on the same registry.
    if (!registry.has(NovelInput::kTypeName))
        registry.add<NovelInput>(std::string(NovelInput::kTypeName));
    if (!registry.has(NovelText::kTypeName))
        registry.add<NovelText>(std::string(NovelText::kTypeName));
    if (!registry.has(NovelPrefsPanel::kTypeName))
        registry.add<NovelPrefsPanel>(std::string(NovelPrefsPanel::kTypeName));
}

}
