#include "platform/text/FontLibrary.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace qm {
namespace {

// Fonts kept open at once; a label tree uses a handful of sizes, a fuzzer many.
constexpr size_t kMaxOpenFonts = 32;
// Distinct pieces remembered per font before the cache starts over.
constexpr size_t kMaxCachedWidths = 50000;
constexpr int kProbePixelSize = 24;

int clampPixels(float pixels)
{
    if (!std::isfinite(pixels) || pixels < 1)
        return 1;
    return static_cast<int>(std::lround(std::min(pixels, float(FontLibrary::kMaxPixelSize))));
}

}

Font::Font(TTF_Font* handle, int pixel_size)
    : handle_(handle)
    , pixel_size_(pixel_size)
    , ascent_(TTF_FontAscent(handle))
    , descent_(-TTF_FontDescent(handle))
    , line_skip_(TTF_FontLineSkip(handle))
{
}

Font::~Font()
{
    TTF_CloseFont(handle_);
}

int Font::width(std::string_view utf8)
{
    if (auto hit = widths_.find(utf8); hit != widths_.end())
        return hit->second;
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
    scratch_.assign(utf8);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(handle_, scratch_.c_str(), &w, &h) != 0)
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
    regular_ = locateFont(settings_.family, false, false);
    if (!regular_) {
        log::error("Text: font \"" + settings_.family + "\" not found; no text is drawn");
        return;
    }
    if (!font(kProbePixelSize, false, false))
        regular_.reset();
}

FontLibrary::~FontLibrary()
{
    fonts_.clear();
    if (ttf_ready_)
        TTF_Quit();
}

Font* FontLibrary::font(float pixels, bool bold, bool italic)
{
    if (!regular_)
        return nullptr;
    Key key{clampPixels(pixels), (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0)};
    if (auto hit = fonts_.find(key); hit != fonts_.end()) {
        hit->second.last_use = ++clock_;
        return hit->second.font.get();
    }
    FontFace const* source = face(key.style);
    auto opened = open(*source, key.pixels);
    if (!opened && source != &*regular_)
        opened = open(*regular_, key.pixels);
    if (!opened)
        return nullptr;
    int synthetic = (source->synthetic_bold ? TTF_STYLE_BOLD : 0) | (source->synthetic_italic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(opened->handle(), synthetic);
    auto& entry = fonts_[key];
    entry.font = std::move(opened);
    entry.last_use = ++clock_;
    return entry.font.get();
}

FontFace const* FontLibrary::face(int style)
{
    if (style == 0)
        return &*regular_;
    auto [it, inserted] = styled_faces_.try_emplace(style);
    if (inserted) {
        bool bold = style & TTF_STYLE_BOLD;
        bool italic = style & TTF_STYLE_ITALIC;
        it->second = locateFont(settings_.family, bold, italic);
        if (!it->second)
            it->second = FontFace{regular_->path, regular_->index, bold, italic};
    }
    return &*it->second;
}

std::unique_ptr<Font> FontLibrary::open(FontFace const& source, int pixels)
{
    TTF_Font* handle = TTF_OpenFontIndex(source.path.c_str(), pixels, source.index);
    if (!handle) {
        if (!open_failure_logged_)
            log::error("Text: font file \"" + source.path + "\" could not be opened (" + TTF_GetError() + ")");
        open_failure_logged_ = true;
        return nullptr;
    }
    return std::make_unique<Font>(handle, pixels);
}

void FontLibrary::trim()
{
    while (fonts_.size() > kMaxOpenFonts) {
        auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](auto const& a, auto const& b) {
            return a.second.last_use < b.second.last_use;
        });
        fonts_.erase(oldest);
    }
}

}
