#pragma once

namespace qm {

class Engine;

// One line over the top of the screen for as long as the game runs: the player's saved game
// is there but cannot be opened, so nothing of this run is saved. It takes no taps.
void showSavingRefusedNotice(Engine& engine, bool english);

}
