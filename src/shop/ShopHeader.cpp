/*
 * Brings the shared top menu in and out for the shop screens; both functions reach it through
 * GameController, whose instance and top menu must exist by then.
 */
#include "shop/ShopHeader.h"

#include "content/Const.h"
#include "core/GameController.h"
#include "core/TopMenu.h"

namespace qm {
namespace {

TopMenu& header() { return GameController::Instance->top_menu->need<TopMenu>(); }


}

void showShopHeader(std::string const& title)
{
    TopMenu& top = header();
    header().showAutoSaveButton(false);
    top.showTopMenu(true, true, true);
    top.showSubTitle(false);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.setMenuTitle(title);
}

void fadeShopHeaderOut()
{
    header().showAutoSaveButton(false);
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    // Faded as well, although showShopHeader hides it.
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
}

}
