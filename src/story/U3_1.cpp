/*
 * Offers the pairs whose side stories can be read and hands the choice to U3_2 through the
 * controller's select_char_no. commonScene sets up the header on entry, return, restore and text
 * update, and both ways out switch the autosave button off again. U3_1Item fills one pair button
 * from StringTable by its own number.
 */
#include "story/U3_1.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "core/GameController.h"
#include "core/TopMenu.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Label.h"
#include "story/MainStoryHeader.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

TopMenu& header() { return game().top_menu->need<TopMenu>(); }


}

void U3_1::declare()
{
    handle("goU3_2", [this](HandlerCall const& call) { goU3_2(call.intArg()); });
}

void U3_1::Restore()
{
    Scene::Restore();
    game().select_story_kbn = 2;
    commonScene();
}

void U3_1::commonScene()
{
    showSubStoryHeader();
    game().ShowBg(true);
    header().showAutoSaveButton(game().save_data->adv_auto_sub);
}

void U3_1::goU3_2(int no)
{
    // A press while a dialog is open is dropped, so the selection and scene do not change beneath
    // it.
    if (game().dialogShown())
        return;
    game().select_char_no = no;
    game().changeScene(1, SCENE_ID::U3_1, SCENE_ID::U3_2, -1);
    header().showAutoSaveButton(false);
    AnalyticsManager::LogEvent("U_3_1", "SubStory_SelectedPair", Const::GetPairName(no));
}

void U3_1::backButton()
{
    header().showAutoSaveButton(false);
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
    game().changeScene(-1, SCENE_ID::U3_1, SCENE_ID::U1, -1);
}

void U3_1Item::declare()
{
    field("no", no);
    field("engPairNameObj", engPairNameObj);
    field("lineObj", lineObj);
}

void U3_1Item::UpdateText()
{
    StringTable const& table = StringTable::Instance();
    // Numbers outside 1 to 4 use entry 1: both 0 and 7 show the first pair.
    auto const index = static_cast<size_t>(no >= 1 && no <= 4 ? no : 1);
    bool const japanese = game().getGengo() != 1;
    object().require<Label>("Nick").setText(table.pairNicks[index].GetString());
    object().require<Label>("Name").setText(table.pairNames[index].GetString());
    // This label and the line are optional. The text is set even when language 1 then hides it.
    if (engPairNameObj) {
        engPairNameObj->need<Label>().setText(table.pairNameOrnament(index));
        engPairNameObj->setActive(japanese);
    }
    if (lineObj)
        lineObj->setActive(japanese);
}

}
