/*
 * Offers favourites or bookmarks and opens the matching save or load window. init() keeps the
 * kind, and both choices branch on it: "U2" opens the window for saving and "U9" for loading,
 * after enterList() has recorded the screen to return to. The second argument of the window calls
 * picks the list, 0 for favourites and 1 for bookmarks.
 */
#include "story/U9_SioriPopUp.h"

#include "core/GameController.h"
#include "core/PopUp.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Label.h"
#include "story/SaveLoadWindow.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

}

void U9_SioriPopUp::declare()
{
    handle("goSiori", [this] { goSiori(); });
    handle("goOkiniiri", [this] { goOkiniiri(); });
    handle("close", [this] { close(); });
}

// Any other kind leaves the template's labels alone, and a choice then opens no window and just
// removes the dialog. The second argument is not used.
void U9_SioriPopUp::init(std::string const& kind, bool)
{
    str = kind;
    fadeInThenTakeTaps(*this);
    auto label = [this](char const* path, LocalizeString const& text) {
        object().require<Label>(path).setText(text.GetString());
    };
    if (str == "U2") {
        label("Bg/Okiniiri/Text", favoriteSaveStr);
        label("Bg/Siori/Text", bookmarkSaveStr);
    } else if (str == "U9") {
        label("Bg/Okiniiri/Text", favoriteStoryStr);
        label("Bg/Siori/Text", bookmarkStr);
    }
}

void U9_SioriPopUp::enterList()
{
    GameController& g = game();
    g.sinario_flg = false;
    // When U9 is already the current screen the parent is kept, otherwise back would lead from the
    // list to itself. Coming from U1, the parent becomes U1; a second call leaves it there and
    // sets only `list_opened_over` to U9.
    if (g.next_scene_id != SCENE_ID::U9)
        g.save_parent_id = g.next_scene_id;
    g.list_opened_over = g.next_scene_id;
    g.next_scene_id = SCENE_ID::U9;
}

void U9_SioriPopUp::goSiori()
{
    if (!flg)
        return;
    GameController& g = game();
    if (str == "U2") {
        // True marks a list opened from inside a story; enterList() sets it to false for the menu.
        g.sinario_flg = true;
        showSaveWindow(g, 1);
    } else if (str == "U9") {
        enterList();
        showLoadWindow(g, 1);
    }
    // Cleared before the removal, so a further tap on either button is ignored.
    flg = false;
    destroy(object());
}

void U9_SioriPopUp::goOkiniiri()
{
    if (!flg)
        return;
    GameController& g = game();
    if (str == "U2") {
        g.sinario_flg = true;
        showSaveWindow(g, 0);
    } else if (str == "U9") {
        enterList();
        showLoadWindow(g, 0);
        AnalyticsManager::LogEvent("U_9_1", "FavoriteStory", "Open");
    }
    flg = false;
    destroy(object());
}

void U9_SioriPopUp::close() { closeDialog(*this); }

}
