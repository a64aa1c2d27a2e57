#include "app/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <variant>

#include "app/AppLoop.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TreeDump.h"

namespace qm {
namespace {

AppLoop* g_loop = nullptr;
Engine* g_engine = nullptr;
// The last answer handed to the page; valid until the next call.
std::string g_answer;

void frame()
{
    if (!g_loop->frame()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (g_loop->frameCount() == 1)
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
}

char const* answer(std::string text)
{
    g_answer = std::move(text);
    return g_answer.c_str();
}

}

[[noreturn]] void runInPage(AppLoop& loop, Engine& engine)
{
    g_loop = &loop;
    g_engine = &engine;
    // Everything the game runs with lives in the frames of main() and its callees down to here.
    // Handing control back to the browser unwinds to main() and would give those frames to the
    // next call into the program: the page keeps the stack from here on instead (page.js).
    EM_ASM(Module.quillmereStackFloor = stackSave(););
    emscripten_set_main_loop(frame, 0, 1);
    __builtin_unreachable();
}

}

extern "C" {

// The browser's back (gesture, button, history) is the phone's back key: the header's back.
EMSCRIPTEN_KEEPALIVE void qm_back()
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// "x y" of where a tap on the object at `path` lands, in canvas units with the origin at the bottom
// left (as pointer events carry them), or
// "error: " and why it cannot be tapped.
EMSCRIPTEN_KEEPALIVE char const* qm_tap_point(char const* path)
{
    if (!qm::g_loop)
        return qm::answer("error: the game has not started");
    auto const where = qm::g_loop->tapPosition(path);
    if (auto const* problem = std::get_if<std::string>(&where))
        return qm::answer("error: " + *problem);
    qm::Vec2 const at = std::get<qm::Vec2>(where);
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", at.x, at.y);
    return qm::answer(text);
}

// The object tree as the desktop's --dump-tree writes it.
EMSCRIPTEN_KEEPALIVE char const* qm_tree()
{
    return qm::answer(qm::g_engine ? qm::dumpTree(qm::g_engine->root()) : std::string());
}

// The last frame as a canvas-sized PNG file in the page's memory; empty, or what went wrong.
EMSCRIPTEN_KEEPALIVE char const* qm_capture(char const* file)
{
    if (!qm::g_loop)
        return qm::answer("the game has not started");
    return qm::answer(qm::g_loop->screenshot(file).value_or(""));
}

}
