#pragma once

#include "content/Str.h"
#include "core/GameController.h"
#include "core/TopMenu.h"
#include "platform/engine/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <string>

namespace qm::room {

inline GameController& game() { return *GameController::Instance; }
inline TopMenu& header() { return game().top_menu->need<TopMenu>(); }
// The header hidden, as the room and its editors show themselves.
void hideHeader();
// The gallery's name for a photo taken today ("Qmere_img_202435_.png").
std::string todaysGalleryName();
// A copy of Room/Stage drawn from the record of `chara`: the whole room with its visitor (the
// room and the friend invitation), or without the visitor (the dress-up and decoration editors).
void drawRoom(Object& stage, int chara);
void drawRoomWithoutVisitor(Object& stage, int chara);
// A column of the outfit record of `chara`; empty for a column the record lacks.
std::string getHuku(int chara, int column);
void setHuku(int chara, int column, std::string const& value);
// The shown tile of an editor's list named `id`; null when there is none.
Object* tileNamed(Object const& content, std::string_view id);
// Slides an editor's list panel to local x and shows its scroll view from the top.
void slideListIn(Object& panel, float x, Object& scrollView);
void slideListOut(Object& panel, float x);
// The rows of a shared room list whose release condition holds.
std::vector<StrItem const*> releasedRows(StrList const& rows);
// Calls `tile` for each released row as an editor lists them: the owned ones first in the order
// bought, then the others in the order of the table, with `set` when a row is sold together
// with a side story not owned yet.
void listOwnedFirst(std::vector<StrItem const*> const& released, StringList const& owned,
    std::function<void(StrItem const& row, bool owned, bool set)> const& tile);
// The editors' save check: the record holds every change; it offers the way back to the room.
void openSaveCheck(ObjectPtr const& popup);

}
