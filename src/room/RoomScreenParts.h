#pragma once

#include "core/GameController.h"
#include "core/TopMenu.h"

#include <string>

namespace qm::room {

inline GameController& game() { return *GameController::Instance; }
inline TopMenu& header() { return game().top_menu->need<TopMenu>(); }
// The header hidden, as the room and its editors show themselves.
void hideHeader();
// The gallery's name for a photo taken today ("Qmere_img_202435_.png").
std::string todaysGalleryName();

}
