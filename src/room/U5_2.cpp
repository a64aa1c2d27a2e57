/*
 * Runs the room screen and its slide-up menu. Starting and coming back both go through commonScene
 * and setKigae, which take the chosen character from the game, redraw the room and lift the
 * loading overlay. The ways to the editors put that overlay up before they fade. The menu works
 * apart from the screen, checking its Flick on each update.
 */
#include "room/U5_2.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/StringTable.h"
#include "core/Flick.h"
#include "core/LoadingScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/Image.h"
#include "room/MainCharacter.h"
#include "room/RoomScreenParts.h"
#include "room/UtilKisekae.h"

namespace qm {

using room::game;
using room::header;

U5_2& U5_2::current() { return game().GetScene(SCENE_ID::U5_2).object().need<U5_2>(); }

void U5_2::declare()
{
    field("itemBgTransform", itemBgTransform);
    field("charaNameText", charaNameText);
    field("menuObj", menuObj);
    field("cameraBtnObj", cameraBtnObj);
    field("namePlateObj", namePlateObj);
    field("backObj", backObj);
    field("wakuObj", wakuObj);
    field("syasin", syasin);
    field("library", library);
    field("notice", notice);
    handle("backButton", [this] { backButton(); });
    handle("startCamera", [this] { startCamera(); });
    handle("saveOkiniCheck", [this] { saveOkiniCheck(); });
    handle("goOkini", [this] { goOkini(); });
    handle("goU5_3", [this] { goU5_3(); });
    handle("goU5_4", [this] { goU5_4(); });
    handle("goU5_5", [this] { goU5_5(); });
}

void U5_2::commonScene()
{
    current_char_no = game().select_char_no;
    setKigae();
    room::hideHeader();
}

void U5_2::Restore()
{
    Scene::Restore();
    // Here the number goes from the screen to the game, the reverse of setKigae, so that the next
    // setKigae draws the character this room was showing.
    game().select_char_no = current_char_no;
}

void U5_2::UpdateText() { showNamePlate(); }

void U5_2::setKigae()
{
    room::header().showAutoSaveButton(false);
    current_char_no = game().select_char_no;
    room::drawRoom(*itemBgTransform, current_char_no);
    showNamePlate();
    LoadingScreen::Instance().Hide();
}

void U5_2::showNamePlate()
{
    // Numbers outside 1 to 8 fall back to entry 0. Without this a negative number would become a
    // huge index once cast to size_t.
    auto const chara = static_cast<size_t>(current_char_no >= 1 && current_char_no <= 8 ? current_char_no : 0);
    std::string const name = StringTable::Instance().charaNames[chara].GetString();
    charaNameText->need<Label>().setText(StrManager::format(roomPostfixFmt.GetString(), {name}));
}

void U5_2::backButton()
{
    // The room stays until its photo is taken.
    if (capturing_)
        return;
    header().setMenuTitle(StringTable::Instance().roomTitle.GetString());
    game().startFade(2);
    game().SaveOnline(false);
}

void U5_2::goU5_3() { goEditor(3); }
void U5_2::goU5_4() { goEditor(4); }
void U5_2::goU5_5() { goEditor(5); }

void U5_2::goEditor(int mode)
{
    LoadingScreen::Instance().Show(false);
    game().startFade(mode);
}

void U5_2_Menu::declare()
{
    handle("touchMenu", [this] { touchMenu(); });
}

void U5_2_Menu::update(float)
{
    Flick* swipe = object().get<Flick>();
    if (!swipe)
        return;
    // This refers to the flick's own text, so it must not be read again after setDirection. The
    // else-if chain keeps to that.
    std::string const& direction = swipe->getDirection();
    if (direction == "up") {
        if (swipe->getStartPos().y <= kOpenFlickTop) {
            // touchMenu toggles, so the flag is first set to the opposite of what is wanted. A
            // flick up from y 200 therefore opens the menu even if it was open already.
            flg = false;
            touchMenu();
        }
        // A flick that began too high is used up too; otherwise it would be looked at again on the
        // next update.
        swipe->setDirection("");
    } else if (direction == "down") {
        if (swipe->getStartPos().y <= kCloseFlickTop) {
            flg = true;
            touchMenu();
        }
        swipe->setDirection("");
    }
}

void U5_2_Menu::touchMenu()
{
    TweenManager& tweens = engine()->tweens();
    // A move still running is stopped first, so that two tweens do not pull the menu to different
    // heights.
    killTweens(tweens, object());
    moveLocalY(tweens, object(), flg ? kClosedY : kOpenY, kMoveTime);
    flg = !flg;
}

}
