/*
 * Fills the news screen from the list the game controller holds and sets up the header it shares
 * with other screens. Entering and returning both run commonScene, so the header and the rows are
 * set again each time. Leaving fades the header out before the controller is asked to change from
 * U6 to U1.
 */
#include "home/U6.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "core/GameController.h"
#include "core/ListViewController.h"
#include "core/TopMenu.h"
#include "home/U1_NewsItem.h"
#include "platform/engine/ScrollView.h"

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

TopMenu& header() { return game().top_menu->need<TopMenu>(); }


}

void U6::declare()
{
    field("listView", listView);
    field("emptyText", emptyText);
    handle("backButton", [this] { backButton(); });
}

void U6::commonScene()
{
    TopMenu& top = header();
    top.showTopMenu(true, true, true);
    top.showSubTitle(false);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.fadeSubTitle(1, Const::FADE_TIME_DEF);
    top.setMenuTitle(StringTable::Instance().newsListTitle.GetString());
    header().showAutoSaveButton(false);
    ShowNewsList();
}

void U6::ShowNewsList()
{
    std::vector<NewsData> const& news = game().newsList;
    if (Object* empty = emptyText.get())
        empty->setActive(news.empty());
    if (news.empty())
        return;
    auto& list = listView->need<ListViewController>();
    // The index must lie inside the news vector, since operator[] does not check it; the count
    // passed here is that vector's size.
    list.CreateItems(static_cast<int>(news.size()), [&news](Object& item, int index) {
        item.setName(std::to_string(index));
        item.need<NewsItem>().SetMainInfo(news[static_cast<size_t>(index)]);
    });
    // Position 1 is the top, so the list starts at its first row on a return as well.
    list.GetScrollView()->setVerticalNormalizedPosition(1);
}

void U6::UpdateText() { header().setMenuTitle(StringTable::Instance().newsListTitle.GetString()); }

void U6::backButton()
{
    header().showAutoSaveButton(false);
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
    game().changeScene(-1, SCENE_ID::U6, SCENE_ID::U1, -1);
}

}
