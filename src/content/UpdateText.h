#pragma once

namespace qm {

class Object;

// A component that shows translated text and fetches it again on the refresh request
// "UpdateText", which the language pop-up sends after a switch.
class UpdateTextTarget {
public:
    virtual void UpdateText() = 0;

protected:
    ~UpdateTextTarget() = default;
};

// Sends the refresh request to every UpdateTextTarget on `root` and below it whose object is
// active in the hierarchy. Objects an answer creates are not reached (they fetch their texts
// when shown); objects an answer hides or destroys before their turn are skipped.
void broadcastUpdateText(Object& root);

}
