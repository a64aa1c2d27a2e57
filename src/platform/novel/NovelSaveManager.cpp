#include "platform/novel/NovelSaveManager.h"

#include <system_error>

#include "platform/base/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/AtomicFile.h"

namespace qm {

NovelSaveManager::NovelSaveManager(std::optional<std::filesystem::path> folder) : folder_(std::move(folder))
{
    loadAll();
}

std::filesystem::path NovelSaveManager::file(size_t index, char const* extension) const
{
    return *folder_ / ("save_" + std::to_string(index) + extension);
}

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
    found_[index] = FoundFile::Usable;
    if (!folder_)
        return empty;
    auto const path = file(index, ".json");
    FileRead read = readWholeFile(path);
    if (read.status == FileRead::Status::Missing)
        return empty;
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
    save->type = typeOf(index);
    // Only the slot's own picture beside it is read, whatever the file names.
    if (thumbnail == file(index, ".png").filename().string()) {
        std::string error;
        save->thumbnail = readImageFile(file(index, ".png"), &error);
        if (!save->thumbnail)
            log::warning("Novel save " + path.string() + " has no readable thumbnail: " + error);
    }
    return std::move(*save);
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
    save.thumbnail.reset();
    return write(index, std::move(save));
}

bool NovelSaveManager::write(size_t index, NovelSaveData save)
{
    NovelSaveData& slot = slots_.at(index);
    save.type = typeOf(index);
    save.has_data = true;
    slot = std::move(save);
    if (!folder_)
        return true;
    std::error_code ec;
    std::filesystem::create_directories(*folder_, ec);
    std::string error;
    std::string thumbnail_name;
    // Nor its picture is replaced while a save that could not be opened is there.
    if (slot.thumbnail && found_.at(index) != FoundFile::Unopenable) {
        if (writePngFile(*slot.thumbnail, file(index, ".png"), &error))
            thumbnail_name = file(index, ".png").filename().string();
        else
            log::error("Novel save thumbnail " + file(index, ".png").string() + " not written: " + error);
    }
    if (!writeStoreFile(file(index, ".json"), encodeNovelSave(slot, thumbnail_name), found_.at(index), error)) {
        log::error("Novel save " + file(index, ".json").string() + " not written: " + error);
        return false;
    }
    if (thumbnail_name.empty())
        std::filesystem::remove(file(index, ".png"), ec);
    return true;
}

void NovelSaveManager::deleteAll()
{
    snapshot_ = {};
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (folder_) {
            std::error_code ec;
            std::filesystem::remove(file(i, ".json"), ec);
            std::filesystem::remove(file(i, ".png"), ec);
        }
        slots_[i] = readSlot(i);
    }
}

}
