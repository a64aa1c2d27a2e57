/*
 * Feeds hand-built SDL events to InputMapper and checks the game's input events that come out,
 * along with the Lifecycle value returned for each one. The small builders fill in just the SDL
 * fields a test needs, and feed() passes a sequence through the fixture's single mapper. That
 * mapper carries its geometry, held presses and text focus from one event to the next, so the
 * order within a sequence is part of what is tested. Positions come out in canvas units with the
 * origin at the bottom left, while SDL counts from the top left.
 */
#include "platform/sdl/InputMapper.h"

#include "SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace qm {
namespace {

using test::finger;
using test::mouseButton;
using test::mouseMotion;

SDL_Event window(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Builds a key press only; the tests send no matching release, so what they expect comes from the
// press alone.
SDL_Event key(SDL_Keycode code)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    return e;
}

// SDL keeps committed and composed text in different members of the event union, so the type
// decides which one is written. The copy stops one byte before the end of the buffer, and strncpy
// fills the unused part of that range with zeros, so a short string stays terminated.
SDL_Event text(Uint32 type, char const* s)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT)
        std::strncpy(e.text.text, s, sizeof e.text.text - 1);
    else
        std::strncpy(e.edit.text, s, sizeof e.edit.text - 1);
    return e;
}

// The expectation records a readable failure first; std::get then throws if the event is of
// another kind.
PointerEvent pointer(InputEvent const& e)
{
    EXPECT_TRUE(std::holds_alternative<PointerEvent>(e));
    return std::get<PointerEvent>(e);
}

// A window of 375 x 667 points drawn at 750 x 1334 pixels: canvas units are output pixels.
class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override { mapper.setGeometry(375, 667, 750, 1334); }
    // Returns only the events of this call, while the mapper keeps its state between calls. `last`
    // is overwritten for each event, so it ends up with the meaning of the final one.
    std::vector<InputEvent> feed(std::initializer_list<SDL_Event> events)
    {
        std::vector<InputEvent> out;
        for (SDL_Event const& e : events)
            last = mapper.map(e, out);
        return out;
    }

    InputMapper mapper;
    Lifecycle last = Lifecycle::None;
};

TEST_F(InputMapperTest, MousePressIsOnePointerWithTheOriginBottomLeft)
{
    // Five events give three: motion before the press and after the release is dropped. Points are
    // doubled to pixels and y is turned over, so (100, 600) becomes x = 200 and y = 1334 - 1200 =
    // 134.
    auto out = feed({mouseMotion(10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), mouseMotion(100, 600),
                     mouseButton(SDL_MOUSEBUTTONUP, 375, 667), mouseMotion(5, 5)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(pointer(out[0]).kind, PointerEvent::Kind::Down);
    EXPECT_EQ(pointer(out[0]).pointer_id, InputMapper::kMousePointerId);
    EXPECT_EQ(pointer(out[0]).position, (Vec2{0, 1334}));
    EXPECT_EQ(pointer(out[1]).kind, PointerEvent::Kind::Move);
    EXPECT_EQ(pointer(out[1]).position, (Vec2{200, 134}));
    EXPECT_EQ(pointer(out[2]).kind, PointerEvent::Kind::Up);
    EXPECT_EQ(pointer(out[2]).position, (Vec2{750, 0}));
}

TEST_F(InputMapperTest, TouchIsReadOnceNotAgainAsItsMouseEcho)
{
    // SDL repeats touches as mouse events marked SDL_TOUCH_MOUSEID, and mouse input as touches
    // marked SDL_MOUSE_TOUCHID. Both kinds of echo must be dropped, or one press would count
    // twice. Finger positions are fractions of the window: (0.5, 0.25) becomes x = 375 and y =
    // 1334 - 333.5 = 1000.5.
    auto out = feed({finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
                     mouseButton(SDL_MOUSEBUTTONDOWN, 187, 166, SDL_TOUCH_MOUSEID),
                     finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), mouseMotion(187, 333, SDL_TOUCH_MOUSEID),
                     finger(SDL_FINGERUP, 7, 0.5f, 0.5f),
                     mouseButton(SDL_MOUSEBUTTONUP, 187, 333, SDL_TOUCH_MOUSEID),
                     finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(pointer(out[0]).pointer_id, 7);
    EXPECT_EQ(pointer(out[0]).position, (Vec2{375, 1000.5f}));
    EXPECT_EQ(pointer(out[1]).kind, PointerEvent::Kind::Move);
    EXPECT_EQ(pointer(out[2]).kind, PointerEvent::Kind::Up);
}

TEST_F(InputMapperTest, LetterboxedWindowMapsBarsOutsideTheCanvas)
{
    // 1334 x 1334 pixels: the canvas is centred with bars of 292 pixels on each side.
    mapper.setGeometry(1334, 1334, 1334, 1334);
    // At scale 1 the left bar is subtracted from x: 292 becomes 0, and 100 becomes -192. The
    // release in the bar is still reported, with its position outside the canvas, so the press
    // gets its end.
    auto out = feed({mouseButton(SDL_MOUSEBUTTONDOWN, 292, 1334), mouseButton(SDL_MOUSEBUTTONUP, 100, 0)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(pointer(out[0]).position, (Vec2{0, 0}));
    EXPECT_LT(pointer(out[1]).position.x, 0);
    EXPECT_EQ(pointer(out[1]).position.y, 1334);
}

TEST_F(InputMapperTest, LosingTheWindowPausesAndCancelsHeldPresses)
{
    auto out = feed({finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), window(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(last, Lifecycle::Pause);
    ASSERT_EQ(out.size(), 2u);
    // The held finger gets a Cancel under its own id, so the press ends without counting as a
    // release.
    EXPECT_EQ(pointer(out[1]).kind, PointerEvent::Kind::Cancel);
    EXPECT_EQ(pointer(out[1]).pointer_id, 3);
    // The finger's late release is not an Up for a press that was cancelled.
    EXPECT_TRUE(feed({finger(SDL_FINGERUP, 3, 0.5f, 0.5f)}).empty());

    struct Case {
        Uint8 what;
        Lifecycle meaning;
    };
    for (Case c : {Case{SDL_WINDOWEVENT_MINIMIZED, Lifecycle::Pause}, Case{SDL_WINDOWEVENT_HIDDEN, Lifecycle::Pause},
                   Case{SDL_WINDOWEVENT_RESTORED, Lifecycle::Resume}, Case{SDL_WINDOWEVENT_FOCUS_GAINED, Lifecycle::Resume},
                   Case{SDL_WINDOWEVENT_MOVED, Lifecycle::None}}) {
        // Only the returned meaning matters here, so the events are ignored. A window event
        // without a meaning for the game, such as a move, must give None.
        feed({window(c.what)});
        EXPECT_EQ(last, c.meaning) << int(c.what);
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed({quit});
    EXPECT_EQ(last, Lifecycle::Quit);
}

TEST_F(InputMapperTest, KeysBecomeTextEditsOnlyWhileAFieldHasFocus)
{
    // Six keys give five events: B is dropped, and the phone's back key arrives as Escape.
    auto out = feed({key(SDLK_BACKSPACE), key(SDLK_RETURN), key(SDLK_SPACE), key(SDLK_AC_BACK), key(SDLK_b), key(SDLK_a)});
    ASSERT_EQ(out.size(), 5u) << "a letter is a key only when the game has a use for it";
    EXPECT_EQ(std::get<KeyEvent>(out[0]).key, Key::Backspace);
    EXPECT_EQ(std::get<KeyEvent>(out[1]).key, Key::Enter);
    EXPECT_EQ(std::get<KeyEvent>(out[2]).key, Key::Space);
    EXPECT_EQ(std::get<KeyEvent>(out[3]).key, Key::Escape);
    EXPECT_EQ(std::get<KeyEvent>(out[4]).key, Key::A);

    mapper.setTextInputActive(true);
    // With a field focused, six events give four. The A and Space keys are dropped, since typed
    // characters arrive through SDL_TEXTINPUT. Backspace and Return turn into text edits, while
    // Escape stays a key so that going back still works.
    out = feed({text(SDL_TEXTINPUT, "a"), key(SDLK_a), key(SDLK_BACKSPACE), key(SDLK_SPACE), key(SDLK_RETURN),
        key(SDLK_ESCAPE)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(std::get<TextEvent>(out[0]).kind, TextEvent::Kind::Commit);
    EXPECT_EQ(std::get<TextEvent>(out[1]).kind, TextEvent::Kind::Backspace);
    EXPECT_EQ(std::get<TextEvent>(out[2]).kind, TextEvent::Kind::Submit);
    EXPECT_EQ(std::get<KeyEvent>(out[3]).key, Key::Escape);
}

TEST_F(InputMapperTest, EscapeThePhonesBackKeyAndTheRightButtonAreOneBackAction)
{
    struct Case {
        char const* name;
        std::vector<SDL_Event> events;
        // A right click is a press and a release but must give one back action, not two.
        size_t backs;
        size_t pointer_events;  // only the left button presses the pointer
    };
    Case const cases[] = {
        {"Escape", {key(SDLK_ESCAPE)}, 1, 0},
        {"the phone's back key", {key(SDLK_AC_BACK)}, 1, 0},
        {"a right click", {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT),
                              mouseButton(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT)}, 1, 0},
        {"a right click while the left button is held",
            {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT),
                mouseButton(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_RIGHT), mouseButton(SDL_MOUSEBUTTONUP, 10, 10)},
            1, 2},
        {"a middle click", {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_MIDDLE),
                               mouseButton(SDL_MOUSEBUTTONUP, 10, 10, 0, SDL_BUTTON_MIDDLE)}, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<InputEvent> out;
        // Calls the mapper directly, because feed() takes an initializer list and the case holds a
        // vector. All cases share one mapper, so a case that presses the left button also has to
        // release it.
        for (SDL_Event const& e : c.events)
            mapper.map(e, out);
        size_t backs = 0;
        size_t pointer_events = 0;
        for (InputEvent const& e : out) {
            if (auto const* k = std::get_if<KeyEvent>(&e))
                backs += k->key == Key::Escape;
            pointer_events += std::holds_alternative<PointerEvent>(e);
        }
        EXPECT_EQ(backs, c.backs);
        EXPECT_EQ(pointer_events, c.pointer_events);
    }
}

// Fills both the precise and the whole-number amounts, as SDL does. The cast cuts 0.5 down to 0,
// so a half notch can be seen only in the precise fields. By default the event comes from a real
// mouse with normal scrolling.
SDL_Event wheel(float x, float y, int mouse_x, int mouse_y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL,
    Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.direction = direction;
    e.wheel.mouseX = mouse_x;
    e.wheel.mouseY = mouse_y;
    return e;
}

TEST_F(InputMapperTest, TheWheelIsNotchesWhereThePointerIs)
{
    struct Case {
        char const* name;
        SDL_Event event;
        std::optional<WheelEvent> expected;
    };
    // The position is converted like a press: (100, 67) becomes x = 200 and y = 1334 - 134 = 1200.
    // SDL reports flipped scrolling with the opposite sign, so -2 has to come out as 2.
    Case const cases[] = {
        {"one notch up", wheel(0, 1, 100, 67), WheelEvent{{200, 1200}, {0, 1}}},
        {"a touchpad's half notch right", wheel(0.5f, 0, 0, 0), WheelEvent{{0, 1334}, {0.5f, 0}}},
        {"natural scrolling", wheel(0, -2, 375, 667, SDL_MOUSEWHEEL_FLIPPED), WheelEvent{{750, 0}, {0, 2}}},
        {"a touch's echo", wheel(0, 1, 10, 10, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID), std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const out = feed({c.event});
        ASSERT_EQ(out.size(), c.expected ? 1u : 0u);
        // Nothing was produced for this case, so out[0] must not be read.
        if (!c.expected)
            continue;
        ASSERT_TRUE(std::holds_alternative<WheelEvent>(out[0]));
        EXPECT_EQ(std::get<WheelEvent>(out[0]).position, c.expected->position);
        EXPECT_EQ(std::get<WheelEvent>(out[0]).notches, c.expected->notches);
    }
}

TEST_F(InputMapperTest, ImeCompositionKeepsItsKeys)
{
    mapper.setTextInputActive(true);
    // While a composition is open, Backspace and Return belong to the input method and must
    // neither delete nor submit anything in the field. The commit ends the composition, so the
    // second Backspace is an edit again: five events give three.
    auto out = feed({text(SDL_TEXTEDITING, "たんて"), key(SDLK_BACKSPACE), key(SDLK_RETURN),
                     text(SDL_TEXTINPUT, "探偵"), key(SDLK_BACKSPACE)});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(std::get<TextEvent>(out[0]).kind, TextEvent::Kind::Composition);
    EXPECT_EQ(std::get<TextEvent>(out[0]).text, "たんて");
    EXPECT_EQ(std::get<TextEvent>(out[1]).kind, TextEvent::Kind::Commit);
    EXPECT_EQ(std::get<TextEvent>(out[1]).text, "探偵");
    EXPECT_EQ(std::get<TextEvent>(out[2]).kind, TextEvent::Kind::Backspace);
}

}
}
