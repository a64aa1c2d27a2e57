#pragma once

#include "platform/engine/Object.h"

#include <cstddef>

namespace qm {

class GameController;

// Items of the save list, in the novel player's slot order: 0 the main autosave, 1 the side
// autosave, 2 to 6 the bookmarks (item − 2 is the row of the record's save table).
inline constexpr size_t kMainAutoItem = 0;
inline constexpr size_t kSubAutoItem = 1;

// The selection (pair, volume or side-story number, chapter, kind) the main or side autosave
// record names.
void selectMainAutoSave(GameController& game);
void selectSubAutoSave(GameController& game);

// Whether the save in `item` holds a position; false without a novel player.
bool itemHasData(GameController& game, size_t item);

// A save naming a story no book has (a damaged or foreign file) is not read: the player is told
// so, and nothing changes. True when `item` was refused that way.
bool refuseUnknownStory(GameController& game, size_t item);

// The saved game in `item` resumed with the selection as it stands: the player opens it and the
// story launch reads it on.
void advLoad(GameController& game, size_t item);

// The autosave of the kind the selection names (item 1 for side stories, else item 0): the
// question (a copy of `loadpopup`) whether to read on from it; nothing when it holds no position.
void checkAutoSave(GameController& game, size_t item, ObjectPtr const& loadpopup);

}
