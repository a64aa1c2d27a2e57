/*
 * Sets up the one top menu that the story screens share, so each call replaces what the screen
 * before left there. Showing the main-story header turns the subtitle on but does not set its
 * text; that takes a call to setPairSubTitle.
 */
#include "story/MainStoryHeader.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "core/GameController.h"
#include "core/TopMenu.h"

namespace qm {

void showMainStoryHeader()
{
    TopMenu& top = GameController::Instance->top_menu->need<TopMenu>();
    top.showTopMenu(true, true, true);
    top.showSubTitle(true);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.fadeSubTitle(1, Const::FADE_TIME_DEF);
    top.setMenuTitle(StringTable::Instance().mainStoryTitle.GetString());
}

void showSubStoryHeader()
{
    TopMenu& top = GameController::Instance->top_menu->need<TopMenu>();
    top.showTopMenu(true, true, true);
    top.showSubTitle(false);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.setMenuTitle(StringTable::Instance().subStoryTitle.GetString());
}

void setPairSubTitle(int pair)
{
    // Checked before it becomes an index: 3 stays 3, while 0 or 7 becomes 1, so entry 0 of the
    // tables is not used here.
    auto const index = static_cast<size_t>(pair >= 1 && pair <= 4 ? pair : 1);
    StringTable const& table = StringTable::Instance();
    GameController::Instance->top_menu->need<TopMenu>().setSubTitle(table.pairNicks[index].GetString(),
        table.pairNames[index].GetString(), table.pairNameOrnament(index));
}

}
