/*
 * Runs the transfer form: typed input is trimmed and checked, then handed to the controller for
 * upload, while a routine waits for the outcome behind the loading overlay. Registering and saving
 * again share that wait and differ only in the pop-up shown on success. The status block is drawn
 * from the save record, so it has to be redrawn whenever a registration is kept. Most buttons are
 * ignored until the fade-in has ended and again once closing begins.
 */
#include "home/U7_Hikitugi_Setting.h"

#include "content/LocalizeString.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "core/OnlineRequestState.h"
#include "core/PopUp.h"
#include "home/U7_Hikitugi_popUp.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Utf8.h"
#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/SystemServices.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

LocalizeString const kRegistered{
    "メールアドレス・パスワードは登録済みです。再度変更したい場合は下記フォームよりご登録ください。",
    "Your email address and password are registered. If you would like to change, please register from the form below."};
LocalizeString const kUnregistered{"現在、未登録です。", "You are not registered"};
LocalizeString const kMailError{
    "メールアドレスを正しい形式で入力してください", "Please enter your email address in the correct format"};
LocalizeString const kConfirmError{
    "パスワードと確認用を合致させてください", "Please match the password with the confirmation"};
LocalizeString const kLengthError{"パスワードは4～8文字で入力してください", "Password must be 4-8 characters long"};

constexpr std::string_view kFields[] = {"Mail", "Pass", "Confirm"};

}

// The three checks are independent, so one attempt can report several errors. Two empty passwords
// match each other and fail on length alone.
RegistrationCheck checkRegistration(std::string_view mail, std::string_view pass, std::string_view confirm)
{
    RegistrationCheck check;
    check.mail_error = mail.find('@') == std::string_view::npos;
    check.confirm_error = pass != confirm;
    // Counts code points, not bytes: two kana take 6 bytes in UTF-8 but count as 2 and are
    // refused.
    check.length_error = utf8::codePointCount(pass) < 4;
    return check;
}

void U7_Hikitugi_Setting::declare()
{
    field("popup", popup);
    field("time_out_limit", time_out_limit);
    handle("add", [this] { add(); });
    handle("save", [this] { save(); });
    handle("idCopy", [this] { idCopy(); });
    handle("info", [this] { info(); });
    handle("infoClose", [this] { infoClose(); });
    handle("close", [this] { close(); });
    handle("changeMail", [this] { changeMail(); });
    handle("changePass", [this] { changePass(); });
    handle("changeConfirm", [this] { changeConfirm(); });
}

void U7_Hikitugi_Setting::init()
{
    Object& self = object();
    flg = false;
    fadeInFromTransparent(self, [this] { flg = true; });
    self.require<ScrollView>("Bg/Form").setVerticalNormalizedPosition(1);
    self.require("Caution").setActive(false);
    showStatus();
    for (std::string_view name : kFields)
        clearError(name);
}

void U7_Hikitugi_Setting::showStatus()
{
    // Registered means that both values are present; a mail address alone still shows the
    // unregistered text and hides the mail row.
    SaveData const& record = *game().save_data;
    bool const registered = !record.mail.empty() && !record.pass.empty();
    Object& form = object().require("Bg/Form/Content");
    form.require<Label>("Status").setText((registered ? kRegistered : kUnregistered).GetString());
    form.require<Label>("Id/Value").setText(record.user_id);
    form.require<Label>("RegisteredMail/Value").setText(record.mail);
    form.require("RegisteredMail").setActive(registered);
    // Looked up with find rather than require, so a layout without this button is accepted.
    if (Object* save = form.find("Save"))
        save->need<Button>().interactable = registered;
}

std::string U7_Hikitugi_Setting::typed(std::string_view name) const
{
    // Builds the path from the field name, e.g. "Mail" reads Bg/Form/Content/Mail/Input. The names
    // in kFields must therefore match the layout.
    return std::string(utf8::trim(
        object().require<InputField>("Bg/Form/Content/" + std::string(name) + "/Input").text()));
}

void U7_Hikitugi_Setting::clearError(std::string_view name) { showError(name, {}); }

void U7_Hikitugi_Setting::showError(std::string_view name, std::string const& text)
{
    object().require<Label>("Bg/Form/Content/" + std::string(name) + "/Error").setText(text);
}

void U7_Hikitugi_Setting::showResult(int kind)
{
    // The pop-up goes under this screen's parent, as a sibling, so it is not part of the object
    // that close() fades out and destroys.
    showHikitugiResult(popup, *object().parent(), kind);
}

void U7_Hikitugi_Setting::add()
{
    if (!flg)
        return;
    std::string const mail = typed("Mail");
    std::string const pass = typed("Pass");
    std::string const confirm = typed("Confirm");
    RegistrationCheck const check = checkRegistration(mail, pass, confirm);
    if (check.mail_error)
        showError("Mail", kMailError.GetString());
    if (check.confirm_error)
        showError("Confirm", kConfirmError.GetString());
    if (check.length_error)
        showError("Pass", kLengthError.GetString());
    if (!check.ok())
        return;
    // Reached only when every check has passed, so messages left from an earlier attempt go before
    // the upload starts.
    for (std::string_view name : kFields)
        clearError(name);
    RegisterAndSave(mail, pass);
}

// The record keeps its mail and password until the server has the record under the new ones.
void U7_Hikitugi_Setting::RegisterAndSave(std::string mail, std::string pass)
{
    // The overlay goes up before the request and is taken down by the callback in wait(); a new
    // upload path needs both halves.
    LoadingScreen::Instance().Show(true);
    game().RegisterOnline(std::move(mail), std::move(pass));
    wait(1);
}

void U7_Hikitugi_Setting::save()
{
    if (!flg)
        return;
    LoadingScreen::Instance().Show(true);
    game().SaveOnline(true);
    wait(2);
}

// Call this right after starting an upload: it watches the controller's saveResult, which that
// upload reports through. Any outcome but Completed shows pop-up 5 and leaves the registration and
// the typed passwords alone.
void U7_Hikitugi_Setting::wait(int success)
{
    auto done = [this, success](OnlineDbResult result) {
        if (result == OnlineDbResult::Completed) {
            log::info("Success!");
            // Must come before showStatus, which reads the mail and password from the record; the
            // other way round the form would still show the old state.
            game().keepRegistration();
            showResult(success);
            showStatus();
            // Only the password fields are emptied; the typed mail address stays.
            for (std::string_view name : {"Pass", "Confirm"})
                object().require<InputField>("Bg/Form/Content/" + std::string(name) + "/Input").setText({});
        } else {
            showResult(5);
        }
        // Outside both branches, so that a failed upload also gives the screen back to the player.
        LoadingScreen::Instance().Hide();
    };
    // The weak pointer does not keep the screen alive, and done holds a bare this, so done may run
    // only while this object exists.
    engine()->routines().start(object().weak_from_this(), "U7_Hikitugi_Setting.upload",
        waitForOnlineResult(GameController::saveResult, engine()->time(), time_out_limit, std::move(done)));
}

void U7_Hikitugi_Setting::idCopy()
{
    if (!flg)
        return;
    std::string const id(utf8::trim(object().require<Label>("Bg/Form/Content/Id/Value").text()));
    // The service pointer is tested first because it may be null; a failed copy is only logged.
    if (!environment_->system || !environment_->system->setClipboard(id))
        log::warning("The transfer id could not be copied");
    showResult(0);
    AnalyticsManager::LogEvent("U_7_6", "Setting_SaveDataUpload", "IDCopyAction");
}

void U7_Hikitugi_Setting::info()
{
    if (flg)
        object().require("Caution").setActive(true);
}

// Not gated by flg, unlike opening the panel: hiding it is harmless at any time.
void U7_Hikitugi_Setting::infoClose() { object().require("Caution").setActive(false); }

void U7_Hikitugi_Setting::onBack()
{
    // With the panel open, the first back press hides it and the next one closes the screen.
    if (object().require("Caution").activeSelf())
        infoClose();
    else
        close();
}

void U7_Hikitugi_Setting::close()
{
    if (!flg)
        return;
    flg = false;
    fadeOutAndDestroy(object());
}

}
