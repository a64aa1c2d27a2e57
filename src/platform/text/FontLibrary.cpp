/*
 * Hands out fonts of one family by pixel size and style, and measures text with them. The
 * constructor looks up the faces once; font() then opens a face on first use through handle() and
 * open(), and keeps one Font for each size and style. Fonts of the same style share a FaceHandle
 * that is switched to the size in use. trim() drops the least recently used Fonts, while open
 * faces stay until the library is destroyed.
 */
#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Log.h"

namespace qm {
namespace {

// Sizes whose metrics and widths are kept; the game's labels use a handful of sizes.
constexpr size_t kMaxCachedFonts = 32;
// Distinct pieces remembered per font before the cache starts over.
constexpr size_t kMaxCachedWidths = 50000;
constexpr int kProbePixelSize = 24;

// NaN, infinity and anything below 1 give 1; 14.5 gives 15 and 5000 gives 1024. Limiting before
// rounding keeps the result within an int.
int clampPixels(float pixels)
{
    if (!std::isfinite(pixels) || pixels < 1)
        return 1;
    return static_cast<int>(std::lround(std::min(pixels, float(FontLibrary::kMaxPixelSize))));
}

}

// Any failure leaves data_ null, which open() takes as the sign to read by path. An empty file is
// skipped because a mapping cannot have length 0; a mapping stays valid after its descriptor is
// closed.
MappedFile::MappedFile(std::string const& path)
{
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        void* data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) {
            data_ = data;
            size_ = static_cast<size_t>(info.st_size);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (data_)
        ::munmap(data_, size_);
}

FaceHandle::FaceHandle(TTF_Font* font, std::unique_ptr<MappedFile> file)
    : file_(std::move(file))
    , font_(font)
{
}

FaceHandle::~FaceHandle()
{
    // Runs before file_ is destroyed, so the mapping is still there while the font that reads from
    // it closes.
    TTF_CloseFont(font_);
}

TTF_Font* FaceHandle::at(int pixels)
{
    // The size is recorded only on success, so a failed change is tried again on the next call.
    // Starting from 0 makes the first call set the size.
    if (pixels != pixels_ && TTF_SetFontSize(font_, pixels) == 0)
        pixels_ = pixels;
    return font_;
}

// SDL_ttf gives the descent as a negative number: -5 is stored as 5.
Font::Font(FaceHandle& face, int pixel_size)
    : face_(face)
    , pixel_size_(pixel_size)
    , ascent_(TTF_FontAscent(face.at(pixel_size)))
    , descent_(-TTF_FontDescent(face.at(pixel_size)))
    , line_skip_(TTF_FontLineSkip(face.at(pixel_size)))
{
}

int Font::width(std::string_view utf8)
{
    if (auto hit = widths_.find(utf8); hit != widths_.end())
        return hit->second;
    // Starting over avoids tracking the age of each piece; a dropped width is simply measured
    // again.
    if (widths_.size() >= kMaxCachedWidths)
        widths_.clear();
    int w = measure(utf8);
    widths_.emplace(std::string(utf8), w);
    return w;
}

int Font::measure(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise; reusing the member
    // saves an allocation per call.
    scratch_.assign(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(handle(), scratch_.c_str(), &w, &h) != 0)
        return 0;
    return w;
}

FontLibrary::FontLibrary(FontSettings settings)
    : settings_(std::move(settings))
{
    if (TTF_Init() != 0) {
        log::error(std::string("Text: the font library did not start (") + TTF_GetError() + "); no text is drawn");
        return;
    }
    ttf_ready_ = true;
    // Every face is looked up now, so that fontconfig's configuration is freed again at once.
    FontLocator locator;
    regular_ = locator.locate(settings_.family, false, false);
    if (!regular_) {
        log::error("Text: font \"" + settings_.family + "\" not found; no text is drawn");
        return;
    }
    for (int style : {TTF_STYLE_BOLD, TTF_STYLE_ITALIC, TTF_STYLE_BOLD | TTF_STYLE_ITALIC}) {
        auto face = locator.locate(settings_.family, style & TTF_STYLE_BOLD, style & TTF_STYLE_ITALIC);
        // Each of the three styles gets an entry, real or faked, which the at() in handle() relies
        // on.
        styled_faces_.emplace(style, face ? *face : fakedFromRegular(style));
    }
    // Opens the regular face as a test; if that fails, available() turns false and font() returns
    // null from then on.
    if (!font(kProbePixelSize, false, false))
        regular_.reset();
}

FontLibrary::~FontLibrary()
{
    // Fonts refer to handles, and the handles must close their faces before TTF_Quit.
    fonts_.clear();
    handles_.clear();
    if (ttf_ready_)
        TTF_Quit();
}

Font* FontLibrary::font(float pixels, bool bold, bool italic)
{
    if (!regular_)
        return nullptr;
    // The key holds the rounded size, so 14.2 and 14.4 share one Font.
    Key key{clampPixels(pixels), (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0)};
    auto& entry = fonts_[key];
    if (!entry.font) {
        FaceHandle* face = handle(key.style);
        if (!face) {
            fonts_.erase(key);
            return nullptr;
        }
        entry.font = std::make_unique<Font>(*face, key.pixels);
    }
    // A counter instead of a time: a higher value means a later use, which trim() compares.
    entry.last_use = ++clock_;
    return entry.font.get();
}

FaceHandle* FontLibrary::handle(int style)
{
    // The null entry made here stays if opening fails, so a broken face is not tried again on each
    // call.
    auto [it, inserted] = handles_.try_emplace(style);
    if (inserted) {
        it->second = open(style == 0 ? *regular_ : styled_faces_.at(style));
        if (!it->second && style != 0)
            it->second = open(fakedFromRegular(style));
    }
    return it->second.get();
}

FontFace FontLibrary::fakedFromRegular(int style) const
{
    return FontFace{regular_->path, regular_->index, bool(style & TTF_STYLE_BOLD), bool(style & TTF_STYLE_ITALIC)};
}

std::unique_ptr<FaceHandle> FontLibrary::open(FontFace const& source)
{
    auto file = std::make_unique<MappedFile>(source.path);
    TTF_Font* font = nullptr;
    if (file->data() && file->size() <= static_cast<size_t>(std::numeric_limits<int>::max())) {
        // SDL takes the length as an int, hence the limit above; bigger files are opened by path.
        // The 1 in the next call makes SDL_ttf close the stream itself.
        SDL_RWops* memory = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
        font = memory ? TTF_OpenFontIndexRW(memory, 1, kProbePixelSize, source.index) : nullptr;
    }
    if (!font) {
        file.reset();
        font = TTF_OpenFontIndex(source.path.c_str(), kProbePixelSize, source.index);
    }
    if (!font) {
        if (!open_failure_logged_)
            log::error("Text: font file \"" + source.path + "\" could not be opened (" + TTF_GetError() + ")");
        open_failure_logged_ = true;
        return nullptr;
    }
    // Light hinting keeps Japanese glyph shapes intact at small sizes and rasterises faster.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontStyle(font, (source.synthetic_bold ? TTF_STYLE_BOLD : 0) | (source.synthetic_italic ? TTF_STYLE_ITALIC : 0));
    return std::make_unique<FaceHandle>(font, std::move(file));
}

// Kept apart from font(), whose returned pointers would otherwise die while a caller still uses
// them. With 35 fonts the three oldest go.
void FontLibrary::trim()
{
    while (fonts_.size() > kMaxCachedFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](auto const& a, auto const& b) {
            return a.second.last_use < b.second.last_use;
        });
        fonts_.erase(oldest);
    }
}

}
