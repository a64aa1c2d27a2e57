/*
 * Turns a draw list into SDL calls, on the renderer's output or in an offscreen target whose
 * pixels are read back. Both paths go through drawItems, which fills the canvas area, draws the
 * items in list order and then frees uploads whose pictures are gone. Pictures pass through a
 * cache keyed by their address, where a weak pointer and a version number tell whether the SDL
 * copy still matches. Clip and draw colour are lasting state of the SDL renderer, so drawItems
 * sets them before use.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/Log.h"

namespace qm {

namespace {

// Clamping comes before the cast, so a value out of range cannot wrap: 1.2 gives 255, -0.1 gives
// 0, and 0.5 becomes 127.5 and rounds to 128.
uint8_t channel(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_FRect toSdl(Rect r)
{
    return {r.x, r.y, r.w, r.h};
}

// Pixel rect covering every pixel the rect touches.
SDL_Rect coveringPixels(Rect r)
{
    // Floor and ceil widen the rect: x 10.4 with width 5.2 runs from pixel 10 to 16, a width of 6.
    // A negative size ends as 0.
    int const left = static_cast<int>(std::floor(r.x));
    int const top = static_cast<int>(std::floor(r.y));
    int const right = static_cast<int>(std::ceil(r.x + r.w));
    int const bottom = static_cast<int>(std::ceil(r.y + r.h));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderer::~SdlRenderer()
{
    // Destroying an SDL renderer also frees its textures, so these handles must go while it still
    // exists.
    for (auto& [key, upload] : uploads_)
        SDL_DestroyTexture(upload.texture);
    if (target_)
        SDL_DestroyTexture(target_);
}

CanvasView SdlRenderer::outputView() const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return CanvasView::fit(width, height);
}

void SdlRenderer::drawToOutput(DrawList const& list)
{
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    drawItems(list, outputView());
}

TexturePtr SdlRenderer::capture(DrawList const& list)
{
    return renderToTexture(list, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
}

TexturePtr SdlRenderer::renderToTexture(DrawList const& list, int width, int height)
{
    if (width <= 0 || height <= 0) {
        log::error("Render target of " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels refused");
        return nullptr;
    }
    // The target is kept for the next call and replaced when the size differs. If creation fails
    // it stays null, so the next call tries again.
    if (!target_ || target_width_ != width || target_height_ != height) {
        if (target_)
            SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                    width, height);
        target_width_ = width;
        target_height_ = height;
        if (!target_) {
            log::error(std::string("Cannot create a render target: ") + SDL_GetError());
            return nullptr;
        }
    }
    SDL_Texture* const previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target_) != 0) {
        log::error(std::string("Cannot draw into a render target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawItems(list, CanvasView::stretch(width, height));
    auto result = std::make_shared<Texture>(width, height);
    // SDL reads from the current target, so this must come before the previous one is restored.
    // Rows are packed at four bytes a pixel: a width of 750 gives 3000 bytes.
    int const read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                          result->pixels(), width * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (read != 0) {
        log::error(std::string("Cannot read back the rendered picture: ") + SDL_GetError());
        return nullptr;
    }
    result->markChanged();
    return result;
}

void SdlRenderer::drawItems(DrawList const& list, CanvasView const& view)
{
    SDL_Rect const canvas = coveringPixels(view.canvasArea());
    SDL_RenderSetClipRect(renderer_, &canvas);
    // Without blending the clear colour replaces what is there, alpha included. Blended, a
    // see-through clear would let the last picture in a reused target show through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g),
                           channel(list.clear.b), channel(list.clear.a));
    SDL_RenderFillRect(renderer_, &canvas);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    bool clipped = false;
    for (DrawItem const& item : list.items) {
        if (item.color.a <= 0 || item.dst.w <= 0 || item.dst.h <= 0)
            continue;
        // A clip width of 0 means the item has no clip of its own. The first such item after a
        // clipped one resets SDL to the canvas and turns `clipped` false, so the next ones need no
        // clip call.
        if (item.clip.w > 0 || clipped) {
            SDL_Rect clip = canvas;
            if (item.clip.w > 0) {
                SDL_Rect const wanted = coveringPixels(view.toOutput(item.clip));
                // An empty overlap skips the item and leaves both SDL's clip and `clipped`
                // unchanged, so the two still agree.
                if (!SDL_IntersectRect(&canvas, &wanted, &clip))
                    continue;
            }
            SDL_RenderSetClipRect(renderer_, &clip);
            clipped = item.clip.w > 0;
        }
        SDL_FRect const dst = toSdl(view.toOutput(item.dst));
        uint8_t const r = channel(item.color.r);
        uint8_t const g = channel(item.color.g);
        uint8_t const b = channel(item.color.b);
        uint8_t const a = channel(item.color.a);
        if (!item.texture) {
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRectF(renderer_, &dst);
            continue;
        }
        SDL_Texture* const texture = upload(item.texture);
        if (!texture)
            continue;
        // The modulation stays on the cached texture, so it is set for each draw: two items may
        // show one picture in different colours.
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        if (item.src.w > 0) {
            SDL_Rect const src{static_cast<int>(item.src.x), static_cast<int>(item.src.y),
                               static_cast<int>(item.src.w), static_cast<int>(item.src.h)};
            SDL_RenderCopyF(renderer_, texture, &src, &dst);
        } else {
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    releaseOrphans();
}

SDL_Texture* SdlRenderer::upload(TexturePtr const& texture)
{
    if (texture->width() <= 0 || texture->height() <= 0)
        return nullptr;
    // A new picture gets an empty entry here, which the failure paths below erase again.
    Upload& entry = uploads_[texture.get()];
    // The same address can come back for a new picture once the old one is gone.
    if (entry.texture && entry.owner.lock() != texture) {
        SDL_DestroyTexture(entry.texture);
        entry = {};
    }
    if (entry.texture && entry.version == texture->version())
        return entry.texture;
    // A cached copy of the same version has already been returned, so getting here means new
    // content is needed. Without pixels there is none, and the item is not drawn.
    if (!texture->hasPixels()) {
        log::error("A picture whose pixels were released cannot be uploaded again");
        if (!entry.texture)
            uploads_.erase(texture.get());
        return nullptr;
    }
    // An SDL texture has a fixed size, so a resized picture needs a new one.
    if (entry.texture && (entry.width != texture->width() || entry.height != texture->height())) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, texture->width(),
                                          texture->height());
        if (!entry.texture) {
            log::error(std::string("Cannot upload a picture: ") + SDL_GetError());
            uploads_.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        entry.owner = texture;
        entry.width = texture->width();
        entry.height = texture->height();
    }
    SDL_UpdateTexture(entry.texture, nullptr, texture->pixels(), texture->width() * 4);
    entry.version = texture->version();
    // The version is stored by now, so later draws find the upload and do not need the pixels.
    if (release_pixels_)
        texture->releasePixels();
    return entry.texture;
}

void SdlRenderer::releaseOrphans()
{
    std::erase_if(uploads_, [](auto& pair) {
        if (!pair.second.owner.expired())
            return false;
        SDL_DestroyTexture(pair.second.texture);
        return true;
    });
}

}
