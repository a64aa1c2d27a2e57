#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Texture.h"

namespace qm {

class SerialWorker;

using BytesPtr = std::shared_ptr<std::vector<uint8_t> const>;
using TextPtr = std::shared_ptr<std::string const>;

// Pictures, books and texts read by resource path below one root folder, without extension:
// "Novel/Item/yuzuki/Shop/201". Results, misses included, are cached (the resource folder does
// not change while the game runs). Pictures have a byte budget: once the decoded pictures
// cached pass it, those that only the cache still holds go, least recently used first (`trim`,
// at the end of every frame). `unloadUnused` drops every such entry at once. A path that does
// not exist, or that would leave the root (".." or "." parts, an absolute path, an empty part,
// NUL, a backslash, a symbolic link that points outside), is not found: null, never an exception.
// Main thread only; `prefetch` decodes on a worker thread of its own.
class Resources {
public:
    static constexpr size_t kDefaultPictureBudget = size_t(40) << 20;

    explicit Resources(std::filesystem::path root, size_t picture_budget = kDefaultPictureBudget);
    ~Resources();
    Resources(Resources const&) = delete;
    Resources& operator=(Resources const&) = delete;

    std::filesystem::path const& root() const { return root_; }

    // The first of path.png, path.jpg, path.jpeg that exists, decoded. A file that does not
    // decode is logged and not found. A picture being prefetched is waited for.
    TexturePtr texture(std::string_view path);
    // Starts decoding a picture on the worker, so that texture(path) finds it ready. The result
    // holds the picture against the budget for as long as it is kept.
    using Prefetched = std::shared_future<TexturePtr>;
    Prefetched prefetch(std::string_view path);
    // The file path + "." + extension ("book", "txt"; a leading dot is allowed).
    BytesPtr bytes(std::string_view path, std::string_view extension);
    TextPtr text(std::string_view path, std::string_view extension);

    // The file on disk for path + extension when it exists below the root.
    std::optional<std::filesystem::path> locate(std::string_view path, std::string_view extension) const;
    // The picture file texture(path) would decode, without decoding it.
    std::optional<std::filesystem::path> locatePicture(std::string_view path, std::string_view* extension = nullptr) const;

    // Drops every cached entry that only the cache still holds; returns how many.
    size_t unloadUnused();
    // Drops these pictures (a chapter's, when it ends): at once where only the cache holds
    // them, else as soon as nobody else does, unless they are asked for again.
    void release(std::span<std::string const> paths);
    // Keeps the cached pictures within the budget; takes in finished prefetches.
    void trim();
    // Entries held, misses included.
    size_t cachedCount() const { return textures_.size() + bytes_.size() + texts_.size(); }
    // Bytes of the decoded pictures cached (whether or not their pixels are still in main memory).
    size_t pictureBytes() const { return picture_bytes_; }

private:
    struct Picture {
        TexturePtr texture;
        uint64_t used = 0;
        bool released = false;  // goes as soon as only the cache holds it
    };
    using Pictures = std::map<std::string, Picture, std::less<>>;

    std::optional<std::string> readResource(std::string_view path, std::string_view extension,
        std::string const& key) const;
    TexturePtr decode(std::string_view path) const;
    void insert(std::string_view path, TexturePtr const& texture);
    TexturePtr keep(std::string_view path, TexturePtr texture);
    void forget(Pictures::iterator it);
    void takeFinishedPrefetches();

    std::filesystem::path root_;
    std::filesystem::path canonical_root_;
    size_t picture_budget_;
    size_t picture_bytes_ = 0;
    size_t released_ = 0;  // entries still held elsewhere that go once they are not
    uint64_t use_clock_ = 0;
    Pictures textures_;
    std::map<std::string, Prefetched, std::less<>> prefetching_;
    std::unique_ptr<SerialWorker> decoder_;
    std::map<std::string, BytesPtr, std::less<>> bytes_;
    std::map<std::string, TextPtr, std::less<>> texts_;
};

// Whether a resource path is well formed: relative parts separated by "/", none empty, "." or
// "..", no NUL and no backslash.
bool isSafeResourcePath(std::string_view path);

}
