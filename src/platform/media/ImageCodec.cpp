/*
 * Turns picture bytes into RGBA textures and textures back into PNG bytes, through SDL surfaces
 * that are freed before each function returns. The file versions are thin wrappers: readImageFile
 * reads the whole file and hands it to decodeImage, while writePngFile finishes encoding before it
 * touches the disk. Decoding and encoding both call startImageLibrary first, which sets up
 * SDL_image once per process and marks the calling thread for cleanup. Encoding writes into a
 * GrowingBuffer, a memory stream whose bytes become the result.
 */
#include "platform/media/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <climits>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/services/AtomicFile.h"

namespace qm {
namespace {

// Far above any picture of the game; a downloaded file claiming more is refused, not allocated.
constexpr int kMaxSide = 16384;
// The side limit alone would let through 16384 x 16384, which is 2^28 pixels and four times this
// bound. 8192 x 8192 is exactly 2^26 and still passes.
constexpr long long kMaxPixels = 1LL << 26;

// Static initialisation runs on the main thread.
std::thread::id const main_thread = std::this_thread::get_id();

// SDL keeps per-thread data (its error text) that it frees itself only for threads it started.
// Other threads that decode (the web client's worker) free it when they end.
struct SdlThreadData {
    // Set by startImageLibrary on threads other than the main one. The destructor runs at thread
    // exit and skips the SDL call where the flag was not set.
    bool used = false;
    ~SdlThreadData()
    {
        if (used)
            SDL_TLSCleanup();
    }
};
thread_local SdlThreadData sdl_thread_data;

// Must run before SDL_image is used on a thread. call_once makes racing first callers wait until
// the one initialisation is done, while the thread mark is set on each call because it belongs to
// the calling thread.
void startImageLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    if (std::this_thread::get_id() != main_thread)
        sdl_thread_data.used = true;
}

// Takes the message by value, so SDL's error text is copied before a later SDL call can overwrite
// it. A null `error` means the caller does not want the reason.
void setError(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
}

// An SDL stream that appends to a growing byte buffer.
struct GrowingBuffer {
    std::vector<uint8_t> bytes;
    // Position of the next write. It may lie beyond the end of `bytes` after a seek.
    size_t at = 0;

    // The stream keeps a bare pointer to `buffer`, which must stay in place until the stream is
    // closed. The callbacks are C function pointers and cannot capture, so each one finds the
    // buffer again through `of`.
    static SDL_RWops* open(GrowingBuffer& buffer)
    {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw)
            return nullptr;
        rw->hidden.unknown.data1 = &buffer;
        rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(of(self).bytes.size()); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            auto& b = of(self);
            Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at) : static_cast<Sint64>(b.bytes.size());
            // SDL_SetError returns -1, which is also the failure value of a seek. Seeking past the
            // end is allowed and allocates nothing by itself.
            if (base + offset < 0)
                return SDL_SetError("seek before the start");
            b.at = static_cast<size_t>(base + offset);
            return static_cast<Sint64>(b.at);
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* self, void const* data, size_t size, size_t count) -> size_t {
            auto& b = of(self);
            size_t n = size * count;
            // Grows only when the write passes the end, so going back to overwrite earlier bytes
            // keeps the rest. With 8 bytes held and `at` at 10, a write of 4 resizes to 14, and
            // bytes 8 and 9 become zero.
            if (b.bytes.size() < b.at + n)
                b.bytes.resize(b.at + n);
            std::memcpy(b.bytes.data() + b.at, data, n);
            b.at += n;
            // SDL expects the number of objects written, not the number of bytes.
            return count;
        };
        // Frees only the stream; the bytes stay with the owner of the buffer.
        rw->close = [](SDL_RWops* self) -> int {
            SDL_FreeRW(self);
            return 0;
        };
        return rw;
    }
    static GrowingBuffer& of(SDL_RWops* rw) { return *static_cast<GrowingBuffer*>(rw->hidden.unknown.data1); }
};

}

TexturePtr decodeImage(std::span<uint8_t const> bytes, std::string* error)
{
    // SDL_RWFromConstMem takes the size as an int, so a larger span has to be refused before the
    // cast below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        setError(error, bytes.empty() ? "no bytes" : "too large");
        return nullptr;
    }
    startImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it on failure as well. The stream reads
    // straight from `bytes` without a copy.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        setError(error, IMG_GetError());
        return nullptr;
    }
    if (loaded->w > kMaxSide || loaded->h > kMaxSide || static_cast<long long>(loaded->w) * loaded->h > kMaxPixels) {
        setError(error, "the picture is too large (" + std::to_string(loaded->w) + " x " + std::to_string(loaded->h) + ")");
        SDL_FreeSurface(loaded);
        return nullptr;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on either endianness. Palette, grey and
    // alpha-less pictures all become this one layout here.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        setError(error, SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    size_t row = static_cast<size_t>(rgba->w) * 4;
    // Copied row by row because a surface's pitch may be larger than width * 4, while the
    // texture's rows lie directly behind one another.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(texture->pixels() + row * static_cast<size_t>(y), static_cast<uint8_t const*>(rgba->pixels) + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return texture;
}

TexturePtr readImageFile(std::filesystem::path const& file, std::string* error)
{
    auto read = readWholeFile(file);
    if (read.status != FileRead::Status::Ok) {
        setError(error, read.error);
        return nullptr;
    }
    return decodeImage(std::span(reinterpret_cast<uint8_t const*>(read.bytes.data()), read.bytes.size()), error);
}

std::optional<std::vector<uint8_t>> encodePng(Texture const& texture, std::string* error)
{
    if (texture.width() <= 0 || texture.height() <= 0) {
        setError(error, "an empty texture has no picture");
        return std::nullopt;
    }
    startImageLibrary();
    // SDL only reads the pixels here; the surface merely borrows them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(texture.pixels()), texture.width(),
        texture.height(), 32, texture.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        setError(error, SDL_GetError());
        return std::nullopt;
    }
    GrowingBuffer buffer;
    SDL_RWops* rw = GrowingBuffer::open(buffer);
    // The 1 makes SDL_image close the stream, so only the surface is left to free. Without a
    // stream the result is set to -1 to take the same failure path.
    int result = rw ? IMG_SavePNG_RW(surface, rw, 1) : -1;
    SDL_FreeSurface(surface);
    if (result != 0) {
        setError(error, IMG_GetError());
        return std::nullopt;
    }
    // The explicit move is needed: a member of a local object is not moved implicitly on return
    // and would be copied.
    return std::move(buffer.bytes);
}

bool writePngFile(Texture const& texture, std::filesystem::path const& file, std::string* error)
{
    auto png = encodePng(texture, error);
    if (!png)
        return false;
    // The file writer needs a string to report into, while `error` may be null.
    std::string message;
    if (!writeFileAtomically(file, std::string_view(reinterpret_cast<char const*>(png->data()), png->size()), message)) {
        setError(error, message);
        return false;
    }
    return true;
}

}
