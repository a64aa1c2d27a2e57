/*
 * Draws one favourite slot from the player record and turns a tap into the question that fits the
 * list's mode. init() ties the slot to its number and mode. The row is looked up again by that
 * number on each redraw and tap, so no copy can go stale. saveAction() runs later, once the save
 * question is answered with yes.
 */
#include "story/U9_SaveLoadItemOne2.h"

#include "content/StrManager.h"
#include "core/GameController.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "story/NovelSaveLoadItem.h"
#include "story/U9.h"
#include "story/U9_LoadPopUp.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

}

void U9_SaveLoadItemOne2::declare()
{
    field("sp1", sp1);
    field("sp2", sp2);
    handle("select", [this] { select(); });
}

U9& U9_SaveLoadItemOne2::screen() const { return game().GetScene(SCENE_ID::U9).object().need<U9>(); }

void U9_SaveLoadItemOne2::init(int number, bool saving)
{
    no = number;
    save = saving;
    redraw();
}

void U9_SaveLoadItemOne2::redraw()
{
    auto const& row = game().save_data->adv_okini.at(static_cast<size_t>(no));
    int const pair = row[0];
    int const kind = row[1];
    // A pair of -1 marks an empty slot. {-1, ...} shows only "Non" with sprite sp2; {3, 1, 2}
    // shows the three text parts and "Main" with sp1; a kind other than 1 shows "Sub" in its
    // place.
    bool const filled = pair != -1;
    object().need<Image>().setSprite(filled ? sp1 : sp2);
    for (char const* part : {"Title", "Kan", "Siori"})
        object().require(part).setActive(filled);
    object().require("Non").setActive(!filled);
    object().require("Main").setActive(filled && kind == 1);
    object().require("Sub").setActive(filled && kind != 1);
    if (!filled)
        return;
    Str const& str = *game().str_list;
    object().require<Label>("Title").setText(kind == 1 ? StrManager::getStoryName(str, pair, kind, row[2])
                                                       : StrManager::getSubStoryNameFromSubList(str, pair, row[2]));
    object().require<Label>("Kan").setText(NovelSaveLoadItem::kanText(pair, kind, row[2], std::nullopt));
}

void U9_SaveLoadItemOne2::select()
{
    U9& list = screen();
    // The gate belongs to the list, not to the slot, so taps on any slot are ignored as soon as
    // the list begins to close.
    if (!list.getFlg())
        return;
    // Saving is handled before the test for an empty slot, because an empty slot is a valid place
    // to save to.
    if (save) {
        list.popUp2(no);
        return;
    }
    if (game().save_data->adv_okini.at(static_cast<size_t>(no))[0] == -1)
        return;
    if (U9_LoadPopUp* question = U9_LoadPopUp::open(list.loadpopup, list.object()))
        question->init(no);
}

void U9_SaveLoadItemOne2::saveAction()
{
    GameController& g = game();
    g.save_data->advOkini(no, g.select_char_no, g.select_story_kbn, g.select_story_no, g.select_char_no,
        g.select_story_kbn);
    // redraw() reads the record, so it has to follow advOkini to show the story just stored.
    redraw();
    g.save_data->saveAll();
}

}
