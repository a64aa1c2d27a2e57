#pragma once

#include "content/LocalizeString.h"
#include "content/UpdateText.h"
#include "core/Scene.h"
#include "core/ScreenContracts.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The room of the chosen character: the character in its outfit in its decorated room with its
// visitor ("Room", a copy of the Room/Stage template), the name plate ("NamePlate/Text"), and
// the slide-up menu ("Menu") leading to the editors. Every editor comes back here, and each
// return redraws the room from the record.
class U5_2 : public SceneOf<U5_2>, public KigaeScene, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U5_2";
    static inline const LocalizeString roomPostfixFmt{"{0}の部屋", "{0}'s Room"};

    ObjectRef itemBgTransform;  // the stage: room-item holder with wallpaper, visitor, character
    ObjectRef charaNameText;
    ObjectRef menuObj;
    int current_char_no = 1;

    void declare() override;

    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void UpdateText() override;
    void Restore() override;
    void commonScene() override;
    void backButton() override;
    void setKigae() override;

    void goU5_3();
    void goU5_4();
    void goU5_5();

private:
    void goEditor(int mode);
    void showNamePlate();
};

// The room's slide-up menu: a flick up from the bottom of the screen or a tap on its handle
// opens it, a flick down or another tap closes it. The flick is read from the Flick beside it.
class U5_2_Menu : public BehaviourOf<U5_2_Menu> {
public:
    static constexpr std::string_view kTypeName = "U5_2_Menu";
    static constexpr float kClosedY = -762;
    static constexpr float kOpenY = -490;
    static constexpr double kMoveTime = 0.2;
    // A flick up opens only from the bottom band, a flick down closes from anywhere below this.
    static constexpr float kOpenFlickTop = 255;
    static constexpr float kCloseFlickTop = 650;

    bool flg = false;  // open

    void declare() override;
    void update(float) override;
    void touchMenu();
};

}
