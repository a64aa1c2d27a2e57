#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/base/Log.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#endif
#ifdef QM_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace qm {

namespace {

#ifdef __EMSCRIPTEN__
// A page's main thread must never block; the browser stops its animation frames by itself while
// the page is hidden, and the page is always on a display.
constexpr bool kPageInBrowser = true;
#else
constexpr bool kPageInBrowser = false;
#endif

SDL_Point defaultSize()
{
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)
        return {375, 667};
    int const height = std::max(333, static_cast<int>(usable.h * 0.9f));
    int const width = static_cast<int>(std::lround(height * kCanvasWidth / kCanvasHeight));
    return {width, height};
}

SDL_Renderer* createRenderer(SDL_Window* window, bool vsync, RendererKind kind)
{
    if (kind == RendererKind::Software)
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    Uint32 const sync = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | sync))
        return r;
    if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0))
        return r;
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}

bool SdlWindow::startVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Touches are read as touches, the mouse as the mouse: neither is echoed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a display SDL would fall back to drawing into nothing (its offscreen and dummy
    // drivers): a window nobody sees. Those run only when asked for by SDL_VIDEODRIVER.
    bool const driver_chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    auto const no_display = [](std::string const& why) {
        log::error("No display to open the window on (" + why +
                   "); run with --headless, or under Xvfb (xvfb-run ./run.sh)");
    };
    if (!kPageInBrowser && !driver_chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        no_display("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        no_display(SDL_GetError());
        return false;
    }
    std::string const driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driver_chosen && (driver == "offscreen" || driver == "dummy")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        no_display("only SDL's " + driver + " driver started");
        return false;
    }
    return true;
}

Vec2 SdlWindow::plannedSize(WindowOptions const& options)
{
    if (options.width > 0 && options.height > 0)
        return {static_cast<float>(options.width), static_cast<float>(options.height)};
    SDL_Point const size = defaultSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

std::unique_ptr<SdlWindow> SdlWindow::open(WindowOptions const& options)
{
    if (!startVideo())
        return nullptr;
    Vec2 const planned = plannedSize(options);
    SDL_Point const size{static_cast<int>(planned.x), static_cast<int>(planned.y)};
    // The software renderer presents through the window's own frame buffer, not through GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, options.renderer == RendererKind::Software ? "0" : "1");
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        log::error(std::string("Cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 188, 333);
    SDL_Renderer* renderer = createRenderer(window, options.vsync, options.renderer);
    if (!renderer) {
        log::error(std::string("Cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL starts text input on desktops by itself; ours begins when a field takes focus.
    SDL_StopTextInput();
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), sdl_renderer_(renderer), renderer_(std::make_unique<SdlRenderer>(renderer))
{
    renderer_->releasePixelsAfterUpload();
    updateGeometry();
}

SdlWindow::~SdlWindow()
{
#ifdef QM_ADDRESS_SANITIZER
    // Leaks are looked for here, once, while the graphics driver is still loaded: once SDL has
    // unloaded it, the driver's own allocations could no longer be named, nor told from ours.
    __lsan_do_leak_check();
#endif
    if (text_input_)
        SDL_StopTextInput();
    renderer_.reset();
    SDL_DestroyRenderer(sdl_renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL running, also end what video started behind it (its D-Bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

void SdlWindow::updateGeometry()
{
    int window_width = 0;
    int window_height = 0;
    int output_width = 0;
    int output_height = 0;
    SDL_GetWindowSize(window_, &window_width, &window_height);
    SDL_GetRendererOutputSize(sdl_renderer_, &output_width, &output_height);
    input_.setGeometry(window_width, window_height, output_width, output_height);
}

Lifecycle SdlWindow::pollEvents(std::vector<InputEvent>& out)
{
    Lifecycle result = Lifecycle::None;
    SDL_Event event;
    // While minimised there is nothing to draw: sleep until something happens.
    while (minimised_ && !kPageInBrowser ? SDL_WaitEvent(&event) : SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            redraw_ = true;
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: updateGeometry(); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
            default: break;
            }
        }
        Lifecycle const meaning = input_.map(event, out);
        if (meaning == Lifecycle::Quit)
            return meaning;
        // The game hears of a pause before the loop goes to sleep.
        if (meaning == Lifecycle::Pause)
            return meaning;
        if (meaning != Lifecycle::None)
            result = meaning;
    }
    return result;
}

void SdlWindow::present()
{
    SDL_RenderPresent(sdl_renderer_);
}

void SdlWindow::startTextInput(Rect field)
{
    int window_width = 0;
    int window_height = 0;
    int output_width = 0;
    int output_height = 0;
    SDL_GetWindowSize(window_, &window_width, &window_height);
    SDL_GetRendererOutputSize(sdl_renderer_, &output_width, &output_height);
    CanvasView const view = CanvasView::fit(output_width, output_height);
    // The field's top-left corner in output pixels, then in window coordinates.
    Vec2 const top_left = view.worldToOutput({field.x, field.y + field.h});
    float const to_window_x = output_width > 0 ? static_cast<float>(window_width) / output_width : 1;
    float const to_window_y = output_height > 0 ? static_cast<float>(window_height) / output_height : 1;
    SDL_Rect rect{static_cast<int>(top_left.x * to_window_x), static_cast<int>(top_left.y * to_window_y),
                  static_cast<int>(field.w * view.scale_x * to_window_x),
                  static_cast<int>(field.h * view.scale_y * to_window_y)};
    SDL_SetTextInputRect(&rect);
    if (!text_input_)
        SDL_StartTextInput();
    text_input_ = true;
    input_.setTextInputActive(true);
}

void SdlWindow::stopTextInput()
{
    if (text_input_)
        SDL_StopTextInput();
    text_input_ = false;
    input_.setTextInputActive(false);
}

}
