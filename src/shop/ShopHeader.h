#pragma once

#include <string>

namespace qm {

// The header of the shop screens: title, back and info shown and faded in, no subtitle, no
// autosave button.
void showShopHeader(std::string const& title);
// The header's parts fade out as a shop screen is left.
void fadeShopHeaderOut();

}
