#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Texture.h"

namespace qm {

using BytesPtr = std::shared_ptr<std::vector<uint8_t> const>;
using TextPtr = std::shared_ptr<std::string const>;

// Pictures, books and texts read by resource path below one root folder, without extension:
// "Novel/Item/yuzuki/Shop/201". Results, misses included, are cached until `unloadUnused` finds
// nobody else holding them (the resource folder does not change while the game runs). A path that does not exist, or that would leave the root (".." or "." parts,
// an absolute path, an empty part, NUL, a backslash, a symbolic link that points outside),
// is not found: null, never an exception. Main thread only.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    std::filesystem::path const& root() const { return root_; }

    // The first of path.png, path.jpg, path.jpeg that exists, decoded. A file that does not
    // decode is logged and not found.
    TexturePtr texture(std::string_view path);
    // The file path + "." + extension ("book", "txt"; a leading dot is allowed).
    BytesPtr bytes(std::string_view path, std::string_view extension);
    TextPtr text(std::string_view path, std::string_view extension);

    // The file on disk for path + extension when it exists below the root.
    std::optional<std::filesystem::path> locate(std::string_view path, std::string_view extension) const;
    // The picture file texture(path) would decode, without decoding it.
    std::optional<std::filesystem::path> locatePicture(std::string_view path, std::string_view* extension = nullptr) const;

    // Drops every cached entry that only the cache still holds; returns how many.
    size_t unloadUnused();
    // Entries held, misses included.
    size_t cachedCount() const { return textures_.size() + bytes_.size() + texts_.size(); }

private:
    std::optional<std::string> readResource(std::string_view path, std::string_view extension,
        std::string const& key) const;

    std::filesystem::path root_;
    std::filesystem::path canonical_root_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, BytesPtr, std::less<>> bytes_;
    std::map<std::string, TextPtr, std::less<>> texts_;
};

// Whether a resource path is well formed: relative parts separated by "/", none empty, "." or
// "..", no NUL and no backslash.
bool isSafeResourcePath(std::string_view path);

}
