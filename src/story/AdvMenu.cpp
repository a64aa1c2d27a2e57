/*
 * Forwards the novel player's buttons to the game: back goes to StoryLaunch, and the menu button
 * toggles the common menu in the save window.
 */
#include "story/AdvMenu.h"

#include "core/GameController.h"
#include "core/Kyotu.h"
#include "core/TopMenu.h"
#include "story/StoryLaunch.h"

namespace qm {

void AdvMenu::backButtonClicked() { StoryLaunch::of(game_).StopReadingAndBack(); }

void AdvMenu::endSinario()
{
    for (auto const& child : game_.save_window->children()) {
        // A destroyed menu may still be among the children, so it is passed over and a new one can
        // open.
        if (auto* menu = child->get<Kyotu>(); menu && !child->destroyed()) {
            menu->close();
            return;
        }
    }
    game_.top_menu->need<TopMenu>().ShowKyotuNovelLayer();
}

}
