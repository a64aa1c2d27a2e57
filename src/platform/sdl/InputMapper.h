#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/sdl/CanvasView.h"

union SDL_Event;

namespace qm {

// What a window event means for the application as a whole.
enum class Lifecycle { None, Pause, Resume, Quit };

// Turns SDL events into the engine's input: one pointer stream in canvas units with the origin at
// the bottom left, text and IME composition, keys; and the window's pause / resume / quit.
class InputMapper {
public:
    static constexpr int64_t kMousePointerId = -1;

    // Window size in SDL's window coordinates and the renderer's output in pixels; they differ on
    // high-density screens.
    void setGeometry(int window_width, int window_height, int output_width, int output_height);
    // While a text field has focus, Backspace and Return edit its text instead of being keys.
    void setTextInputActive(bool active);

    // Consumes the event: the long IME composition text it may carry is freed here.
    Lifecycle map(SDL_Event const& event, std::vector<InputEvent>& out);

    // Ends every press still held (the window went to the background): one Cancel each.
    void cancelPointers(std::vector<InputEvent>& out);

private:
    Vec2 fromWindow(float x, float y) const;
    Vec2 fromNormalised(float x, float y) const;
    void keyDown(SDL_Event const& event, std::vector<InputEvent>& out);

    CanvasView view_ = CanvasView::fit(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
    float points_to_pixels_x_ = 1;
    float points_to_pixels_y_ = 1;
    int output_width_ = static_cast<int>(kCanvasWidth);
    int output_height_ = static_cast<int>(kCanvasHeight);
    bool text_input_ = false;
    bool composing_ = false;
    std::set<int64_t> pressed_;
    Vec2 last_mouse_;
};

}
