#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <SDL.h>

#include "platform/base/Utf8.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextEngine.h"

namespace qm {
namespace {

// A run wider than a picture may be is drawn in pieces about this many pixels wide, so that
// no glyph surface gets much larger than the picture itself.
constexpr int kChunkPixels = 2048;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

float sanitizedScale(float scale)
{
    return std::isfinite(scale) ? std::clamp(scale, 0.25f, 4.0f) : 1.0f;
}

uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Straight-alpha "over" of a glyph coverage mask in `color` at (x, y) of the target.
void composite(SDL_Surface* mask, Color color, int x, int y, Texture& target, int width, int height)
{
    Surface converted;
    if (mask->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(mask, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted)
            return;
        mask = converted.get();
    }
    if (SDL_MUSTLOCK(mask) && SDL_LockSurface(mask) != 0)
        return;
    int x0 = std::max(0, x);
    int x1 = std::min(width, x + mask->w);
    int y0 = std::max(0, y);
    int y1 = std::min(height, y + mask->h);
    uint8_t* pixels = target.pixels();
    uint8_t const rgb[3] = {toByte(color.r), toByte(color.g), toByte(color.b)};
    int const alpha = toByte(color.a);
    for (int ty = y0; ty < y1; ++ty) {
        auto const* row = reinterpret_cast<uint32_t const*>(static_cast<uint8_t const*>(mask->pixels) + (ty - y) * mask->pitch);
        uint8_t* dst = pixels + (static_cast<size_t>(ty) * static_cast<size_t>(target.width()) + static_cast<size_t>(x0)) * 4;
        for (int tx = x0; tx < x1; ++tx, dst += 4) {
            int src_a = static_cast<int>(row[tx - x] >> 24) * alpha / 255;
            if (src_a == 0)
                continue;
            if (dst[3] == 0) {
                std::memcpy(dst, rgb, 3);
                dst[3] = static_cast<uint8_t>(src_a);
                continue;
            }
            // Where runs overlap (an italic overhang), blend as straight-alpha "over".
            float sa = src_a / 255.0f;
            float da = dst[3] / 255.0f;
            float out_a = sa + da * (1 - sa);
            float keep = da * (1 - sa);
            for (int c = 0; c < 3; ++c)
                dst[c] = toByte((rgb[c] / 255.0f * sa + dst[c] / 255.0f * keep) / out_a);
            dst[3] = toByte(out_a);
        }
    }
    if (SDL_MUSTLOCK(mask))
        SDL_UnlockSurface(mask);
}

void drawText(Font& font, std::string const& text, Color color, int x, int top, Texture& target, int width, int height)
{
    SDL_Color white{255, 255, 255, 255};
    Surface mask(TTF_RenderUTF8_Blended(font.handle(), text.c_str(), white));
    if (mask)
        composite(mask.get(), color, x, top, target, width, height);
}

// The text cut into pieces of `per_chunk` code points.
std::vector<std::string> chunks(std::string const& text, size_t per_chunk)
{
    std::vector<std::string> out;
    for (std::string_view rest = text; !rest.empty();) {
        size_t const end = utf8::byteOffset(rest, per_chunk);
        out.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end);
    }
    return out;
}

// The font a run is drawn in at `scale`: its size scaled, and a pixel smaller while the run would
// still come out wider than it was laid out (glyph advances are whole pixels at every size, so
// they add up otherwise at another size, and the end of the line would be cut off).
Font* fittingFont(FontLibrary& fonts, TextRun const& run, float scale)
{
    Font* font = fonts.font(run.font_size * scale, run.bold, run.italic);
    int const room = static_cast<int>(std::ceil(run.width * scale));
    while (font && font->pixelSize() > 1 && font->width(run.text) > room)
        font = fonts.font(static_cast<float>(font->pixelSize() - 1), run.bold, run.italic);
    return font;
}

}

TextEngine::Picture TextEngine::picture(TextLayout const& layout, float scale) const
{
    scale = sanitizedScale(scale);
    Rect rect = layout.bounds;
    if (!(rect.w > 0 && rect.h > 0))
        return {};
    float side = static_cast<float>(kMaxPictureSide);
    float fitting = std::min({scale, side / rect.w, side / rect.h});
    scale = std::max(fitting, std::min(scale, 1.0f));
    rect.w = std::min(rect.w, side / scale);
    rect.h = std::min(rect.h, side / scale);
    int width = std::min(kMaxPictureSide, static_cast<int>(std::ceil(rect.w * scale)));
    int height = std::min(kMaxPictureSide, static_cast<int>(std::ceil(rect.h * scale)));
    return {width, height, rect, scale};
}

void TextEngine::render(TextLayout const& layout, float scale, Texture& target)
{
    std::memset(target.pixels(), 0, static_cast<size_t>(target.width()) * static_cast<size_t>(target.height()) * 4);
    Picture pic = picture(layout, scale);
    scale = pic.scale;
    int width = std::min(pic.width, target.width());
    int height = std::min(pic.height, target.height());
    fonts_->trim();
    for (auto const& line : layout.lines) {
        int baseline = static_cast<int>(std::lround((line.y + line.baseline - pic.rect.y) * scale));
        for (auto const& run : line.runs) {
            Font* font = run.text.empty() ? nullptr : fittingFont(*fonts_, run, scale);
            if (!font)
                continue;
            int top = baseline - font->ascent();
            if (top >= height || top + font->ascent() + font->descent() <= 0)
                continue;
            int x = static_cast<int>(std::lround((run.x - pic.rect.x) * scale));
            if (x >= width || x + static_cast<int>(std::ceil(run.width * scale)) <= 0)
                continue;
            if (run.width * scale <= kMaxPictureSide) {
                drawText(*font, run.text, run.color, x, top, target, width, height);
                continue;
            }
            size_t per_chunk = static_cast<size_t>(std::max(1, kChunkPixels / font->pixelSize()));
            for (auto const& chunk : chunks(run.text, per_chunk)) {
                int advance = font->measure(chunk);
                if (x < width && x + advance > 0)
                    drawText(*font, chunk, run.color, x, top, target, width, height);
                x += advance;
            }
        }
    }
    target.markChanged();
}

}
