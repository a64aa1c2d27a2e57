#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/DrawList.h"
#include "platform/gfx/Texture.h"
#include "platform/sdl/CanvasView.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace qm {

// Draws the engine's draw lists with an SDL_Renderer: the window's GPU renderer, or a software
// renderer over a surface when there is no display. Pictures are uploaded on first use and again
// when their version changes; uploads of textures nobody holds any more are freed after a frame.
class SdlRenderer {
public:
    // The renderer is borrowed and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(SdlRenderer const&) = delete;
    SdlRenderer& operator=(SdlRenderer const&) = delete;

    // Draws over the whole output of the renderer: bars in black, the canvas scaled to fit.
    void drawToOutput(DrawList const& list);
    // Renders the list into an offscreen target of the given size (the canvas stretched over it)
    // and reads the pixels back. Null, with a log line, when the renderer cannot do it.
    TexturePtr renderToTexture(DrawList const& list, int width, int height);
    // The canvas at its own size, 750 x 1334.
    TexturePtr capture(DrawList const& list);

    // From now on a picture that allows it loses its main-memory copy once uploaded (the
    // window's renderer: its captures read back what it drew, never those copies).
    void releasePixelsAfterUpload() { release_pixels_ = true; }

    CanvasView outputView() const;
    size_t uploadedTextureCount() const { return uploads_.size(); }

private:
    struct Upload {
        std::weak_ptr<Texture> owner;
        SDL_Texture* texture = nullptr;
        uint32_t version = 0;
        int width = 0;
        int height = 0;
    };

    void drawItems(DrawList const& list, CanvasView const& view);
    SDL_Texture* upload(TexturePtr const& texture);
    void releaseOrphans();

    SDL_Renderer* renderer_;
    std::unordered_map<Texture const*, Upload> uploads_;
    SDL_Texture* target_ = nullptr;
    int target_width_ = 0;
    int target_height_ = 0;
    bool release_pixels_ = false;
};

}
