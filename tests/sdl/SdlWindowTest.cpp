/*
 * Pushes window and quit events onto SDL's queue and checks the lifecycle value that pollEvents
 * makes of them, and that text input follows its start and stop calls. The driver must be chosen
 * before the window opens. The queue is emptied after that, so that events from opening the window
 * don't mix with those of a test.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace qm {
namespace {

// SDL's dummy video driver: a window with no display, enough for the event loop.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        window = SdlWindow::open({"test", 375, 667, false, RendererKind::Software});
        ASSERT_TRUE(window);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        window.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    static void push(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, MinimisingPausesTheGameBeforeTheLoopSleeps)
{
    push(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT_RESTORED);
    std::vector<InputEvent> events;
    // The first poll has to stop at the pause and leave the restore queued for the second; read
    // together, the resume would hide the pause.
    EXPECT_EQ(window->pollEvents(events), Lifecycle::Pause);
    EXPECT_TRUE(window->minimised());
    EXPECT_EQ(window->pollEvents(events), Lifecycle::Resume);
    EXPECT_FALSE(window->minimised());
}

TEST_F(SdlWindowTest, QuitOutranksWhatCameBefore)
{
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::vector<InputEvent> events;
    // One poll has to reach the quit although another event is queued ahead of it.
    EXPECT_EQ(window->pollEvents(events), Lifecycle::Quit);
}

TEST_F(SdlWindowTest, TextInputRunsOnlyWhileAFieldHasFocus)
{
    EXPECT_FALSE(SDL_IsTextInputActive());
    window->startTextInput({100, 200, 300, 80});
    EXPECT_TRUE(SDL_IsTextInputActive());
    window->stopTextInput();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}
}
