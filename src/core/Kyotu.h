#pragma once

#include "content/LocalizeString.h"
#include "core/SceneId.h"
#include "platform/engine/Behaviour.h"

#include <string_view>

namespace qm {

class GameController;
class HomeScene;
class TopMenu;

// The common menu: a pop-up copied from the header's template, showing the point balance and
// leading straight to the bookmarks, the main story, the side stories, the shop, the room and
// the settings. Opened over the screens, or over the novel layer while a story is read, where
// leaving through it also ends the story.
class Kyotu : public BehaviourOf<Kyotu> {
public:
    static constexpr std::string_view kTypeName = "Kyotu";

    bool flg = false;
    bool flg2 = false;
    SCENE_ID target_id = SCENE_ID::None;
    LocalizeString pointStr{"現在<size=32>{0}</size>ポイント", "You have {0} points"};
    bool fromReading = false;

    void declare() override;
    void update(float) override;

    // Called once, right after the copy was made: empties the balance and fades the menu in.
    void open(bool reading);

    void siori();
    void goMain();
    void goSub();
    void shop();
    void room();
    void setting();
    void close();
    // From the screen shown to `destination`, the header fading out as the menu's entries leave.
    static void leaveFor(SCENE_ID destination);

private:
    // The side-story menu entry differs from the main-story one only in these.
    void goStory(SCENE_ID destination, int kbn, bool autosave_shown);
    void leaveTo(SCENE_ID destination);
    bool destinationShown(SCENE_ID destination) const;
    void endStory();
    static HomeScene* sioriOpener();

    static GameController& game();
    static TopMenu& header();
};

}
