/*
 * Pairs an SDL surface in memory with a software renderer that draws into it, and puts an
 * SdlRenderer on top. Draw through renderer(), then call read() for a copy that later drawing does
 * not change. The surface and the SDL renderer are owned here.
 */
#include "platform/sdl/SoftwareCanvas.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/base/Log.h"

namespace qm {

std::unique_ptr<SoftwareCanvas> SoftwareCanvas::create(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::error(std::string("Cannot make a picture to draw into: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log::error(std::string("Cannot start the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SoftwareCanvas>(new SoftwareCanvas(surface, renderer));
}

SoftwareCanvas::SoftwareCanvas(SDL_Surface* surface, SDL_Renderer* renderer)
    : surface_(surface), sdl_renderer_(renderer), renderer_(std::make_unique<SdlRenderer>(renderer))
{
}

SoftwareCanvas::~SoftwareCanvas()
{
    // The order is the reverse of creation: the SdlRenderer's textures belong to the SDL renderer,
    // which in turn draws into the surface.
    renderer_.reset();
    SDL_DestroyRenderer(sdl_renderer_);
    SDL_FreeSurface(surface_);
}

TexturePtr SoftwareCanvas::read() const
{
    auto texture = std::make_shared<Texture>(surface_->w, surface_->h);
    SDL_LockSurface(surface_);
    // Surface rows may be padded, so the source advances by pitch and the copy by four bytes a
    // pixel.
    for (int y = 0; y < surface_->h; ++y)
        std::memcpy(texture->pixels() + static_cast<size_t>(y) * surface_->w * 4,
                    static_cast<uint8_t const*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch,
                    static_cast<size_t>(surface_->w) * 4);
    SDL_UnlockSurface(surface_);
    texture->markChanged();
    return texture;
}

}
