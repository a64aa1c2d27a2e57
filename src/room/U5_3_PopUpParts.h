#pragma once

#include "content/StrItem.h"
#include "platform/engine/Object.h"

#include <optional>
#include <string>
#include <string_view>

namespace qm::room {

void setText(Object& popup, std::string_view path, std::string text);
void showPart(Object& popup, std::string_view path, bool on);

// Which of the two item pop-ups shows a row: they picture room items at different sizes.
enum class ItemPopUp { Purchase, Info };

// "Bg/Name", "Bg/Info" (hidden when empty) and the picture "Bg/Image" of `row`, an item of
// `kind` (a clothes kind, 7 to 9 the room items, 14 a friend); `mode` 1 pictures a setup.
void fillItem(Object& popup, ItemPopUp which, StrItem const& row, int kind, int mode);

// The side story `story` (a `Sub` id) in the display language.
std::string storyTitle(std::string_view story);

// The folder of the editor's tiles of `kind` from the scene's root; none for a kind no editor
// lists.
std::optional<std::string_view> tileFolder(int kind);

}
