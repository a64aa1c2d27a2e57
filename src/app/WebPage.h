#pragma once

namespace qm {

class AppLoop;
class Engine;

// The game inside a web page: one frame on each of the browser's animation frames, for as long as
// the page is open (never returns; the loop, engine and everything they use stay alive). The page
// script (web/shell.js) reaches the game through the functions WebPage.cpp exports: the browser's
// back, and the questions the browser tests ask.
[[noreturn]] void runInPage(AppLoop& loop, Engine& engine);

}
