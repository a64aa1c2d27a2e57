/*
 * Runs the save question, the notice that follows it, and the controller's toast. All three go
 * through show(), which sets the text, fades in and may start a timer. ok() saves, opens a second
 * copy from popup3 as the notice and fades itself out; the notice then closes the list through
 * close2(). A toast ends in close(), which runs its postAction first.
 */
#include "story/U9_SioriPopUp2.h"

#include "core/GameController.h"
#include "core/PopUp.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelSaveManager.h"
#include "story/NovelSaveLoadView.h"
#include "story/SaveLoadWindow.h"
#include "story/U9.h"
#include "story/U9_SaveLoadItemOne2.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

U9& favourites() { return game().GetScene(SCENE_ID::U9).object().need<U9>(); }

}

void U9_SioriPopUp2::declare()
{
    field("popup3", popup3);
    handle("ok", [this] { ok(); });
    handle("ng", [this] { ng(); });
    handle("close", [this] { close(); });
    handle("close2", [this] { close2(); });
}

void U9_SioriPopUp2::show(std::string const& text, std::function<void()> after)
{
    object().require<Label>("Bg/Text").setText(text);
    fadeInThenTakeTaps(*this);
    if (!after)
        return;
    // The delay counts from the start of the fade-in. The reference and flg are checked when it
    // ends, so a popup that is gone or already closed by its button does not run the action again.
    engine()->tweens().delayedCall(object().weak_from_this(), kShowSeconds,
        [ref = ComponentRef<U9_SioriPopUp2>(*this), after = std::move(after)] {
            if (U9_SioriPopUp2* popup = ref.get(); popup && popup->flg)
                after();
        });
}

void U9_SioriPopUp2::init(size_t index)
{
    okini_flg = false;
    item = index;
    show(bookmarkSavChkStr.GetString(), nullptr);
}

void U9_SioriPopUp2::init2(int slot)
{
    okini_flg = true;
    no = slot;
    show(favoriteSavChkStr.GetString(), nullptr);
}

void U9_SioriPopUp2::ok()
{
    if (!flg)
        return;
    // Cleared before anything is saved, so a second tap during the fade-out cannot save twice.
    flg = false;
    GameController& g = game();
    Object* parent = nullptr;
    if (okini_flg) {
        U9& screen = favourites();
        if (Object* slot = screen.slot(no))
            slot->need<U9_SaveLoadItemOne2>().saveAction();
        parent = &screen.object();
    } else {
        // The record counts bookmarks from 0 while the view counts save-list items, so item
        // kFirstBookmarkSlot + 2 is bookmark 2 in the record and keeps its full index in the
        // view's advSave below.
        g.save_data->advSave(static_cast<int>(item - NovelSaveManager::kFirstBookmarkSlot), g.select_char_no,
            g.select_story_kbn, g.select_story_no, g.select_sinario_no);
        saveLoadView(g).advSave(item);
        g.save_data->saveAll();
        parent = g.save_window.get();
    }
    // The notice hangs under the list or save window and not under this question, which is about
    // to be destroyed.
    if (auto* notice = openPopUp<U9_SioriPopUp2>(popup3, *parent, "save notice"))
        notice->init2(okini_flg);
    fadeOutAndDestroy(object());
}

// Only the argument's type tells this from the favourite question: a bool shows the notice, an int
// asks about a slot.
void U9_SioriPopUp2::init2(bool okini)
{
    okini_flg = okini;
    show((okini ? favoriteSavedStr : bookmarkSavdStr).GetString(), [this] { close2(); });
}

void U9_SioriPopUp2::ShowToast(LocalizeString const& message, std::function<void()> action)
{
    postAction = std::move(action);
    show(message.GetString(), [this] { close(); });
}

void U9_SioriPopUp2::close()
{
    if (!flg)
        return;
    // The action is taken out of postAction before it runs, so an action that calls close() again
    // does not start itself a second time.
    if (postAction)
        std::exchange(postAction, nullptr)();
    closeDialog(*this);
}

void U9_SioriPopUp2::close2()
{
    // Copied to a local because the callback may run when this popup no longer exists.
    bool const okini = okini_flg;
    closeDialog(*this, [okini] {
        GameController& g = game();
        if (okini) {
            favourites().close();
            return;
        }
        NovelSaveLoadView& view = saveLoadView(g);
        view.back();
        closeSaveLoadWindow(g);
    });
}

}
