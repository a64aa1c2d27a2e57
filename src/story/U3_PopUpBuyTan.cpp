/*
 * Sells one side story for points. init() keeps the row and reads its price, ok() hands that price
 * to purchase(), and only a Bought result saves, tells the side-story screen to show the purchase
 * and fades the dialog out. On other results a small notice opens and the dialog stays. In both
 * classes flg is the gate for the buttons: it is false until the fade-in ends and drops again when
 * closing starts.
 */
#include "story/U3_PopUpBuyTan.h"

#include "content/LocalizationText.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "data/Purchase.h"
#include "data/UtilPoint.h"
#include "core/PopUp.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Label.h"
#include "shop/U4_3_PopUpItem.h"
#include "story/U3_2.h"

#include <string>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

}

void U3_PopUpBuyTan::declare()
{
    handle("ok", [this] { ok(); });
    handle("close", [this] { close(); });
}

void U3_PopUpBuyTan::showBalance()
{
    // A layout without "Bg/Point" just shows no balance. This runs on each update, so the figure
    // follows the record while the dialog is open.
    if (Object* label = object().find("Bg/Point"))
        label->need<Label>().setText(
            StrManager::format(ownedPointsFmt.GetString(), {std::to_string(Util::getPoint(*game().save_data))}));
}

void U3_PopUpBuyTan::init(std::string const& name, StrItem const& row)
{
    flg = false;
    object().setName(std::string(kTypeName));
    w_name = name;
    item = row;
    showBalance();
    fadeInFromTransparent(object(), [this] { flg = true; });
    // PARA5 must parse to zero or more. "120" sets point to 120 and "0" is a valid price, while
    // "abc" or "-5" leaves priced_ unset and the label as the layout has it.
    if (auto const price = parseInt(item.PARA5); price && *price >= 0) {
        object().require<Label>("Bg/Name").setText(StrManager::format(buyPointFmt.GetString(), {item.PARA5}));
        point = *price;
        priced_ = true;
    }
}

void U3_PopUpBuyTan::ok()
{
    if (!flg)
        return;
    GameController& g = game();
    SaveData& record = *g.save_data;
    // point is 0 when no price was read, so without this test an unreadable price would go to
    // purchase() as a price of 0.
    if (!priced_) {
        log::error("The side story " + item.ID + " has no price that can be read; it is not sold");
        return;
    }
    auto const result = purchase(record, {0, 0, "", item.ID, std::to_string(point)});
    if (result != PurchaseResult::Bought) {
        // This dialog stays open under the notice.
        U3_2 const& list = g.GetScene(SCENE_ID::U3_2).object().need<U3_2>();
        if (auto* notice = openPopUp<U3_PopUpPointNo>(list.point_no_pop_up, *g.pop_up_layer, "not-enough-points notice")) {
            // The plain init() keeps the text the notice already carries, which is the one about
            // too few points; other refusals replace it.
            if (result == PurchaseResult::NotEnough)
                notice->init();
            else
                notice->init(U4_3_PopUpItem::refusedStr);
        }
        return;
    }
    // One purchase per dialog, however fast the taps come.
    flg = false;
    g.SaveOnline(false);
    LoadingScreen::Instance().ShowInstantly();
    g.GetScene(SCENE_ID::U3_2).object().need<U3_2>().showBought(w_name, item, false);
    fadeOutAndDestroy(object());
    AnalyticsManager::LogEvent("U_3_2", "SubStory_BuyStory", w_name);
}

void U3_PopUpBuyTan::close()
{
    if (!flg)
        return;
    flg = false;
    fadeOutAndDestroy(object());
}

void U3_PopUpPointNo::declare() { handle("close", [this] { close(); }); }

void U3_PopUpPointNo::init()
{
    flg = false;
    fadeInFromTransparent(object(), [this] { flg = true; });
}

void U3_PopUpPointNo::init(LocalizeString const& message)
{
    object().require<LocalizationText>("Bg/Text").setLocalString(message);
    init();
}

void U3_PopUpPointNo::close()
{
    if (!flg)
        return;
    flg = false;
    fadeOutAndDestroy(object());
}

}
