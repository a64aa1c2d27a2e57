#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm {

class NovelSaveManager;
class SaveData;

// A bookmark is two files: the novel player's save of the slot and the record's row naming its
// story (pair, kind, volume, chapter). The save is written and synced first, carrying that row
// as its note; the record follows at the end of the frame. A kill between them leaves a save
// whose row is missing or names the story the slot held before: at start the rows are taken
// from the saves that carry one, so the list never shows a bookmark other than the one on disk.
// Deleting goes the same way round: the save first, then the row; a row whose save is gone is
// cleared at start.
std::string bookmarkNote(std::array<int32_t, 5> const& row);
// Returns whether a row changed (the record is then saved).
bool takeBookmarkRowsFromSaves(SaveData& record, NovelSaveManager const& saves);
// Bookmark `no` (0 to 4) gone: its save, then its row, and the record saved. False, with
// nothing changed, when the save could not be removed.
bool deleteBookmark(SaveData& record, NovelSaveManager& saves, size_t no);

}
