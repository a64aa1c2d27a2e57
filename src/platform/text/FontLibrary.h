#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL_ttf.h>

#include "platform/text/FontLocator.h"
#include "platform/text/TextEngine.h"

namespace qm {

// A font file mapped into memory, read-only. The font library reads glyphs from it: read from
// the file, every glyph that SDL_ttf's small glyph cache has dropped costs seeks and reads, which
// made laying out Japanese text mostly system calls.
class MappedFile {
public:
    explicit MappedFile(std::string const& path);
    ~MappedFile();
    MappedFile(MappedFile const&) = delete;
    MappedFile& operator=(MappedFile const&) = delete;

    // Null when the file could not be mapped.
    void const* data() const { return data_; }
    size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// One open face. SDL_ttf changes its size in place: one open font per size would cost about a
// megabyte each for a CJK face (every open font keeps its own shaping tables).
class FaceHandle {
public:
    // `file` is what `font` reads from, if it reads from memory.
    FaceHandle(TTF_Font* font, std::unique_ptr<MappedFile> file);
    ~FaceHandle();
    FaceHandle(FaceHandle const&) = delete;
    FaceHandle& operator=(FaceHandle const&) = delete;

    TTF_Font* at(int pixels);

private:
    std::unique_ptr<MappedFile> file_;
    TTF_Font* font_;
    int pixels_ = 0;
};

// One face at one pixel size, with the widths of the pieces measured so far.
class Font {
public:
    Font(FaceHandle& face, int pixel_size);
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    // The face, set to this font's size; valid until another font of the face is used.
    TTF_Font* handle() { return face_.at(pixel_size_); }
    int pixelSize() const { return pixel_size_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }       // below the baseline, positive
    int lineSkip() const { return line_skip_; }

    // Shaped width in pixels, remembered: shaping Japanese costs a few microseconds a
    // character, and line breaking asks for the same pieces over and over.
    int width(std::string_view utf8);
    // The same without the cache, for pieces that are measured once.
    int measure(std::string_view utf8);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    FaceHandle& face_;
    int pixel_size_;
    int ascent_;
    int descent_;
    int line_skip_;
    std::string scratch_;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> widths_;
};

// Fonts of one family by pixel size and style. Faces are opened when first asked for.
class FontLibrary {
public:
    explicit FontLibrary(FontSettings settings);
    ~FontLibrary();
    FontLibrary(FontLibrary const&) = delete;
    FontLibrary& operator=(FontLibrary const&) = delete;

    bool available() const { return regular_.has_value(); }

    // `pixels` is rounded and kept within what a label may ask for. Null without a font.
    // The font stays valid until the next trim().
    Font* font(float pixels, bool bold, bool italic);
    // Forgets the least recently used sizes beyond what the cache keeps.
    void trim();

    static constexpr int kMaxPixelSize = 1024;

private:
    struct Key {
        int pixels;
        int style;
        friend auto operator<=>(Key const&, Key const&) = default;
    };
    struct Entry {
        std::unique_ptr<Font> font;
        uint64_t last_use = 0;
    };

    FaceHandle* handle(int style);
    FontFace fakedFromRegular(int style) const;
    std::unique_ptr<FaceHandle> open(FontFace const& face);

    FontSettings settings_;
    bool ttf_ready_ = false;
    std::optional<FontFace> regular_;
    std::map<int, FontFace> styled_faces_;                // bold, italic, both
    std::map<int, std::unique_ptr<FaceHandle>> handles_;  // by style; null: could not open
    std::map<Key, Entry> fonts_;
    uint64_t clock_ = 0;
    bool open_failure_logged_ = false;
};

}
