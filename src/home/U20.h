#pragma once

#include "core/Scene.h"
#include "core/ScreenContracts.h"
#include "platform/engine/Object.h"

#include <functional>
#include <string_view>

namespace qm {

class BehaviourRegistry;
struct GameEnvironment;

// The title screen over the home screen: the title picture and message, the start, data-transfer
// and language buttons, and the transfer panel that fetches the record kept online by another
// device. At the first start the terms of use open over it and must be accepted first.
class U20 : public SceneOf<U20>, public TitleScreen {
public:
    static constexpr std::string_view kTypeName = "U20";

    explicit U20(GameEnvironment& environment) : environment_(&environment) {}

    bool flg = false;
    bool flg2 = false;
    ObjectPtr popup;
    ObjectPtr kiyaku;
    ObjectPtr gengo_popup;

    void declare() override;

    void init() override;
    void StartScene() override;
    void goStart();
    void close();
    void gengo();

private:
    void setU0Text(std::string_view path, std::string_view id);
    void fadeInPart(std::string_view path, std::function<void()> done = {});
    void openTerms();

    GameEnvironment* environment_;
};

// Registers the title screen and the terms of use under their names.
void registerTitleScreens(BehaviourRegistry& registry, GameEnvironment& environment);

}
