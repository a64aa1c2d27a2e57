#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

struct GameEnvironment;

// The language and reading-mode pop-up of the settings and the title. Each button switches its
// setting and keeps it at once; closing after a language switch asks every screen to fetch its
// texts again.
class U7_GengopopUp : public BehaviourOf<U7_GengopopUp> {
public:
    static constexpr std::string_view kTypeName = "U7_GengopopUp";

    explicit U7_GengopopUp(GameEnvironment& environment) : environment_(&environment) {}

    bool flg = false;
    bool gengo_changed = false;

    void declare() override;

    void init();
    void changeGengo();
    void changeNovel();
    void close();

private:
    void showMarks();

    GameEnvironment* environment_;
};

// Switches the display language to the other one and keeps it at once; the title, when it is
// shown, and the novel player take the new language. Screens fetch their texts again on the
// refresh request, which the caller sends when it is done.
void switchGengo(GameEnvironment& environment);

// Copies the pop-up template under `parent` and opens it. Null, with a log line, when the
// template is missing or carries no language pop-up.
U7_GengopopUp* openLanguagePopUp(ObjectPtr const& gengo_popup, Object& parent);

}
