/*
 * Adds up frame time from zero at each enable and, past timeLimit, calls title.
 */
#include "core/AutoStartGame.h"

namespace qm {

void AutoStartGame::declare() { field("timeLimit", timeLimit); }

void AutoStartGame::onEnable() { time = 0; }

void AutoStartGame::update(float delta)
{
    if (time > timeLimit && title)
        title();
    time += delta;
}

}
