#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>

#include "platform/novel/NovelSave.h"
#include "platform/services/AtomicFile.h"

namespace qm {

// The player's saves: the current snapshot (taken at every text line, kept in memory), the
// main-story and side-story autosaves and the bookmark slots, in the order save lists show
// them: slot 0 the main autosave, 1 the side autosave, 2 to 6 the bookmarks; and the quick save.
//
// Each slot is a file in `folder` ("save_<slot>.json", thumbnail "save_<slot>.png"), replaced
// atomically. A file that is damaged or from a newer version shows as an empty slot after one
// log line; it is left as it is until that slot is saved again, and then moved aside
// ("save_<slot>.json.damaged-N") first. One that cannot be opened is never replaced. A damaged
// thumbnail is treated alike: the save shows without it, and the picture is kept aside
// ("save_<slot>.png.damaged-N") when the slot is saved again.
class NovelSaveManager {
public:
    static constexpr size_t kAutoMainSlot = 0;
    static constexpr size_t kAutoSubSlot = 1;
    static constexpr size_t kFirstBookmarkSlot = 2;
    static constexpr size_t kBookmarkCount = 5;
    static constexpr size_t kSlotCount = kFirstBookmarkSlot + kBookmarkCount;
    // The quick save, beside the listed slots.
    static constexpr size_t kQuickSlot = kSlotCount;

    // Without a folder nothing is stored (a run with no data folder).
    explicit NovelSaveManager(std::optional<std::filesystem::path> folder);

    // Reads every slot from its file again.
    void loadAll();

    NovelSaveData const& snapshot() const { return snapshot_; }
    void setSnapshot(NovelSaveData snapshot) { snapshot_ = std::move(snapshot); }

    // Slot index out of range is a programming error (throws std::out_of_range).
    NovelSaveData const& slot(size_t index) const { return slots_.at(index); }
    bool autoSaveMainEnabled() const { return true; }
    bool autoSaveSubEnabled() const { return true; }

    // Copies the snapshot into the autosave when it holds data; returns whether it did and the
    // file was written.
    bool saveAutoMain() { return copySnapshotTo(kAutoMainSlot); }
    bool saveAutoSub() { return copySnapshotTo(kAutoSubSlot); }

    // Writes `save` into the slot (memory first, then its file). False, with one log line, when
    // the file could not be written; the slot keeps the new save in memory either way.
    bool write(size_t index, NovelSaveData save);

    // The slot emptied: its file first, then its picture. False, with one log line and the slot
    // as it was, when the file is there still (it could not be opened, or not removed).
    bool erase(size_t index);
    // Whether the slot has no file at all (a damaged or unopenable one is still a file).
    bool hasNoFile(size_t index) const;

    // Every save gone: the snapshot, every slot and their files.
    void deleteAll();

    static NovelSaveType typeOf(size_t index);

    std::optional<std::filesystem::path> const& folder() const { return folder_; }

private:
    bool copySnapshotTo(size_t index);
    NovelSaveData readSlot(size_t index);
    TexturePtr readThumbnail(size_t index);
    // A slot's picture gone with its save: a damaged one is kept aside instead.
    void removeThumbnail(size_t index);
    std::filesystem::path file(size_t index, char const* extension) const;

    std::optional<std::filesystem::path> folder_;
    NovelSaveData snapshot_;
    std::array<NovelSaveData, kSlotCount + 1> slots_;
    std::array<FoundFile, kSlotCount + 1> found_{};
    std::array<FoundFile, kSlotCount + 1> thumbnail_found_{};
};

}
