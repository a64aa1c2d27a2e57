#pragma once

#include <memory>

#include "platform/sdl/SdlRenderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace qm {

// SDL's software renderer over a picture in memory: draws the same draw lists as the window
// where there is no display (headless screenshots, tests). Needs no SDL subsystem.
class SoftwareCanvas {
public:
    // Null, with a log line, when the surface or renderer cannot be made.
    static std::unique_ptr<SoftwareCanvas> create(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(SoftwareCanvas const&) = delete;
    SoftwareCanvas& operator=(SoftwareCanvas const&) = delete;

    SdlRenderer& renderer() { return *renderer_; }
    // The surface's pixels as a texture, after drawToOutput.
    TexturePtr read() const;

private:
    SoftwareCanvas(SDL_Surface* surface, SDL_Renderer* renderer);

    SDL_Surface* surface_;
    SDL_Renderer* sdl_renderer_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}
