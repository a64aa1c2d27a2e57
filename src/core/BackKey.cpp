/*
 * Decides what the back key does by searching object trees for a BackAction or for a button with a
 * fitting handler name. backOnPopUps acts on what it finds, whereas ownBackButton only returns the
 * button and leaves the click to its caller.
 */
#include "core/BackKey.h"

#include "platform/engine/Button.h"
#include "platform/engine/Object.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qm {
namespace {

bool holdsAny(std::string_view handler, std::initializer_list<std::string_view> words)
{
    std::string lower(handler);
    // The character is taken as unsigned because std::tolower is undefined for negative values,
    // which bytes of non-ASCII names can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// The first shown, interactable button at `object` or below it, in tree order, whose handler's
// name holds one of `words`; `any`, when given, is set when there is such a button at all.
Button* findButton(Object& object, std::initializer_list<std::string_view> words, bool* any = nullptr)
{
    // An inactive or destroyed object hides its whole subtree, so buttons below it count neither
    // as a match nor for `any`.
    if (!object.activeSelf() || object.destroyed())
        return nullptr;
    if (auto* button = object.get<Button>(); button && button->isInteractable()) {
        if (any)
            *any = true;
        // A button that does not match is no dead end: its children and then its siblings are
        // still searched.
        if (holdsAny(button->on_click.name, words))
            return button;
    }
    for (auto const& child : object.children())
        if (Button* found = findButton(*child, words, any))
            return found;
    return nullptr;
}

}

BackAction* backActionOf(Object& object)
{
    for (auto const& component : object.components())
        if (auto* action = dynamic_cast<BackAction*>(component.get()))
            return action;
    return nullptr;
}

bool backOnPopUps(Object& layer, Object const* skip)
{
    auto const popups = layer.children();
    // Later children count as lying on top, hence the reverse order.
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
        Object& popup = **it;
        if (&popup == skip || !popup.activeSelf() || popup.destroyed())
            continue;
        // Closing may take the pop-up out of its layer; this reference keeps it alive until its
        // handler has returned.
        auto keep = popup.shared_from_this();
        if (BackAction* action = backActionOf(popup)) {
            action->onBack();
            return true;
        }
        bool has_buttons = false;
        if (Button* close = findButton(popup, {"close", "cancel", "back"}, &has_buttons)) {
            close->click();
            return true;
        }
        // Reports the key as taken although nothing was closed, so pop-ups further down do not
        // react while this one waits for an answer.
        if (has_buttons)
            return true;
    }
    return false;
}

// "cancel" is not among the words here, unlike for pop-ups, so a panel with only a cancel handler
// gives null.
Button* ownBackButton(Object& panel)
{
    return findButton(panel, {"back", "close"});
}

}
