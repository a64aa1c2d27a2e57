#pragma once

#include "content/Const.h"
#include "content/LocalizeString.h"
#include "core/BackKey.h"
#include "core/Scene.h"
#include "core/ScreenContracts.h"
#include "platform/engine/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace qm {

class BehaviourRegistry;
struct GameEnvironment;

// The title screen over the home screen: the title picture and message, the start, data-transfer
// and language buttons, and the transfer panel that fetches the record kept online by another
// device. At the first start the terms of use open over it and must be accepted first.
class U20 : public SceneOf<U20>, public TitleScreen, public BackAction {
public:
    static constexpr std::string_view kTypeName = "U20";

    explicit U20(GameEnvironment& environment) : environment_(&environment) {}

    bool flg = false;
    bool flg2 = false;
    ObjectPtr popup;
    ObjectPtr kiyaku;
    ObjectPtr gengo_popup;
    ObjectRef cautionObj;
    ObjectRef userIdWarningText;
    ObjectRef mailWarningText;
    ObjectRef pwdWarningText;
    LocalizeString idWarningStr{"引継ぎIDを入力してください。", "Please enter your Transfer ID"};
    LocalizeString mailWarningStr{
        "メールアドレスを正しい形式で入力してください", "Please enter your email address in the correct format"};
    LocalizeString pwdWarningStr{"パスワードを入力してください。", "Please enter password"};
    bool mistake = false;
    float time_out_limit = 7;

    void declare() override;

    void init() override;
    void StartScene() override;
    void goStart();
    void close();
    void gengo();

    // The transfer panel.
    void goHikitugi();
    void hikitugiClose();
    void hikitugiInfo();
    void cautionClose();
    void startHikitugi();
    void changeUserId() { clearWarning(userIdWarningText); }
    void changeMail() { clearWarning(mailWarningText); }
    void changePwd() { clearWarning(pwdWarningText); }
    // The back key: the caution panel closes, else the transfer panel; the title itself stays.
    void onBack() override;

private:
    void setU0Text(std::string_view path, std::string_view id);
    void fadeInPart(std::string_view path, std::function<void()> done = {});
    void openTerms();
    std::string typed(std::string_view input) const;
    void downloaded(OnlineDbResult result);
    static void clearWarning(ObjectRef const& warning);
    static void showWarning(ObjectRef const& warning, LocalizeString const& text);

    GameEnvironment* environment_;
};

// Registers the title screen and the terms of use under their names.
void registerTitleScreens(BehaviourRegistry& registry, GameEnvironment& environment);

}
