/*
 * Keeps all save slots in memory, filled from the folder on construction, and carries each change
 * through to a JSON file and a PNG beside it. For both files of a slot it remembers what was found
 * on reading, and writing and erasing consult that, so a file that could not be opened is left in
 * place and a damaged one can be set aside. A slot that cannot be read shows as empty and does not
 * stop the others from loading. Without a folder the slots work in memory only.
 */
#include "platform/novel/NovelSaveManager.h"

#include <span>
#include <string_view>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/AtomicFile.h"

namespace qm {

NovelSaveManager::NovelSaveManager(std::optional<std::filesystem::path> folder) : folder_(std::move(folder))
{
    loadAll();
}

// Dereferences folder_, so it may only be called once a folder is known to be set. Slot 3 gives
// "save_3.json" and "save_3.png".
std::filesystem::path NovelSaveManager::file(size_t index, char const* extension) const
{
    return *folder_ / ("save_" + std::to_string(index) + extension);
}

// The first test wins, so kQuickSlot yields Quick only while it is not below kFirstBookmarkSlot.
NovelSaveType NovelSaveManager::typeOf(size_t index)
{
    if (index < kFirstBookmarkSlot)
        return NovelSaveType::Auto;
    return index == kQuickSlot ? NovelSaveType::Quick : NovelSaveType::Normal;
}

NovelSaveData NovelSaveManager::readSlot(size_t index)
{
    NovelSaveData empty;
    empty.type = typeOf(index);
    // Both states are reset first, so the early returns below leave nothing from an earlier read
    // of the slot.
    found_[index] = FoundFile::Usable;
    thumbnail_found_[index] = FoundFile::Usable;
    if (!folder_)
        return empty;
    auto const path = file(index, ".json");
    FileRead read = readWholeFile(path, kStoreFileLimit, FileLinks::Refuse);
    if (read.status == FileRead::Status::Missing)
        return empty;
    // Holds the read error at first; decoding replaces it when the bytes were read but are not a
    // valid save.
    std::string why = read.error;
    std::string thumbnail;
    auto save = read.status == FileRead::Status::Ok ? decodeNovelSave(read.bytes, &why, &thumbnail) : std::nullopt;
    found_[index] = foundFile(read, !save);
    if (found_[index] == FoundFile::Unopenable) {
        log::error("Novel save " + path.string() + " cannot be opened (" + why + "); it shows as empty and is not replaced");
        return empty;
    }
    if (!save) {
        log::error("Novel save " + path.string() + " shows as empty (" + why + "); it is kept aside when the slot is saved");
        return empty;
    }
    // The slot decides the type, so a file copied from another slot takes the type of the place it
    // lies in.
    save->type = typeOf(index);
    // Only the slot's own picture beside it is read, whatever the file names.
    if (thumbnail == file(index, ".png").filename().string())
        save->thumbnail = readThumbnail(index);
    return std::move(*save);
}

// A picture that is missing or bad yields null and a log line, but never costs the save itself. A
// missing one counts as Usable, since there is nothing to protect from the next write.
TexturePtr NovelSaveManager::readThumbnail(size_t index)
{
    auto const path = file(index, ".png");
    FileRead read = readWholeFile(path, kStoreFileLimit, FileLinks::Refuse);
    std::string why = read.error;
    TexturePtr picture;
    if (read.status == FileRead::Status::Ok)
        picture = decodeImage(std::span(reinterpret_cast<uint8_t const*>(read.bytes.data()), read.bytes.size()), &why);
    thumbnail_found_[index] = read.status == FileRead::Status::Missing ? FoundFile::Usable : foundFile(read, !picture);
    if (read.status == FileRead::Status::Missing)
        log::warning("Novel save thumbnail " + path.string() + " is missing; the save shows without it");
    else if (thumbnail_found_[index] == FoundFile::Unusable)
        log::error("Novel save thumbnail " + path.string() + " is damaged (" + why
            + "); the save shows without it and the file is kept aside when the slot is saved");
    else if (!picture)
        log::error("Novel save thumbnail " + path.string() + " cannot be opened (" + why + "); the save shows without it");
    return picture;
}

void NovelSaveManager::loadAll()
{
    for (size_t i = 0; i < slots_.size(); ++i)
        slots_[i] = readSlot(i);
}

bool NovelSaveManager::copySnapshotTo(size_t index)
{
    if (!snapshot_.has_data)
        return false;
    NovelSaveData save = snapshot_;
    save.type = NovelSaveType::Auto;
    // Dropped from the copy only; snapshot_ keeps its own. Having no picture also makes write()
    // remove the one the slot had before.
    save.thumbnail.reset();
    return write(index, std::move(save));
}

// The slot in memory changes first, so a false return concerns the file alone: the new save is
// shown all the same. An index out of range throws from at().
bool NovelSaveManager::write(size_t index, NovelSaveData save)
{
    NovelSaveData& slot = slots_.at(index);
    save.type = typeOf(index);
    save.has_data = true;
    // `save` is moved from here on, so the rest reads `slot`.
    slot = std::move(save);
    if (!folder_)
        return true;
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    std::string error;
    std::string thumbnail_name;
    // Nor its picture is replaced while a save that could not be opened is there.
    bool const keep_picture = found_.at(index) == FoundFile::Unopenable;
    // The picture goes before the JSON, which names it only if it was written. If that fails, the
    // save goes out without a picture and the old one, which belongs to an earlier save, is
    // removed below.
    if (slot.thumbnail && !keep_picture) {
        auto png = encodePng(*slot.thumbnail, &error);
        if (png && writeStoreFile(file(index, ".png"), std::string_view(reinterpret_cast<char const*>(png->data()), png->size()),
                       thumbnail_found_.at(index), error))
            thumbnail_name = file(index, ".png").filename().string();
        else
            log::error("Novel save thumbnail " + file(index, ".png").string() + " not written: " + error);
    }
    if (!writeStoreFile(file(index, ".json"), encodeNovelSave(slot, thumbnail_name), found_.at(index), error)) {
        log::error("Novel save " + file(index, ".json").string() + " not written: " + error);
        return false;
    }
    // Only after the JSON is in place, so a failed write does not strip the old save of its
    // picture.
    if (thumbnail_name.empty() && !keep_picture)
        removeThumbnail(index);
    return true;
}

void NovelSaveManager::removeThumbnail(size_t index)
{
    auto const path = file(index, ".png");
    std::error_code ec;
    // A damaged picture is renamed instead of deleted, and one that could not be opened stays
    // where it is. In other cases remove() is enough, as a file that is already gone is no error.
    if (thumbnail_found_.at(index) == FoundFile::Unusable && std::filesystem::exists(path, ec)) {
        std::string error;
        auto aside = setFileAside(path, error);
        if (aside.empty())
            log::error("The damaged novel save thumbnail " + path.string() + " cannot be moved aside (" + error + ")");
        else
            log::warning("damaged " + path.string() + " kept as " + aside.string());
        thumbnail_found_[index] = FoundFile::Usable;
        return;
    }
    if (thumbnail_found_.at(index) != FoundFile::Unopenable)
        std::filesystem::remove(path, ec);
}

bool NovelSaveManager::erase(size_t index)
{
    NovelSaveData& slot = slots_.at(index);
    if (folder_) {
        auto const path = file(index, ".json");
        // Refused outright: the slot shows as empty, but the file may hold a save that merely
        // could not be opened.
        if (found_.at(index) == FoundFile::Unopenable) {
            log::error("Novel save " + path.string() + " cannot be opened, so it is not removed");
            return false;
        }
        std::string error;
        if (!removeFileDurably(path, error)) {
            log::error("Novel save " + path.string() + " not removed: " + error);
            // A reported failure counts only while the file is still there. If it is gone, the
            // slot is emptied like any other.
            if (std::error_code ec; std::filesystem::exists(path, ec))
                return false;
        }
        // A damaged picture is kept aside like a damaged save; either way nothing names it now.
        removeThumbnail(index);
    }
    slot = NovelSaveData{};
    slot.type = typeOf(index);
    found_[index] = FoundFile::Usable;
    return true;
}

// Tells an unused slot from one that merely shows as empty because its file is damaged or cannot
// be opened. Without a folder the answer is false.
bool NovelSaveManager::hasNoFile(size_t index) const
{
    return folder_ && !slots_.at(index).has_data && found_.at(index) == FoundFile::Usable;
}

// Unlike erase(), this ignores the remembered file states and keeps nothing aside.
void NovelSaveManager::deleteAll()
{
    snapshot_ = {};
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (folder_) {
            std::error_code ec;
            std::filesystem::remove(file(i, ".json"), ec);
            std::filesystem::remove(file(i, ".png"), ec);
        }
        // Read again instead of just cleared, so a save whose file could not be removed shows up
        // again, and both file states match the disk.
        slots_[i] = readSlot(i);
    }
}

}
