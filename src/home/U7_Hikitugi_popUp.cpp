/*
 * Shows one localised message chosen by number, with a close button. showHikitugiResult copies the
 * template and calls init, which sets the texts before the fade-in starts. The button works only
 * after that fade has ended, and closing destroys the copy, so each result gets a new pop-up.
 */
#include "home/U7_Hikitugi_popUp.h"

#include "content/LocalizeString.h"
#include "content/StrManager.h"
#include "core/GameController.h"
#include "core/PopUp.h"
#include "platform/engine/Label.h"

#include <array>
#include <utility>

namespace qm {

// The table is static and built on the first call, so the returned pointer stays valid after the
// function returns and must not be freed. The numbers have a gap: 5 and 10 find a message, 6 to 9
// give null.
LocalizeString const* hikitugiMessage(int kind)
{
    static std::array<std::pair<int, LocalizeString>, 8> const messages{{
        {0, {"コピーしました！", "ID Copied!"}},
        {1, {"メールアドレス・パスワードを設定しました", "Your email address password has been set."}},
        {2, {"セーブしました", "Saved successfully"}},
        {3, {"メールアドレスを正しい形式で入力してください", "Please enter your email address in the correct format"}},
        {4, {"パスワードと確認用を合致させてください", "Please match the password with the confirmation"}},
        {5, {"セーブに失敗しました", "Failed to save"}},
        {10, {"データの引継ぎが完了しました。", "The data is transfered."}},
        {11, {"引継ぎデータが見つかりませんでした。;入力内容をご確認の上、再度入力してください。",
                 "The transfer data is not found. ;Please check contents and enter again."}},
    }};
    for (auto const& [number, text] : messages)
        if (number == kind)
            return &text;
    return nullptr;
}

void U7_Hikitugi_popUp::declare() { handle("close", [this] { close(); }); }

void U7_Hikitugi_popUp::init(int kind)
{
    Object& self = object();
    // An unknown number is not an error: the pop-up still opens and can be closed.
    if (LocalizeString const* message = hikitugiMessage(kind))
        self.require<Label>("Bg/Text").setText(message->GetString());
    self.require<Label>("Bg/Close/Text").setText(StrManager::getUiStr(*GameController::Instance->str_list, "1"));
    flg = false;
    fadeInFromTransparent(self, [this] { flg = true; });
}

void U7_Hikitugi_popUp::close()
{
    if (!flg)
        return;
    // Cleared before the fade so that a second press cannot destroy the object twice.
    flg = false;
    fadeOutAndDestroy(object());
}

U7_Hikitugi_popUp* showHikitugiResult(ObjectPtr const& popup, Object& parent, int kind)
{
    U7_Hikitugi_popUp* result = openPopUp<U7_Hikitugi_popUp>(popup, parent, "data-transfer result pop-up");
    if (result)
        result->init(kind);
    return result;
}

}
