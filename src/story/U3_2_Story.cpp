/*
 * Drives one entry of the side story list: init takes its table row and sets the new mark,
 * showOwnership switches between reading and buying, and the handlers start the story or open a
 * purchase dialog. The object's name serves as the story id throughout, so it must be set before
 * these run. Pop-up templates and the text reader come from the U3_2 screen, reached through
 * list().
 */
#include "story/U3_2_Story.h"

#include "content/ReleaseDate.h"
#include "content/TextParse.h"
#include "core/GameController.h"
#include "data/SaveData.h"
#include "core/PopUp.h"
#include "data/ReadingRewards.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Label.h"
#include "room/UtilKisekae.h"
#include "shop/U4_3_PopUpItem.h"
#include "story/U3_2.h"
#include "story/U3_PopUpBuyTan.h"

#include <string>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

const LocalizeString readStr{"読了", "Read"};
const LocalizeString unreadStr{"未読", "Not read yet"};

U3_2& list() { return game().GetScene(SCENE_ID::U3_2).object().need<U3_2>(); }

}

void U3_2_Story::declare()
{
    field("newMarkObj", newMarkObj);
    field("releaseDateText", releaseDateText);
    field("miObj", miObj);
    field("yomuObj", yomuObj);
    field("setObj", setObj);
    field("titleText", titleText);
    field("descText", descText);
    field("priceText", priceText);
    handle("goStory", [this] { goStory(); });
    handle("buyTan", [this] { buyTan(); });
    handle("buySet", [this] { buySet(); });
}

void U3_2_Story::init(StrItem const& row)
{
    // A copy, which the purchase dialogs are given later.
    item = row;
    GameController const& g = game();
    ItemReleaseData const* release = g.CheckStoryReleasedNewly(row.ID);
    // The null test comes first because dayDifference dereferences the entry. A bought story loses
    // the mark even within kNewDays.
    bool const shown = release && !g.save_data->WasSubStoryPurchased(row.ID) && g.dayDifference(*release) <= kNewDays;
    // The qm:: is needed: inside the class the plain name means the label field, not the function.
    if (shown)
        releaseDateText->need<Label>().setText(qm::releaseDateText(release->date) + " NEW!");
    newMarkObj->setActive(shown);
}

void U3_2_Story::showOwnership(bool owned, bool set_offered)
{
    yomuObj->setActive(owned);
    miObj->setActive(!owned);
    // The set button needs both: not owned and a set on offer.
    setObj->setActive(!owned && set_offered);
    // What the record says of an owned story: read to its end once, or not yet.
    if (Object* mark = object().find("ReadMark")) {
        // The mark is optional. A claimed reading reward under this id counts as read.
        mark->setActive(owned);
        bool const read = rewards::isClaimed(*game().save_data, object().name());
        mark->need<Label>().setText((read ? readStr : unreadStr).GetString());
    }
}

bool U3_2_Story::offersSet(StrItem const& row, Str const& str, SaveData const& record)
{
    // A blank PARA3 means no set; otherwise PARA2 leads to the set item, which is offered until
    // the record has it.
    if (trim(row.PARA3).empty())
        return false;
    auto const set = Util::getSerchSetItem(str, row.PARA2);
    return set && !record.WasItemPurchased(*set);
}

void U3_2_Story::goStory()
{
    GameController& g = game();
    std::string const& id = object().name();
    // The last three characters give the number: "tosyo_sub_011" becomes 11. A shorter id is
    // parsed whole, and text that is no number gives 0.
    int const n = parseInt(id.size() >= 3 ? std::string_view(id).substr(id.size() - 3) : id).value_or(0);
    std::string const title = titleText->need<Label>().text();
    U3_2& screen = list();
    // Starts at once when side autosave is off or scenario_type is 1; with autosave on and type 0
    // the question comes first and the selection is not set here.
    if (!g.save_data->adv_auto_sub || g.save_data->scenario_type == 1) {
        g.story_go_kbn = -1;
        g.select_story_kbn = 2;
        g.select_story_no = n;
        // Text mode reads in the novel player until the game has a text reader.
        if (screen.readsAsText())
            screen.startLogStory(n, id, title);
        else
            g.startFadeNovel(1, title, id);
    } else {
        screen.showAutosavePopup(n, id, title);
    }
    AnalyticsManager::LogEvent("U_3_2", "SubStory_ReadStory", id);
}

void U3_2_Story::buyTan()
{
    GameController& g = game();
    if (g.dialogShown())
        return;
    // If no dialog comes back, nothing further happens.
    if (auto* dialog = openPopUp<U3_PopUpBuyTan>(list().tan_popup, *g.pop_up_layer, "side-story purchase"))
        dialog->init(object().name(), item);
}

void U3_2_Story::buySet()
{
    GameController& g = game();
    if (g.dialogShown())
        return;
    // The callback holds copies of the id and row instead of `this`, so it does not depend on this
    // entry still existing after the purchase.
    if (auto* dialog = openPopUp<U4_3_PopUpItem>(list().set_popup, *g.pop_up_layer, "side-story set purchase"))
        dialog->init3(object().name(), item, [id = object().name(), row = item] { list().showBought(id, row, true); });
}

}
