#pragma once

#include <string>
#include <string_view>

namespace qm {

class GameController;

// The end of a story read to its last line, in either reading mode: its reward (once, into
// point_free, saved in the same write as its claim) and a short notice that names what was read
// and the points it gave. The notice takes no taps and goes by itself, so the chain to the next
// chapter goes on under it.
void endOfMainChapter(GameController& game, int pair, int volume, int chapter);
void endOfSideStory(GameController& game, std::string_view id);
// The home screen's daily bonus for today (the server's day when the server clock answered in
// this run, else the device's); its notice when it was given.
void dailyBonus(GameController& game);

}
