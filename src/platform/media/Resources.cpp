/*
 * Finds files below one root folder and caches what they hold as pictures, bytes or texts, with a
 * null entry for each miss. Pictures enter the cache through insert and leave through forget,
 * which together keep the byte total and the count of released entries right. A prefetched picture
 * waits in its own map until texture or trim moves it into the cache, so a path is never in both
 * maps. Whether an entry may go is read from the shared pointer's use count: at most 1 means that
 * only the cache holds it. The worker thread runs only decode, which reads the two root paths and
 * touches no cache.
 */
#include "platform/media/Resources.h"

#include <algorithm>
#include <utility>

#include "platform/base/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/SerialWorker.h"

namespace qm {
namespace {

std::string_view withoutDot(std::string_view extension)
{
    if (!extension.empty() && extension.front() == '.')
        extension.remove_prefix(1);
    return extension;
}

// The view is built with an explicit length of 3 because the NUL in the set would otherwise end it
// after two characters.
bool isSafeExtension(std::string_view extension)
{
    return extension.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos && extension != "." &&
        extension != "..";
}

// Compares whole path parts, so "/data/res2/a" is not below "/data/res" although the text begins
// alike. The file must have at least one part more than the root. Both paths have to be canonical
// already.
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

// Checks each part between slashes. A leading, trailing or doubled slash yields an empty part and
// is refused, which also rules out absolute paths such as "/a".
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

Resources::Resources(std::filesystem::path root, size_t picture_budget)
    : root_(std::move(root)), picture_budget_(picture_budget)
{
    // On failure the canonical root stays empty, and locate takes that as "nothing is found".
    std::error_code ec;
    canonical_root_ = std::filesystem::canonical(root_, ec);
    if (ec)
        log::warning("resource folder " + root_.string() + " is missing; every resource is not found");
}

Resources::~Resources()
{
    // The worker's jobs use `this`, so the worker is stopped before the members they read are
    // destroyed.
    if (decoder_)
        decoder_->stop();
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
    // canonical resolves symbolic links and fails for a missing file. The check against the root
    // below therefore sees where the file really lies, not where its name points.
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

// Runs on the main thread from texture and on the worker from prefetch, so it must not touch the
// caches or counters.
TexturePtr Resources::decode(std::string_view path) const
{
    std::string_view extension;
    auto file = locatePicture(path, &extension);
    if (!file)
        return nullptr;
    std::string error;
    TexturePtr texture = readImageFile(*file, &error);
    if (!texture) {
        log::error("cannot decode the picture " + std::string(path) + "." + std::string(extension) + ": " + error);
        return nullptr;
    }
    texture->allowPixelRelease();
    return texture;
}

// The path must not be cached yet: emplace would leave the old entry in place while the bytes were
// still added. Misses are stored with no bytes.
void Resources::insert(std::string_view path, TexturePtr const& texture)
{
    if (texture)
        picture_bytes_ += texture->byteSize();
    textures_.emplace(std::string(path), Picture{texture, ++use_clock_});
}

// The `texture` parameter is a second holder during trim, so the picture just added cannot be
// evicted before it is returned.
TexturePtr Resources::keep(std::string_view path, TexturePtr texture)
{
    insert(path, texture);
    if (picture_bytes_ > picture_budget_)
        trim();
    return texture;
}

// Takes back what insert and release added for this entry. Erasing from the map directly would
// leave both counters too high.
void Resources::forget(Pictures::iterator it)
{
    if (it->second.texture)
        picture_bytes_ -= it->second.texture->byteSize();
    released_ -= it->second.released;
    textures_.erase(it);
}

TexturePtr Resources::texture(std::string_view path)
{
    if (auto it = textures_.find(path); it != textures_.end()) {
        it->second.used = ++use_clock_;
        // Asking again cancels a pending release. exchange yields the old flag, so the count drops
        // by 1 if it was set and by 0 if not.
        released_ -= std::exchange(it->second.released, false);
        return it->second.texture;
    }
    if (auto it = prefetching_.find(path); it != prefetching_.end()) {
        // Blocks until the worker is done with this picture, which avoids decoding it twice.
        TexturePtr texture = it->second.get();
        prefetching_.erase(it);
        return keep(path, std::move(texture));
    }
    return keep(path, decode(path));
}

Resources::Prefetched Resources::prefetch(std::string_view path)
{
    if (auto it = prefetching_.find(path); it != prefetching_.end())
        return it->second;
    std::promise<TexturePtr> promise;
    Prefetched result = promise.get_future().share();
    // A cached picture, or a cached miss, gets a future that is ready at once and no entry in
    // `prefetching_`.
    if (auto it = textures_.find(path); it != textures_.end()) {
        promise.set_value(it->second.texture);
        return result;
    }
    if (!decoder_)
        decoder_ = std::make_unique<SerialWorker>();
    // The job owns a copy of the path, since the caller's view may be gone when it runs. The
    // promise sits behind a shared pointer because a promise cannot be copied, and that keeps the
    // job copyable. A canceled job still sets null, so whoever waits on the future is let go.
    decoder_->post([this, path = std::string(path), promise = std::make_shared<std::promise<TexturePtr>>(std::move(promise))](bool canceled) {
        promise->set_value(canceled ? nullptr : decode(path));
    });
    prefetching_.emplace(std::string(path), result);
    return result;
}

void Resources::takeFinishedPrefetches()
{
    for (auto it = prefetching_.begin(); it != prefetching_.end();) {
        // A wait of zero seconds only asks whether the result is there; unfinished pictures stay
        // for a later call.
        if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        insert(it->first, it->second.get());
        it = prefetching_.erase(it);
    }
}

// Works in three steps: take in finished prefetches so that their bytes count, drop released
// pictures nobody else holds, then evict by age if the total is still over the budget. Pictures
// held elsewhere are never dropped, so the total may stay above the budget.
void Resources::trim()
{
    takeFinishedPrefetches();
    // The counter saves walking the whole map when no release is pending.
    if (released_ > 0) {
        for (auto it = textures_.begin(); it != textures_.end();) {
            // Taken before forget, which invalidates the current iterator.
            auto const next = std::next(it);
            if (it->second.released && it->second.texture.use_count() <= 1)
                forget(it);
            it = next;
        }
    }
    if (picture_bytes_ <= picture_budget_)
        return;
    std::vector<Pictures::iterator> idle;
    // Misses are left out, as dropping them frees no bytes.
    for (auto it = textures_.begin(); it != textures_.end(); ++it)
        if (it->second.texture && it->second.texture.use_count() == 1)
            idle.push_back(it);
    // Oldest use first. With 50 bytes cached, a budget of 40 and three idle pictures of 6 each,
    // the two oldest go and the loop stops at 38. Erasing one map entry leaves the other stored
    // iterators valid.
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.used < b->second.used; });
    for (auto it : idle) {
        if (picture_bytes_ <= picture_budget_)
            break;
        forget(it);
    }
}

void Resources::release(std::span<std::string const> paths)
{
    for (std::string const& path : paths) {
        auto it = textures_.find(path);
        if (it == textures_.end())
            continue;
        // Also true for a cached miss, whose null pointer has a use count of 0; the next request
        // looks on the disk again.
        if (it->second.texture.use_count() <= 1) {
            forget(it);
        } else if (!it->second.released) {
            // Marked only once, so releasing the same path twice does not count it twice. trim
            // drops the entry when the other holders are gone.
            it->second.released = true;
            ++released_;
        }
    }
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
    // The dot is stripped first, so "book" and ".book" share one entry.
    std::string key = std::string(path) + "." + std::string(withoutDot(extension));
    if (auto it = bytes_.find(key); it != bytes_.end())
        return it->second;
    auto read = readResource(path, extension, key);
    if (!read) {
        // A file that is there but cannot be read is cached as a miss as well, so it is logged
        // once and not retried until unloadUnused drops the entry.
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
    // Moves the text out of `read`, so a large file is not copied a second time.
    auto text = std::make_shared<std::string const>(std::move(*read));
    texts_.emplace(std::move(key), text);
    return text;
}

size_t Resources::unloadUnused()
{
    size_t dropped = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        auto const next = std::next(it);
        // Pictures go through forget to keep the counters right; bytes and texts have none and can
        // be erased directly.
        if (it->second.texture.use_count() <= 1) {
            forget(it);
            ++dropped;
        }
        it = next;
    }
    return dropped + dropUnused(bytes_) + dropUnused(texts_);
}

}
