/*
 * Shows the terms of use over the title and records their acceptance. open() remembers the title,
 * fills the texts and fades in; the handlers bound in declare() then lead to a document, a
 * language change, closing or the start of the game. They share flg, which is true only between
 * the end of the fade in and the start of a fade out, so taps during a fade do nothing.
 */
#include "home/KiyakuPopUp.h"

#include "content/StrManager.h"
#include "core/GameController.h"
#include "core/PopUp.h"
#include "content/LocalizeString.h"
#include "content/UpdateText.h"
#include "home/U20.h"
#include "home/U7_GengopopUp.h"
#include "home/U7_View.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/services/PreferenceStore.h"

namespace qm {

void KiyakuPopUp::declare()
{
    field("view_popup", view_popup);
    handle("Kiyaku", [this] { Kiyaku(); });
    handle("Policy", [this] { Policy(); });
    handle("startGame", [this] { startGame(); });
    handle("changeGengo", [this] { changeGengo(); });
    handle("close", [this] { close(); });
}

void KiyakuPopUp::open(U20& title)
{
    title_ = title;
    fillTexts();
    flg = false;
    fadeInFromTransparent(object(), [this] { flg = true; });
}

void KiyakuPopUp::fillTexts()
{
    Object& self = object();
    Str const& str = *GameController::Instance->str_list;
    struct Text {
        char const* path;
        char const* id;
    };
    for (Text const text : {Text{"Bg/Name", "5"}, Text{"Bg/Text", "8"}, Text{"Bg/Kiyaku/Text", "6"},
             Text{"Bg/Policy/Text", "7"}, Text{"Bg/Toggle/Label", "9"}, Text{"Bg/StartGame/Text", "16"}})
        self.require<Label>(text.path).setText(StrManager::getU0Str(str, text.id));
    // The switch is named in the language it leads to.
    self.require<Label>("Bg/Gengo/Text").setText(LocalizeString("English", "日本語").GetString());
}

void KiyakuPopUp::changeGengo()
{
    if (!flg)
        return;
    // The language has to change first, because fillTexts() reads the strings again for this
    // pop-up; the broadcast then reaches the other texts under the root.
    switchGengo(*environment_);
    fillTexts();
    broadcastUpdateText(engine()->root());
}

bool KiyakuPopUp::agreed() const { return object().require<Toggle>("Bg/Toggle").isOn(); }

void KiyakuPopUp::update(float)
{
    bool const on = agreed();
    object().require("Bg/StartGame/Ng").setActive(!on);
    object().require("Bg/Toggle/Check").setActive(on);
}

void KiyakuPopUp::openDocument(int no)
{
    if (flg)
        openDocumentViewer(view_popup, *GameController::Instance->pop_up_layer, no);
}

void KiyakuPopUp::startGame()
{
    if (!flg || !agreed())
        return;
    flg = false;
    GameController::Instance->save_data->init_kbn = 1;
    // SaveData::saveAll leaves init_kbn out, so the key is written here directly and flushed
    // before the title closes.
    environment_->preferences.set("init_kbn", "1");
    environment_->preferences.flush();
    fadeOutAndDestroy(object());
    // The title may be gone by now; the reference then yields null and only the pop-up fades.
    if (U20* title = title_.get())
        title->close();
}

void KiyakuPopUp::close()
{
    if (!flg)
        return;
    flg = false;
    fadeOutAndDestroy(object());
}

}
