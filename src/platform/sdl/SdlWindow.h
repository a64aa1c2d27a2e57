#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/sdl/InputMapper.h"
#include "platform/sdl/SdlRenderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace qm {

// SDL's accelerated renderer, or its own software one drawn straight into the window (no GL at
// all: for machines without a GPU, where a software GL would be slower to start and far bigger).
enum class RendererKind { Gpu, Software };

struct WindowOptions {
    std::string title = "Quillmere";
    // Zero: a size that fits the desktop (most of the usable height, the canvas' proportions).
    int width = 0;
    int height = 0;
    // Off for runs that should go as fast as they can (a fixed number of frames, scripts).
    bool vsync = true;
    RendererKind renderer = RendererKind::Gpu;
};

// The desktop window: SDL video, a resizable window showing the canvas letterboxed, its
// renderer, input and IME. One per process.
class SdlWindow {
public:
    // Starts SDL's video. False, after one log line that says why (no display: a hint to use
    // --headless or Xvfb). open() calls it; calling it first lets other start-up work run
    // while the window is made.
    static bool startVideo();
    // The size in window coordinates that open() will use (after startVideo).
    static Vec2 plannedSize(WindowOptions const& options);
    // Null, after one log line that says why.
    static std::unique_ptr<SdlWindow> open(WindowOptions const& options);
    ~SdlWindow();
    SdlWindow(SdlWindow const&) = delete;
    SdlWindow& operator=(SdlWindow const&) = delete;

    // Takes every waiting event. While the window is minimised it sleeps until one comes.
    Lifecycle pollEvents(std::vector<InputEvent>& out);
    bool minimised() const { return minimised_; }

    // Whether the window must be drawn again though the game's picture did not change (it was
    // uncovered, resized or shown again); reading it clears it.
    bool takeRedraw() { return std::exchange(redraw_, false); }
    void draw(DrawList const& list) { renderer_->drawToOutput(list); }
    void present();
    SdlRenderer& renderer() { return *renderer_; }

    // IME: the field's rect in canvas units (origin bottom left), for the candidate box.
    void startTextInput(Rect field);
    void stopTextInput();

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    void updateGeometry();

    SDL_Window* window_;
    SDL_Renderer* sdl_renderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    InputMapper input_;
    bool minimised_ = false;
    bool text_input_ = false;
    bool redraw_ = true;
};

}
