#pragma once

#include <string>

namespace qm {

// What the controller and the common menu ask of the home screen: its preparation at start-up,
// the bookmark pop-up and the way to the news screen.
class HomeScene {
public:
    virtual ~HomeScene() = default;
    virtual void firstStart() = 0;
    virtual void openSiori(bool fromReading) = 0;
    // False until the bookmark pop-up exists, so the menu hides its button instead of a dead one.
    virtual bool canOpenSiori() const = 0;
    virtual void goU6() = 0;
};

// The bookmark pop-up copied by the home screen: "U9" opened from the common menu, "U2" from
// inside a story.
class SioriPopUpView {
public:
    virtual ~SioriPopUpView() = default;
    virtual void init(std::string const& str, bool fromReading) = 0;
};

}
