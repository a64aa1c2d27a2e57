#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

class LocalizeString;

// The small result pop-up of the data transfer: one message and a close button.
class U7_Hikitugi_popUp : public BehaviourOf<U7_Hikitugi_popUp> {
public:
    static constexpr std::string_view kTypeName = "U7_Hikitugi_popUp";

    bool flg = false;

    void declare() override;

    // Shows the message of `kind`; any other kind leaves the text as laid out.
    void init(int kind);
    void close();
};

// The message of result `kind` (0 copied, 1 registered, 2 saved, 3 mail, 4 confirmation, 5 save
// failed, 10 transferred, 11 not found); null for another kind.
LocalizeString const* hikitugiMessage(int kind);

// Copies the pop-up template under `parent` and shows `kind`; null, with a log line, when the
// template is missing or carries no such pop-up.
U7_Hikitugi_popUp* showHikitugiResult(ObjectPtr const& popup, Object& parent, int kind);

}
