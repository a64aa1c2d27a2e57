/*
 * Presents the eight characters in their current outfits and leads from a tap on one to that
 * character's room. Entering, restoring, coming back and a text update all run commonScene, which
 * sets the header and redraws every card from the string table and the outfit record, so it has to
 * stay repeatable. The tap arrives through the goU5_2 handler, which stores the number in
 * select_char_no before the fade starts.
 */
#include "room/U5_1.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Label.h"
#include "core/GameController.h"
#include "room/MainCharacter.h"
#include "room/RoomScreenParts.h"
#include "room/UtilKisekae.h"

#include <string>

namespace qm {

using room::game;
using room::header;

void U5_1::declare()
{
    handle("goU5_2", [this](HandlerCall const& call) { goU5_2(call.intArg()); });
}

void U5_1::startScene()
{
    commonScene();
    room::header().showAutoSaveButton(false);
}

void U5_1::Restore()
{
    Scene::Restore();
    commonScene();
}

void U5_1::commonScene()
{
    room::header().showAutoSaveButton(false);
    TopMenu& top = header();
    top.showTopMenu(true, true, true);
    top.showSubTitle(false);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.fadeSubTitle(1, Const::FADE_TIME_DEF);
    top.setMenuTitle(StringTable::Instance().roomTitle.GetString());
    game().ShowBg(true);
    for (int chara = 1; chara <= 8; ++chara) {
        std::string const card = "Charas/Chara" + std::to_string(chara);
        // A card without a name label is skipped, while its figure is required. charaNames is
        // indexed by the character number itself, so entry 0 is not used here.
        if (Object* name = object().find(card + "/Name"))
            name->need<Label>().setText(StringTable::Instance().charaNames[static_cast<size_t>(chara)].GetString());
        // Each character as the player dressed them, composed as the room composes its host.
        auto& figure = object().require(card + "/Figure/Chara").need<MainCharacter>();
        figure.bind();
        Util::kisekaeChara(*game().str_list, game().save_data->kisekae, chara, figure);
    }
}

void U5_1::goU5_2(int chara)
{
    // Numbers outside 1 to 8 are dropped before select_char_no can hold them, because the dress-up
    // tiles index default tables with that number minus one.
    if (chara < 1 || chara > 8)
        return;
    game().select_char_no = chara;
    game().startFade(1);
    AnalyticsManager::LogEvent("U_5_1", "Room_SelectedCharacter", Const::GetCharaName(chara));
}

void U5_1::backButton()
{
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
    game().changeScene(-1, SCENE_ID::U5_1, SCENE_ID::U1, -1);
}

}
