/*
 * Runs the dress-up editor. The menu of kinds and the item list trade places: choosing a kind
 * slides the menu away and shows the list, and closing the list brings the menu back. Outfit
 * changes go straight into the save data held in memory through setItem, for the character number
 * taken when the screen started.
 */
#include "room/U5_3.h"

#include "core/LoadingScreen.h"
#include "core/PopUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectTweens.h"
#include "room/MainCharacter.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3_Item.h"
#include "room/U5_3_PopUps.h"
#include "room/UtilKisekae.h"

namespace qm {

using room::game;

void U5_3::declare()
{
    field("itemBgRoot", itemBgRoot);
    field("menuTransform", menuTransform);
    field("itemTransform", itemTransform);
    field("bgListContentTransform", bgListContentTransform);
    field("item_pupup", item_pupup);
    field("item_pupup2", item_pupup2);
    field("save_popup", save_popup);
    handle("backButton", [this] { backButton(); });
    handle("selectItem", [this](HandlerCall const& call) { selectItem(call.intArg()); });
    handle("closeSelectItem", [this] { closeSelectItem(); });
    handle("saveKigae", [this] { saveKigae(); });
    handle("goMoyougae", [this] { goMoyougae(); });
    handle("goTomodachi", [this] { goTomodachi(); });
}

U5_3& U5_3::current() { return game().GetScene(SCENE_ID::U5_3).object().need<U5_3>(); }

MainCharacter& U5_3::host() const { return itemBgRoot->require<MainCharacter>("Chara"); }

void U5_3::startScene()
{
    current_char_no = game().select_char_no;
    room::drawRoomWithoutVisitor(*itemBgRoot, current_char_no);
    menuTransform->setLocalPosition({kMenuX, kMenuShownY});
    commonScene();
    // Lifts the loading overlay that the room put up before fading to this editor, so it comes
    // after the drawing and placing.
    LoadingScreen::Instance().Hide();
}

void U5_3::commonScene()
{
    room::hideHeader();
    // Only the list is put away here. Coming back to the editor leaves the menu at the height it
    // had, while startScene sets it.
    itemTransform->setLocalPosition({kListAwayX, 0});
}

void U5_3::Restore()
{
    Scene::Restore();
    game().select_char_no = current_char_no;
}

void U5_3::backButton() { game().startFade(6); }
void U5_3::goMoyougae() { game().startFade(9); }
void U5_3::goTomodachi() { game().startFade(10); }

void U5_3::selectItem(int kind)
{
    TweenManager& tweens = engine()->tweens();
    moveLocalY(tweens, *menuTransform, kMenuAwayY, kSlideTime);
    itemTransform->need<U5_3_Item>().show(kind);
}

void U5_3::closeSelectItem()
{
    TweenManager& tweens = engine()->tweens();
    moveLocalY(tweens, *menuTransform, kMenuShownY, kSlideTime);
    itemTransform->need<U5_3_Item>().close();
}

// Changes the record in memory only and writes nothing to storage.
void U5_3::setItem(int kind, std::string const& value)
{
    StringGrid& kisekae = game().save_data->kisekae;
    // Character 1 is row 0. Number 0 gives -1, which the cast turns into a huge value, so the size
    // check below catches it too.
    auto const row = static_cast<size_t>(current_char_no - 1);
    if (row >= kisekae.size())
        return;
    StringList& outfit = kisekae[row];
    if (kind <= 103) {
        // A kind with no column in this outfit is ignored.
        if (kind >= 0 && static_cast<size_t>(kind) < outfit.size())
            outfit[static_cast<size_t>(kind)] = value;
        return;
    }
    std::string& list = outfit[Util::KisekaeColumn::ACCESSORIES];
    // The three entries are copied out first, because list refers to the record that is rewritten
    // below.
    std::string const s0 = Util::getAccessoriesStr(0, list);
    std::string const s1 = Util::getAccessoriesStr(1, list);
    std::string const s2 = Util::getAccessoriesStr(2, list);
    // The list keeps three entries, with "non" in a freed place. With a.b.c worn, choosing b gives
    // a.c.non, and choosing d gives d.a.b, so the last one drops off.
    if (value == s0)
        list = s1 + "." + s2 + ".non";
    else if (value == s1)
        list = s0 + "." + s2 + ".non";
    else if (value == s2)
        list = s0 + "." + s1 + ".non";
    else
        list = value + "." + s0 + "." + s1;
}

std::string U5_3::getHuku(int column) const { return room::getHuku(game().select_char_no, column); }

void U5_3::saveKigae()
{
    room::openSaveCheck(save_popup);
}

}
