#pragma once

#include "content/LocalizeString.h"
#include "content/UpdateText.h"
#include "core/Scene.h"
#include "core/ScreenContracts.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/gfx/Texture.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The room of the chosen character: the character in its outfit in its decorated room with its
// visitor ("Room", a copy of the Room/Stage template), the name plate ("NamePlate/Text"), and
// the slide-up menu ("Menu") leading to the editors. Every editor comes back here, and each
// return redraws the room from the record. The camera button photographs the room; the menu
// keeps the outfit and room as a favourite with its photo, and opens the favourites.
class U5_2 : public SceneOf<U5_2>, public KigaeScene, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U5_2";
    static inline const LocalizeString roomPostfixFmt{"{0}の部屋", "{0}'s Room"};

    ObjectRef itemBgTransform;  // the stage: room-item holder with wallpaper, visitor, character
    ObjectRef charaNameText;
    ObjectRef menuObj;
    ObjectRef cameraBtnObj;
    ObjectRef namePlateObj;
    ObjectRef backObj;
    ObjectRef wakuObj;  // the photo frame, shown while the room is photographed
    ObjectPtr syasin;   // the photo pop-up
    ObjectPtr library;  // the favourites panel
    ObjectPtr notice;   // a notice (a photo that could not be kept)
    int current_char_no = 1;
    std::filesystem::path screenShotPath;  // the photo written last
    int select_aki_no = -1;                // the slot chosen for overwriting

    // Capture modes: a photo only, a photo kept as a favourite, a photo overwriting the slot
    // chosen.
    enum CaptureMode { kPhoto = 1, kSaveFavourite = 2, kOverwrite = 3 };

    // The room screen of the game.
    static U5_2& current();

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

    void startCamera();
    void startCamera2();
    void saveOkiniCheck() { startCamera2(); }
    void goOkini();
    void okiniMax();
    bool checkAki() const;
    // Keeps the outfit in the first empty slot and writes the record; with none, opens the
    // overwrite list and answers false.
    bool saveOkini();
    bool saveOkini2(int slot);
    void reOkiniSave();
    // The favourite gone, then its photo: the record is written first, so a kill between the
    // two leaves a photo nothing names rather than a favourite without its photo.
    bool deleteOkini(int slot);
    bool capturing() const { return capturing_; }

private:
    bool capturing_ = false;

    Routine capture(int mode);
    void showRoomParts(bool shown);
    // The photo is written: keeps the favourite the mode asks for, then shows the photo pop-up.
    void setSyasin(std::string const& no, int mode, std::optional<std::filesystem::path> gallery_copy);
    void removeReplacedPhoto(std::string const& no);
    void openLibrary(int mode);
    void showNotice(std::string const& text);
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
