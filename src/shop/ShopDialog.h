#pragma once

#include "core/PopUp.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

// Destroys the dialog of that name in the pop-up layer, when there is one.
void destroyPopUp(std::string_view name);

// A set's side story can be read from the shop in the novel player (text mode has no reading
// screen of side stories yet).
bool sideStoryReadable();
// Selects the bought side story `story` for reading: its pair and number, and the character
// shown to come back to. Returns its title in the display language.
std::string selectSideStory(std::string const& story);
// Starts the side story `story` from the shop and hides the item list.
void readSideStoryFromShop(std::string const& story);

// The balance, "<size=24>" + price + " <size=20>Points" and the other point texts.
std::string priceLabel(std::string const& price);

}
