#pragma once

#include "content/NewsData.h"
#include "content/UpdateText.h"
#include "core/HomeScene.h"
#include "core/Scene.h"
#include "core/SceneId.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

#include <string_view>
#include <vector>

namespace qm {

class BehaviourRegistry;
class PageScrollView;
struct GameEnvironment;

// The home screen: the picture of the selected pair, changed by flicking left or right, the
// autosave marks, the first news items, the tutorial balloon of the first start, and the
// buttons to the main story, the side stories, the shop, the room and the news.
class U1 : public SceneOf<U1>, public HomeScene, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U1";
    static constexpr int kNewsSlots = 5;
    // The pair pictures' places in the panel's local units.
    static constexpr float kShownX = -177;
    static constexpr float kShownY = -239;
    static constexpr float kRightX = 718;
    static constexpr float kLeftX = -1072;
    static constexpr double kSlideTime = 0.3;
    static constexpr float kJumpHeight = 32;
    static constexpr double kJumpTime = 0.4;
    static constexpr double kJumpPause = 2;

    explicit U1(GameEnvironment& environment) : environment_(&environment) {}

    int pair = 1;
    bool flg = true;
    ObjectPtr siori_popup;
    ObjectPtr fukidashi;
    ObjectRef mainAutoSaveMark;
    ObjectRef subAutoSaveMark;
    ObjectRef newsListObj;
    ObjectRef scrollsnap;
    ObjectRef resetButton;
    ObjectRef pair1, pair2, pair3, pair4;
    ObjectRef fukidashi_obj;
    // The name of the pair shown, under the header.
    ObjectRef pairName;

    void declare() override;
    void onEnable() override;
    void update(float) override;

    void firstStart() override;
    void startScene() override;
    void backScene() override;
    void Restore() override;
    void commonScene() override;

    void SetPair();
    void changePair(int direction);
    void goU2_1();
    void goU3_1();
    void goU4_1();
    void goU5_1();
    void goU6() override;
    void openSiori(bool fromReading) override;
    bool canOpenSiori() const override { return siori_popup != nullptr; }
    void setJump();
    void ResetGame();
    // After a language switch: the pair's name.
    void UpdateText() override { showPairName(); }

    // Fills the news block from `list`: hidden when it is empty, else the first five items in
    // the slots that are still there, and the slots beyond the list removed for good.
    void setNewsInfo(std::vector<NewsData> const& list);

private:
    Routine waitForNews();
    void updateAutoSaveMarks();
    void showResetButton();
    void removeBalloon();
    void leaveTo(SCENE_ID destination);
    void showPage(int page);
    void showPairName();
    Object* pairPicture(int number) const;

    GameEnvironment* environment_;
};

// Registers the home screen under its screen code and its news entries, the news screen and the
// NEW-mark entries, the title and the settings with their pop-ups, after the core's defaults,
// so that they take their panels' place.
void registerHomeScreen(BehaviourRegistry& registry, GameEnvironment& environment);

}
