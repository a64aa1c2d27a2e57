#pragma once

#include "core/BackKey.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

struct GameEnvironment;

// What the registration form of the data-transfer screen reports about a mail address, a
// password and its confirmation (each already trimmed).
struct RegistrationCheck {
    bool mail_error = false;     // no at sign
    bool confirm_error = false;  // password and confirmation differ
    bool length_error = false;   // fewer than 4 characters
    bool ok() const { return !mail_error && !confirm_error && !length_error; }
};
RegistrationCheck checkRegistration(std::string_view mail, std::string_view pass, std::string_view confirm);

// The data-transfer screen of the settings: the player's transfer id with its copy button, the
// registration status, and the form that registers a mail address and a password and keeps the
// record online under the id.
class U7_Hikitugi_Setting : public BehaviourOf<U7_Hikitugi_Setting>, public BackAction {
public:
    static constexpr std::string_view kTypeName = "U7_Hikitugi_Setting";

    explicit U7_Hikitugi_Setting(GameEnvironment& environment) : environment_(&environment) {}

    bool flg = false;
    ObjectPtr popup;
    float time_out_limit = 7;

    void declare() override;

    // Shows the screen: fades in, the form at the top, the status and the id.
    void init();
    void add();
    // Uploads the record under the typed mail and password; the record takes them only once the
    // server has confirmed.
    void RegisterAndSave(std::string mail, std::string pass);
    // Uploads the record of a registered player again (the save button).
    void save();
    void idCopy();
    void info();
    void infoClose();
    void close();
    void changeMail() { clearError("Mail"); }
    void changePass() { clearError("Pass"); }
    void changeConfirm() { clearError("Confirm"); }
    // The back key: the caution panel closes, else the screen.
    void onBack() override;

private:
    std::string typed(std::string_view name) const;
    void clearError(std::string_view name);
    void showError(std::string_view name, std::string const& text);
    void showStatus();
    void showResult(int kind);
    // Waits behind the loading overlay for the upload just started: `success` is the pop-up shown
    // once it is online, and a registration is kept (the id stored: automatic uploads on).
    void wait(int success);

    GameEnvironment* environment_;
};

}
