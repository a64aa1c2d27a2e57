#include "platform/novel/NovelBehaviours.h"

#include "platform/engine/Label.h"
#include "platform/novel/NovelPlayer.h"

namespace qm {

void NovelInput::declare()
{
    for (char const* name : {"advance", "openBacklog", "closeBacklog", "toggleAuto", "toggleSkip", "save", "menu",
             "back", "previousPage", "nextPage", "saveLoadBack", "pressStart", "tapSlot", "confirmYes", "confirmNo"}) {
        std::string handler = name;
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

void NovelText::declare()
{
    field("ja", ja);
    field("en", en);
}

void NovelText::apply(NovelLanguage language)
{
    if (auto* label = object().get<Label>())
        label->setText(language == NovelLanguage::English && !en.empty() ? en : ja);
}

void registerNovelBehaviours(BehaviourRegistry& registry)
{
    if (!registry.has(NovelInput::kTypeName))
        registry.add<NovelInput>(std::string(NovelInput::kTypeName));
    if (!registry.has(NovelText::kTypeName))
        registry.add<NovelText>(std::string(NovelText::kTypeName));
}

}
