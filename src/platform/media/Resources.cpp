#include "platform/media/Resources.h"

#include "platform/base/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/AtomicFile.h"

namespace qm {
namespace {

std::string_view withoutDot(std::string_view extension)
{
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    return extension;
}

bool isSafeExtension(std::string_view extension)
{
    return extension.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos && extension != "." &&
        extension != "..";
}

bool isBelow(std::filesystem::path const& file, std::filesystem::path const& root)
{
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return r == root.end() && f != file.end();
}

// Misses are cached as null entries (use count 0) and dropped with the unused ones.
template <typename Map>
size_t dropUnused(Map& map)
{
    return std::erase_if(map, [](auto const& entry) { return entry.second.use_count() <= 1; });
}

}

bool isSafeResourcePath(std::string_view path)
{
    if (path.empty() || path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    for (;;) {
        size_t end = path.find('/', start);
        auto part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

Resources::Resources(std::filesystem::path root) : root_(std::move(root))
{
    std::error_code ec;
    canonical_root_ = std::filesystem::canonical(root_, ec);
    if (ec)
        log::warning("resource folder " + root_.string() + " is missing; every resource is not found");
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path, std::string_view extension) const
{
    extension = withoutDot(extension);
    if (canonical_root_.empty() || !isSafeResourcePath(path) || !isSafeExtension(extension))
        return std::nullopt;
    std::string name(path);
    if (!extension.empty())
        name.append(".").append(extension);
    std::error_code ec;
    auto file = std::filesystem::canonical(root_ / name, ec);
    if (ec || !std::filesystem::is_regular_file(file, ec) || !isBelow(file, canonical_root_))
        return std::nullopt;
    return file;
}

std::optional<std::filesystem::path> Resources::locatePicture(std::string_view path, std::string_view* extension) const
{
    for (std::string_view candidate : {"png", "jpg", "jpeg"}) {
        if (auto file = locate(path, candidate)) {
            if (extension)
                *extension = candidate;
            return file;
        }
    }
    return std::nullopt;
}

TexturePtr Resources::texture(std::string_view path)
{
    if (auto it = textures_.find(path); it != textures_.end())
        return it->second;
    TexturePtr texture;
    std::string_view extension;
    if (auto file = locatePicture(path, &extension)) {
        std::string error;
        texture = readImageFile(*file, &error);
        if (!texture)
            log::error("cannot decode the picture " + std::string(path) + "." + std::string(extension) + ": " + error);
    }
    textures_.emplace(std::string(path), texture);
    return texture;
}

std::optional<std::string> Resources::readResource(std::string_view path, std::string_view extension,
    std::string const& key) const
{
    auto file = locate(path, extension);
    if (!file)
        return std::nullopt;
    auto read = readWholeFile(*file);
    if (read.status != FileRead::Status::Ok) {
        log::error("cannot read the resource " + key + ": " + read.error);
        return std::nullopt;
    }
    return std::move(read.bytes);
}

BytesPtr Resources::bytes(std::string_view path, std::string_view extension)
{
    std::string key = std::string(path) + "." + std::string(withoutDot(extension));
    if (auto it = bytes_.find(key); it != bytes_.end())
        return it->second;
    auto read = readResource(path, extension, key);
    if (!read) {
        bytes_.emplace(std::move(key), nullptr);
        return nullptr;
    }
    auto bytes = std::make_shared<std::vector<uint8_t> const>(read->begin(), read->end());
    bytes_.emplace(std::move(key), bytes);
    return bytes;
}

TextPtr Resources::text(std::string_view path, std::string_view extension)
{
    std::string key = std::string(path) + "." + std::string(withoutDot(extension));
    if (auto it = texts_.find(key); it != texts_.end())
        return it->second;
    auto read = readResource(path, extension, key);
    if (!read) {
        texts_.emplace(std::move(key), nullptr);
        return nullptr;
    }
    // Spreadsheet programs often start UTF-8 files with a byte order mark.
    if (read->starts_with("\xEF\xBB\xBF"))
        read->erase(0, 3);
    auto text = std::make_shared<std::string const>(std::move(*read));
    texts_.emplace(std::move(key), text);
    return text;
}

size_t Resources::unloadUnused() { return dropUnused(textures_) + dropUnused(bytes_) + dropUnused(texts_); }

}
