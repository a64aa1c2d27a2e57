/*
 * Runs the title screen: its staged fade-in, the language pop-up, the terms at the first start,
 * and the panel that loads a save from online with an id, a mail address and a password. Two flags
 * decide which buttons react: flg for the title itself and flg2 for the panel, and they are not on
 * together. StartScene ends by setting flg or opening the terms; startHikitugi checks the input
 * and starts the request, and downloaded handles its outcome. The title ends in close, called from
 * goStart, from the accepted terms or after a successful load.
 */
#include "home/U20.h"

#include "content/StrManager.h"
#include "core/GameController.h"
#include "core/HomeScene.h"
#include "core/LoadingScreen.h"
#include "core/OnlineRequestState.h"
#include "home/KiyakuPopUp.h"
#include "core/PopUp.h"
#include "home/U7_GengopopUp.h"
#include "home/U7_Hikitugi_popUp.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/base/Utf8.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

}

void U20::declare()
{
    field("popup", popup);
    field("kiyaku", kiyaku);
    field("gengo_popup", gengo_popup);
    field("cautionObj", cautionObj);
    field("userIdWarningText", userIdWarningText);
    field("mailWarningText", mailWarningText);
    field("pwdWarningText", pwdWarningText);
    field("time_out_limit", time_out_limit);
    handle("goStart", [this] { goStart(); });
    handle("gengo", [this] { gengo(); });
    handle("goHikitugi", [this] { goHikitugi(); });
    handle("hikitugiClose", [this] { hikitugiClose(); });
    handle("hikitugiInfo", [this] { hikitugiInfo(); });
    handle("cautionClose", [this] { cautionClose(); });
    handle("startHikitugi", [this] { startHikitugi(); });
    handle("changeUserId", [this] { changeUserId(); });
    handle("changeMail", [this] { changeMail(); });
    handle("changePwd", [this] { changePwd(); });
}

void U20::setU0Text(std::string_view path, std::string_view id)
{
    object().require<Label>(path).setText(StrManager::getU0Str(*game().str_list, id));
}

void U20::init()
{
    // A getGengo value of 1 selects English; other values show the Japanese title picture.
    bool const english = game().getGengo() == 1;
    object().require("Bg/Title/TitleJp").setActive(!english);
    object().require("Bg/Title/TitleEn").setActive(english);
    setU0Text("Bg/Text", "2");
    setU0Text("Bg/Start/Text", "1");
    setU0Text("Bg/Gengo/Text", "4");
    setU0Text("Bg/Hikitugi/Text", "3");
    setU0Text("Hikitugi/SceneTitle/Text", "3");
    setU0Text("Hikitugi/Text", "10");
    setU0Text("Hikitugi/Info/Text", "11");
    setU0Text("Hikitugi/Input/0/Text", "12");
    setU0Text("Hikitugi/Input/1/Text", "13");
    setU0Text("Hikitugi/Input/2/Text", "14");
    setU0Text("Hikitugi/Hikitugi/Text", "15");
}

void U20::fadeInPart(std::string_view path, std::function<void()> done)
{
    fadeInFromTransparent(object().require(path), std::move(done));
}

void U20::StartScene()
{
    object().setActive(true);
    SetOpacity(1);
    if (Object* caution = cautionObj.get())
        caution->setActive(false);
    // The parts appear in sequence: title, text, then the three buttons together. Input opens only
    // from the start button's callback, so taps during the fades are ignored.
    fadeInPart("Bg/Title", [this] {
        fadeInPart("Bg/Text", [this] {
            fadeInPart("Bg/Hikitugi");
            fadeInPart("Bg/Gengo");
            fadeInPart("Bg/Start", [this] {
                if (game().save_data->init_kbn == 0)
                    openTerms();
                else
                    flg = true;
            });
        });
    });
}

// flg stays off while the terms are open, which keeps the title's buttons quiet beneath them. If
// the template is missing, the title is unlocked instead, so that the player is not stuck.
void U20::openTerms()
{
    if (!kiyaku) {
        log::error("The terms of use cannot be shown: the title has no template for them");
        flg = true;
        return;
    }
    Object& terms = instantiate(*kiyaku, *game().pop_up_layer);
    terms.need<KiyakuPopUp>().open(*this);
}

void U20::goStart()
{
    if (!flg)
        return;
    // Locks the title during its fade-out, so a second tap cannot start another one.
    flg = false;
    close();
}

void U20::close()
{
    fadeOutAndDestroy(object());
}

void U20::gengo()
{
    if (flg)
        openLanguagePopUp(gengo_popup, *game().pop_up_layer);
}

void U20::clearWarning(ObjectRef const& warning)
{
    if (Object* label = warning.get())
        label->need<Label>().setText({});
}

void U20::showWarning(ObjectRef const& warning, LocalizeString const& text)
{
    if (Object* label = warning.get())
        label->need<Label>().setText(text.GetString());
}

void U20::goHikitugi()
{
    if (!flg)
        return;
    // Control passes from the title's buttons to the panel's before the fade-in starts.
    flg = false;
    flg2 = true;
    if (Object* caution = cautionObj.get())
        caution->setActive(false);
    fadeInPart("Hikitugi");
    for (ObjectRef const* warning : {&userIdWarningText, &mailWarningText, &pwdWarningText})
        clearWarning(*warning);
}

void U20::hikitugiClose()
{
    if (!flg2)
        return;
    flg2 = false;
    Object& panel = object().require("Hikitugi");
    // flg2 is already off and flg comes back only when the fade has ended, so neither set of
    // buttons reacts in between.
    fadeOutThen(panel, [this, &panel] {
        flg = true;
        panel.setActive(false);
    });
}

void U20::hikitugiInfo()
{
    if (Object* caution = cautionObj.get(); caution && flg2)
        caution->setActive(true);
}

void U20::cautionClose()
{
    if (Object* caution = cautionObj.get())
        caution->setActive(false);
}

// Closes the topmost layer first: the caution if it is showing, else the panel. On the bare title
// flg2 is off, so hikitugiClose does nothing.
void U20::onBack()
{
    if (Object* caution = cautionObj.get(); caution && caution->activeSelf())
        cautionClose();
    else
        hikitugiClose();
}

// Surrounding white space is trimmed, so a field holding nothing but spaces counts as empty in the
// checks.
std::string U20::typed(std::string_view input) const
{
    return std::string(utf8::trim(object().require<InputField>(input).text()));
}

void U20::startHikitugi()
{
    if (!flg2)
        return;
    std::string const id = typed("Hikitugi/Input/0/Field");
    std::string const mail = typed("Hikitugi/Input/1/Field");
    std::string const pass = typed("Hikitugi/Input/2/Field");
    // The three fields are checked before returning, so the player sees the warnings for them
    // together.
    mistake = false;
    if (id.empty()) {
        showWarning(userIdWarningText, idWarningStr);
        mistake = true;
    }
    // Only the presence of '@' is tested, which also catches an empty field.
    if (mail.find('@') == std::string::npos) {
        showWarning(mailWarningText, mailWarningStr);
        mistake = true;
    }
    if (pass.empty()) {
        showWarning(pwdWarningText, pwdWarningStr);
        mistake = true;
    }
    if (mistake)
        return;
    for (ObjectRef const* warning : {&userIdWarningText, &mailWarningText, &pwdWarningText})
        clearWarning(*warning);
    AnalyticsManager::LogEvent("U_0", "Initial_SaveDataDownload", "DownloadAction");
    // The panel takes no second request while this one runs: the overlay covers it.
    LoadingScreen::Instance().Show(true);
    game().LoadOnline(id, mail, pass);
    // The outcome is read from GameController::loadResult and handed to downloaded; time_out_limit
    // goes along as the limit for the wait.
    engine()->routines().start(object().weak_from_this(), "U20.download",
        waitForOnlineResult(GameController::loadResult, engine()->time(), time_out_limit,
            [this](OnlineDbResult result) { downloaded(result); }));
}

void U20::downloaded(OnlineDbResult result)
{
    GameController& controller = game();
    // LoadDatabase runs only after a completed request. If either step fails, the player gets
    // message 11 instead of 10, and flg2 stays on so that the panel can be used for another try.
    bool const applied = result == OnlineDbResult::Completed && controller.LoadDatabase();
    showHikitugiResult(popup, *controller.pop_up_layer, applied ? 10 : 11);
    if (applied) {
        // The home screen is set up again from the loaded data before the title fades away above
        // it.
        if (auto* home = dynamic_cast<HomeScene*>(&controller.GetScene(SCENE_ID::U1)))
            home->firstStart();
        flg2 = false;
        close();
    }
    // Reached on success and on failure, so the overlay raised by startHikitugi does not stay up.
    LoadingScreen::Instance().Hide();
}

void registerTitleScreens(BehaviourRegistry& registry, GameEnvironment& environment)
{
    registry.add(std::string(U20::kTypeName), [&environment] { return std::make_unique<U20>(environment); });
    registry.add(std::string(KiyakuPopUp::kTypeName),
        [&environment] { return std::make_unique<KiyakuPopUp>(environment); });
}

}
