/*
 * Stores story bookmarks and favourites in fixed rows of the record, in memory until the next
 * saveAll, and reports each favourite to analytics.
 */
#include "content/Const.h"
#include "content/StrManager.h"
#include "content/Util.h"
#include "data/SaveData.h"

namespace qm {

void SaveData::advSave(int no, int pair, int kind, int volume, int chapter)
{
    if (no < 0 || no >= ADV_SAVE_ROWS)
        return;
    auto& row = adv_save[static_cast<size_t>(no)];
    row[0] = pair;
    row[1] = kind;
    row[2] = volume;
    // The row has a fifth cell, which keeps its value.
    row[3] = chapter;
}

void SaveData::advOkini(int no, int pair, int kind, int volume, int selected_pair, int selected_kind)
{
    if (no < 0 || no >= ADV_OKINI_ROWS)
        return;
    // Stored before the analytics check, so favourites work without a log_event.
    adv_okini[static_cast<size_t>(no)] = {pair, kind, volume};
    if (!platform_.log_event)
        return;
    // A main story is named from the controller's selection, a side story from the stored pair and
    // volume.
    std::string const story = kind == Const::STORY_KBN_MAIN
        ? Util::getStoryFileName(selected_pair, selected_kind, Util::getStoryFirstNo(selected_pair, volume))
        : StrManager::calcSubStoryID(pair, volume);
    platform_.log_event("U_9_1", "FavoriteStory_Save", story);
}

}
