/*
 * Runs a tip through four steps: the card opens the choice of amounts, a chosen amount opens the
 * confirmation, and ok takes the points and opens the thanks. Each dialog is opened on the shared
 * pop-up layer and starts through its own init, which fades it in before taps count. Points are
 * spent in U4_3_PopUpTipOk::ok and nowhere else here, so leaving at an earlier step costs nothing.
 */
#include "shop/U4_3_Tips.h"

#include "content/StrManager.h"
#include "core/GameController.h"
#include "data/UtilPoint.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Label.h"
#include "shop/ShopDialog.h"
#include "shop/U4_3_PopUpBuy.h"

#include <string>

namespace qm {
namespace {

GameController& game() { return *GameController::Instance; }

Object& layer() { return *game().pop_up_layer; }

}

void U4_3_Tip::declare()
{
    field("tip_popup", tip_popup);
    handle("showTipWindow", [this] { showTipWindow(); });
}

void U4_3_Tip::showTipWindow()
{
    // Keeps a tap on the card from opening a second dialog over one already shown.
    if (game().dialogShown())
        return;
    if (auto* popup = openPopUp<U4_3_PopUpTip>(tip_popup, layer(), "tip dialog")) {
        // Named explicitly, as the confirmation is, so that the dialog can be found by name.
        popup->object().setName("U4_3_PopUpTip");
        popup->init();
    }
}

void U4_3_PopUpTip::declare()
{
    field("tip_ok", tip_ok);
    handle("selectItem", [this](HandlerCall const& call) { selectItem(call.intArg()); });
    handle("close", [this] { close(); });
}

// Refreshed on every update: this dialog stays open under the confirmation, so after a tip it
// shows the reduced balance by itself.
void U4_3_PopUpTip::update(float)
{
    object().require<Label>("Bg/Point").setText(
        StrManager::format(currentPointStrFmt.GetString(), {std::to_string(Util::getPoint(*game().save_data))}));
}

void U4_3_PopUpTip::init()
{
    update(0);
    fadeInThenTakeTaps(*this);
}

void U4_3_PopUpTip::selectItem(int _cnt)
{
    // The amount comes from the button's argument; zero and negative amounts are dropped, so the
    // confirmation always gets at least 1 from here.
    if (!flg || _cnt <= 0)
        return;
    if (auto* confirm = openPopUp<U4_3_PopUpTipOk>(tip_ok, layer(), "tip confirmation"))
        confirm->init(_cnt);
}

void U4_3_PopUpTip::close() { closeDialog(*this); }

void U4_3_PopUpTipOk::declare()
{
    field("thanks", thanks);
    field("point_no", point_no);
    field("text", text);
    handle("ok", [this] { ok(); });
    handle("close", [this] { close(); });
}

void U4_3_PopUpTipOk::init(int _point)
{
    point = _point;
    // U4_3_PopUpBuy::close destroys this dialog by that name after the not-enough notice; changing
    // one means changing both.
    object().setName("U4_3_PopUpTipOk");
    if (Object* label = text.get())
        label->need<Label>().setText(StrManager::format(confirmFmt.GetString(), {std::to_string(point)}));
    fadeInThenTakeTaps(*this);
}

void U4_3_PopUpTipOk::ok()
{
    // Waits for the fade-in like every other button: a second tap must not give the tip twice.
    if (!flg)
        return;
    GameController& g = game();
    // delPoint both tests and takes the points. With a balance of 50 and a tip of 100 it returns
    // false, the notice opens with 2 and nothing is saved.
    if (!Util::delPoint(*g.save_data, point)) {
        if (auto* notice = openPopUp<U4_3_PopUpBuy>(point_no, layer(), "not-enough notice"))
            notice->init3(2);
        return;
    }
    // From here the points are gone, so taps are shut off first, then the save is written locally
    // and sent online before the thanks appear.
    flg = false;
    g.save_data->saveAll();
    g.SaveOnline(false);
    if (auto* done = openPopUp<U4_3_TipThanks>(thanks, layer(), "tip thanks"))
        done->init();
    destroy(object());
    AnalyticsManager::LogEvent("U-4-3", "Shop-GiveTip", point);
}

void U4_3_PopUpTipOk::close() { closeDialog(*this); }

void U4_3_TipThanks::declare() { handle("close", [this] { close(); }); }

void U4_3_TipThanks::init() { fadeInThenTakeTaps(*this); }

void U4_3_TipThanks::close() { closeDialog(*this); }

}
