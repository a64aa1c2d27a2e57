#pragma once

#include <functional>

namespace qm {

class LocalizeString;

// Operations of screens and pop-ups built in other parts of the game that the controller's
// transitions call. The controller finds them on the panel or the template copy by type.

// The room screen's redraw of the character and the room (fade modes back into the room).
class KigaeScene {
public:
    virtual ~KigaeScene() = default;
    virtual void setKigae() = 0;
};

// The title screen lying over the home screen: its texts by the display language (at start-up
// and after a language switch), and its opening sequence once the splash is over.
class TitleScreen {
public:
    virtual ~TitleScreen() = default;
    virtual void init() = 0;
    virtual void StartScene() = 0;
};

// The toast pop-up copied from `commonToast`: shows `message`, then goes and runs postAction.
class ToastView {
public:
    virtual ~ToastView() = default;
    virtual void ShowToast(LocalizeString const& message, std::function<void()> postAction) = 0;
};

}
