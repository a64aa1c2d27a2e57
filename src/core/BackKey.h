#pragma once

namespace qm {

class Button;
class Object;

// A pop-up's own answer to the back key, for a pop-up that closes otherwise than by a button.
class BackAction {
public:
    virtual void onBack() = 0;

protected:
    ~BackAction() = default;
};

// The pop-up's or panel's own answer to the back key, when its behaviour gives one.
BackAction* backActionOf(Object& object);

// The back key on the pop-ups under `layer`, top-most first, `skip` left out. The first shown
// one closes: through a BackAction on it, or else by its close button (the first shown,
// interactable button whose handler's name holds "close", "cancel" or "back", in any case). A
// pop-up with buttons but none of these waits for its answer and keeps the key; one without
// buttons (a toast, a fade) lets it through. Returns whether a pop-up took the key.
bool backOnPopUps(Object& layer, Object const* skip = nullptr);

// A screen panel's own back button: the first shown, interactable button bound to a handler
// whose name holds "back" or "close" (a panel opened over the screen); null when there is none.
Button* ownBackButton(Object& panel);

}
