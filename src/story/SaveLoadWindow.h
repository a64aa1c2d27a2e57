#pragma once

namespace qm {

class GameController;
class NovelSaveLoadView;

// The controller's operations on the bookmark list in the novel layer and the favourites
// screen U9. `kbn` 1 is the bookmark list, 0 the favourites.

// The bookmark list of the save window; throws LookupError when the scene has none.
NovelSaveLoadView& saveLoadView(GameController& game);

// Saving (from inside a story): kbn 1 the bookmark list with its top bar over the story, 0 the
// favourites for saving.
void showSaveWindow(GameController& game, int kbn);
// Reading: kbn 1 the bookmark list with its top bar, 0 the favourites for reading.
void showLoadWindow(GameController& game, int kbn);
// The top bar hidden; closeSaveLoadWindow2 closes the list as well.
void closeSaveLoadWindow(GameController& game);
void closeSaveLoadWindow2(GameController& game);
// A list opened from the menu was left by its back: the screen it was opened over comes back,
// or, while a story is read, becomes the one the story returns to.
void leaveSaveList(GameController& game);

}
