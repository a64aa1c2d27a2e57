/*
 * Runs the favourites panel's modal dialogs in the controller's pop-up layer. A caller opens one
 * and then calls an init function, which sets its parts and starts the fade-in; the handlers that
 * spend, overwrite or delete first test `flg`. Confirmed actions go through Util or the current
 * U5_2, and an open U5_2_2 panel is then told to rebuild or close. U5_OkiniBuyKakunin has two
 * roles: price check for the count passed on by U5_OkiniBuy, and plain notice.
 */
#include "room/U5_OkiniDialogs.h"

#include "content/StrManager.h"
#include "content/LocalizedLabel.h"
#include "core/PopUp.h"
#include "data/UtilPoint.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Label.h"
#include "room/Favourites.h"
#include "room/RoomScreenParts.h"
#include "room/U5_2.h"
#include "room/U5_2_2.h"

namespace qm {

using room::game;

namespace {

void setLabel(ObjectRef const& label, std::string text)
{
    // A reference that resolves to nothing is skipped, so the dialog goes on without that text.
    if (Object* o = label.get())
        o->need<Label>().setText(std::move(text));
}

void show(ObjectRef const& part, bool on)
{
    if (Object* o = part.get())
        o->setActive(on);
}

}

void U5_OkiniLoadPopUp::declare()
{
    field("ok_info", ok_info);
    handle("load", [this] { load(); });
    handle("askDelete", [this] { askDelete(); });
    handle("close", [this] { close(); });
}

void U5_OkiniLoadPopUp::init(int slot)
{
    no = slot;
    // Starts in put-on mode: load() dresses the character unless askDelete() has switched it over.
    deleting = false;
    if (Object* button = object().find("Delete"))
        button->setActive(true);
    fadeInThenTakeTaps(*this);
}

void U5_OkiniLoadPopUp::askDelete()
{
    // Ignored until the fade-in is over, and again once the question has been switched.
    if (!flg || deleting)
        return;
    deleting = true;
    Object& self = object();
    // The labels switch by language themselves, so the new texts go to their localizers.
    auto say = [&self](char const* path, LocalizeString const& text) {
        Object& label = self.require(path);
        // Without a localizer the text is fixed in the language current at this moment.
        if (auto* localized = label.get<LocalizedLabelBase>())
            localized->setLocalString(text);
        else
            label.need<Label>().setText(text.GetString());
    };
    say("Bg/Text", deleteQuestionStr);
    say("Bg/Load/Text", deleteStr);
    self.require("Delete").setActive(false);
}

void U5_OkiniLoadPopUp::load()
{
    GameController& gc = game();
    if (deleting) {
        if (!flg)
            return;
        // The result is kept because the panel is rebuilt only when the favourite is really gone;
        // after a failed deletion the dialog just closes.
        bool const deleted = U5_2::current().deleteOkini(no);
        close();
        if (deleted)
            if (Object* panel = gc.pop_up_layer->find(U5_2_2::kObjectName))
                panel->need<U5_2_2>().reInit();
        return;
    }
    // When the favourite cannot be put on, nothing is saved and the dialog stays open.
    if (!Util::putOnOkini(*gc.save_data, gc.select_char_no, no))
        return;
    gc.save_data->saveAll();
    U5_2::current().setKigae();
    // This path does not wait for the fade-in, so `flg` may still be false; it is set before
    // close() so that the dialog counts as ready.
    flg = true;
    close();
    // The notice goes into the pop-up layer, not under this dialog, so it stays when this one is
    // destroyed.
    if (auto* notice = openPopUp<U5_OkiniBuyKakunin>(ok_info, *gc.pop_up_layer, "outfit changed notice"))
        notice->init2();
}

void U5_OkiniLoadPopUp::close() { closeDialog(*this); }

void U5_SaveKakunin::declare()
{
    handle("ok", [this] { ok(); });
    handle("close", [this] { close(); });
}

void U5_SaveKakunin::init(int slot)
{
    no = slot;
    fadeInThenTakeTaps(*this);
}

void U5_SaveKakunin::ok()
{
    if (!flg)
        return;
    // reOkiniSave() is called without a slot, so the choice is left in U5_2 before the dialogs go.
    U5_2::current().select_aki_no = no;
    if (U5_2_2* panel = U5_2_2::find())
        panel->closeWithoutLoading();
    // The room is photographed again once this dialog and the panel have faded out.
    closeDialog(*this, [] { U5_2::current().reOkiniSave(); });
}

void U5_SaveKakunin::close() { closeDialog(*this); }

void U5_OkiniBuy::declare()
{
    field("kakunin", kakunin);
    field("currentPointText", currentPointText);
    handle("add", [this](HandlerCall const& call) { add(call.intArg()); });
    handle("close", [this] { close(); });
}

void U5_OkiniBuy::update(float)
{
    // Rewritten on each update, so the balance follows points spent while this dialog is open.
    setLabel(currentPointText,
        StrManager::format(currentPointStrFmt.GetString(), {std::to_string(Util::getPoint(*game().save_data))}));
}

void U5_OkiniBuy::init()
{
    Object& self = object();
    // The price check finds this dialog in the pop-up layer by this name once slots are bought.
    self.setName(std::string(kObjectName));
    int const slots = Util::okiniSlotCount(*game().save_data, game().select_char_no);
    // An offer shows only if the whole of it fits. With a limit of 20 and 8 slots held, 5 and 10
    // lead to 13 and 18 and stay, while 15 would lead to 23 and is hidden.
    for (int offer : {5, 10, 15})
        if (Object* button = self.find("Bg/Offers/" + std::to_string(offer)))
            button->setActive(slots + offer <= Util::kOkiniSlotsMax);
    // Fills in the balance before the fade-in begins, without waiting for the first regular
    // update.
    update(0);
    fadeInThenTakeTaps(*this);
}

void U5_OkiniBuy::add(int count)
{
    if (!flg)
        return;
    // Nothing is bought here: the count goes to the price check, and this dialog stays open under
    // it.
    if (auto* check = openPopUp<U5_OkiniBuyKakunin>(kakunin, *game().pop_up_layer, "favourite slots price check"))
        check->init(count);
}

void U5_OkiniBuy::close() { closeDialog(*this); }

void U5_OkiniBuyKakunin::declare()
{
    field("bgObj", bgObj);
    field("tyuiText", tyuiText);
    field("tuikaObj", tuikaObj);
    field("fusokuObj", fusokuObj);
    field("syuryoObj", syuryoObj);
    field("syuryoText", syuryoText);
    handle("ok", [this] { ok(); });
    handle("close", [this] { close(); });
    handle("CloseOnlyThis", [this] { CloseOnlyThis(); });
}

void U5_OkiniBuyKakunin::init(int count)
{
    cnt = count;
    // Kept in a member so that the text, the balance test and both analytics events use one
    // number; the purchase itself is given only the count.
    point = Util::okiniSlotPrice(count);
    setLabel(tyuiText, StrManager::format(pointsConsumedStrFmt.GetString(), {std::to_string(point)}));
    AnalyticsManager::LogEvent("U_5_6", "Room_TryBuyFavoriteSlots", point);
    bool const enough = Util::isPoint(*game().save_data, point);
    show(bgObj, true);
    show(tuikaObj, enough);
    show(fusokuObj, !enough);
    show(syuryoObj, false);
    fadeInThenTakeTaps(*this);
}

void U5_OkiniBuyKakunin::init2()
{
    // True shows the Close button; init3() and initNotice() pass false and show Ok instead.
    finished(codeChagedStr.GetString(), true);
    fadeInThenTakeTaps(*this);
}

void U5_OkiniBuyKakunin::init3()
{
    finished(slotLimitStr.GetString(), false);
    fadeInThenTakeTaps(*this);
}

void U5_OkiniBuyKakunin::initNotice(std::string const& text)
{
    finished(text, false);
    fadeInThenTakeTaps(*this);
}

// Also called from ok() while the dialog is already up, so it sets every part itself and leaves
// the fade-in to its callers.
void U5_OkiniBuyKakunin::finished(std::string const& text, bool closes_panel)
{
    show(bgObj, false);
    show(tuikaObj, false);
    show(fusokuObj, false);
    show(syuryoObj, true);
    setLabel(syuryoText, text);
    if (Object* part = syuryoObj.get()) {
        if (Object* button = part->find("Close"))
            button->setActive(closes_panel);
        if (Object* button = part->find("Ok"))
            button->setActive(!closes_panel);
    }
}

void U5_OkiniBuyKakunin::ok()
{
    if (!flg)
        return;
    GameController& gc = game();
    // The purchase decides again, whatever init() showed: NotEnough swaps in the shortage part and
    // stays open, Refused closes this dialog alone, and only Bought goes on below.
    switch (Util::buyOkiniSlots(*gc.save_data, gc.select_char_no, cnt)) {
    case Util::SlotPurchase::NotEnough:
        show(tuikaObj, false);
        show(fusokuObj, true);
        return;
    case Util::SlotPurchase::Refused: CloseOnlyThis(); return;
    case Util::SlotPurchase::Bought: break;
    }
    // The offers were chosen for the old slot count, so that dialog is closed before the notice
    // appears.
    if (Object* offers = gc.pop_up_layer->find(U5_OkiniBuy::kObjectName))
        if (auto* buy = offers->get<U5_OkiniBuy>())
            buy->close();
    if (U5_2_2* panel = U5_2_2::find())
        panel->reInit();
    finished(slotsAddedStr.GetString(), false);
    gc.SaveOnline(false);
    AnalyticsManager::LogEvent("U_5_6", "Room_BuyFavoriteSlots", point);
}

void U5_OkiniBuyKakunin::close()
{
    // The panel is closed only when closeDialog() accepts the request; a refused tap leaves it
    // alone.
    if (!closeDialog(*this))
        return;
    if (U5_2_2* panel = U5_2_2::find())
        panel->close();
}

void U5_OkiniBuyKakunin::CloseOnlyThis() { closeDialog(*this); }

}
