/*
 * Translates one SDL event at a time: map appends any resulting input events to the caller's list
 * and returns what the event means for the application. Mouse and finger positions are first
 * brought to output pixels and then through the view to canvas units, so setGeometry has to follow
 * each size change. The set of held pointers decides which moves and releases are passed on. Key
 * presses go through keyDown, where the text input and composition flags decide whether they edit
 * text, are dropped or become game keys.
 */
#include "platform/sdl/InputMapper.h"

#include <SDL.h>

#include <optional>

namespace qm {

void InputMapper::setGeometry(int window_width, int window_height, int output_width,
                              int output_height)
{
    view_ = CanvasView::fit(output_width, output_height);
    output_width_ = output_width;
    output_height_ = output_height;
    // A window 375 points wide on an output of 750 pixels gives 2. A window size of zero falls
    // back to 1 instead of dividing by zero.
    points_to_pixels_x_ = window_width > 0 ? static_cast<float>(output_width) / window_width : 1;
    points_to_pixels_y_ = window_height > 0 ? static_cast<float>(output_height) / window_height : 1;
}

void InputMapper::setTextInputActive(bool active)
{
    text_input_ = active;
    // A composition left unfinished when the field closes would otherwise keep blocking keys in
    // the next one.
    if (!active)
        composing_ = false;
}

Vec2 InputMapper::fromWindow(float x, float y) const
{
    return view_.toWorld({x * points_to_pixels_x_, y * points_to_pixels_y_});
}

Vec2 InputMapper::fromNormalised(float x, float y) const
{
    // Finger positions arrive as fractions of the window from 0 to 1, so they scale by the output
    // size and need no points-to-pixels factor.
    return view_.toWorld({x * output_width_, y * output_height_});
}

void InputMapper::cancelPointers(std::vector<InputEvent>& out)
{
    // Finger positions aren't stored, so every Cancel carries the last mouse position, whichever
    // pointer it ends.
    for (int64_t id : pressed_)
        out.push_back(PointerEvent{PointerEvent::Kind::Cancel, id, last_mouse_});
    // Once the set is empty, a late release or move of a cancelled pointer finds no entry and is
    // dropped, so no Up follows its Cancel.
    pressed_.clear();
}

Lifecycle InputMapper::map(SDL_Event const& event, std::vector<InputEvent>& out)
{
    using Kind = PointerEvent::Kind;
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        return Lifecycle::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
        // The release may never reach a window in the background, so held presses end before the
        // pause is reported.
        cancelPointers(out);
        return Lifecycle::Pause;
    case SDL_APP_DIDENTERFOREGROUND:
        return Lifecycle::Resume;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Minimising can bring several of these events in a row; the later ones find no held
            // pointers and only repeat the Pause.
            cancelPointers(out);
            return Lifecycle::Pause;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return Lifecycle::Resume;
        default:
            return Lifecycle::None;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive a second time as mouse events; the finger events are the ones we read.
        if (event.button.which == SDL_TOUCH_MOUSEID)
            return Lifecycle::None;
        // The right button is the desktop's back, as Escape and the phone's back key are.
        if (event.button.button == SDL_BUTTON_RIGHT) {
            // Only the press counts, so one click gives one Escape; the release is swallowed.
            if (event.type == SDL_MOUSEBUTTONDOWN)
                out.push_back(KeyEvent{Key::Escape});
            return Lifecycle::None;
        }
        if (event.button.button != SDL_BUTTON_LEFT)
            return Lifecycle::None;
        last_mouse_ = fromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            pressed_.insert(kMousePointerId);
            out.push_back(PointerEvent{Kind::Down, kMousePointerId, last_mouse_});
        } else if (pressed_.erase(kMousePointerId)) {
            // erase returns 0 if the press was cancelled or never seen here, so an Up is sent only
            // for a pointer that had its Down.
            out.push_back(PointerEvent{Kind::Up, kMousePointerId, last_mouse_});
        }
        return Lifecycle::None;
    }
    case SDL_MOUSEMOTION:
        // Motion without the left button held is not passed on, so the engine sees drags but no
        // hovering.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !pressed_.contains(kMousePointerId))
            return Lifecycle::None;
        last_mouse_ = fromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        out.push_back(PointerEvent{Kind::Move, kMousePointerId, last_mouse_});
        return Lifecycle::None;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
            return Lifecycle::None;
        // SDL reports a flipped wheel with its signs reversed; the factor -1 turns them back, so a
        // delta of -2 becomes 2.
        float const flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        Vec2 const at = fromWindow(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY));
        out.push_back(WheelEvent{at, Vec2{event.wheel.preciseX, event.wheel.preciseY} * flip});
        return Lifecycle::None;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // On phones the mouse is reported as touches too; those come from the mouse "device".
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return Lifecycle::None;
        // Finger ids share the set of held pointers with the mouse's id, so cancelPointers ends
        // both kinds in one pass.
        int64_t const id = event.tfinger.fingerId;
        Vec2 const at = fromNormalised(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) {
            pressed_.insert(id);
            out.push_back(PointerEvent{Kind::Down, id, at});
        } else if (event.type == SDL_FINGERUP) {
            if (pressed_.erase(id))
                out.push_back(PointerEvent{Kind::Up, id, at});
        } else if (pressed_.contains(id)) {
            // A finger whose press was cancelled stays silent until it goes down again.
            out.push_back(PointerEvent{Kind::Move, id, at});
        }
        return Lifecycle::None;
    }
    case SDL_TEXTINPUT:
        // Committed text ends the composition, so Backspace and Return act on the field again.
        composing_ = false;
        out.push_back(TextEvent{TextEvent::Kind::Commit, event.text.text});
        return Lifecycle::None;
    case SDL_TEXTEDITING:
        // An empty composition means the IME has dropped its text, which hands the keys back.
        composing_ = event.edit.text[0] != '\0';
        out.push_back(TextEvent{TextEvent::Kind::Composition, event.edit.text});
        return Lifecycle::None;
    case SDL_TEXTEDITING_EXT:
        composing_ = event.editExt.text && event.editExt.text[0] != '\0';
        // A null text counts as an empty composition; the event is built before the free below
        // because it reads the same buffer.
        out.push_back(TextEvent{TextEvent::Kind::Composition, event.editExt.text ? event.editExt.text : ""});
        // The long composition text is ours to free.
        SDL_free(event.editExt.text);
        return Lifecycle::None;
    case SDL_KEYDOWN:
        keyDown(event, out);
        return Lifecycle::None;
    default:
        return Lifecycle::None;
    }
}

// Sorts a key press in two stages. With text input active, editing keys become text events and
// printable ones are dropped, since their characters arrive through SDL_TEXTINPUT. Whatever is
// left, such as Escape, Tab or the arrows, goes on to the key table as it does without a field.
void InputMapper::keyDown(SDL_Event const& event, std::vector<InputEvent>& out)
{
    SDL_Keycode const code = event.key.keysym.sym;
    if (text_input_) {
        // While the IME composes, it owns these keys.
        if (composing_)
            return;
        if (code == SDLK_BACKSPACE) {
            out.push_back(TextEvent{TextEvent::Kind::Backspace, {}});
            return;
        }
        if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
            out.push_back(TextEvent{TextEvent::Kind::Submit, {}});
            return;
        }
        // A typed character (a blank, a letter) is text for the field, not a key for the game.
        if (code >= SDLK_SPACE && code < 127)
            return;
    }
    // Repeats are dropped only after the text stage, so a held Backspace keeps deleting in a
    // field, while a held game key fires once.
    if (event.key.repeat)
        return;
    // Stays empty for a key the table doesn't list, and then no event is sent.
    std::optional<Key> key;
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: key = Key::Enter; break;
    case SDLK_SPACE: key = Key::Space; break;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: key = Key::Escape; break;
    case SDLK_LEFT: key = Key::Left; break;
    case SDLK_RIGHT: key = Key::Right; break;
    case SDLK_UP: key = Key::Up; break;
    case SDLK_DOWN: key = Key::Down; break;
    case SDLK_BACKSPACE: key = Key::Backspace; break;
    case SDLK_TAB: key = Key::Tab; break;
    case SDLK_PAGEUP: key = Key::PageUp; break;
    case SDLK_PAGEDOWN: key = Key::PageDown; break;
    case SDLK_F5: key = Key::F5; break;
    case SDLK_F9: key = Key::F9; break;
    case SDLK_a: key = Key::A; break;
    case SDLK_h: key = Key::H; break;
    default: break;
    }
    if (key)
        out.push_back(KeyEvent{*key});
}

}
