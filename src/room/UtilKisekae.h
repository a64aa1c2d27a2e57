#pragma once

#include "content/HitStrItem.h"
#include "content/Str.h"
#include "data/SaveData.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class DataFolder;
class MainCharacter;
class Object;
class RawImage;
class SubCharacter;

// Outfit and room composition: how a character and its room are drawn from the character's
// outfit record (a row of `kisekae`). Every room screen and the shop's character screen call
// these, so that each draws alike. A damaged record draws what it can, hides the rest and logs
// one line for each damaged column; nothing here writes to the record.
namespace Util {

// The columns of an outfit record that are read; the others are carried along unread.
namespace KisekaeColumn {
inline constexpr int OUTER = 0, TOPS = 1, BOTTOMS = 2, SHOES = 3, ACCESSORIES = 4, FACE = 5, KABEGAMI = 7,
                     ITEM_L = 8, ITEM_SLOTS = 9, VISITOR = 14, SETUP = 15;
}

// The accessory groups of a character display, as `kigae` kinds.
inline constexpr int KIND_ACCESS1 = 104, KIND_ACCESS2 = 105, KIND_ACCESS3 = 106;

// Draws one layer group: kinds 0..3 a garment into its own group, 104..106 an accessory into
// accessory group 1..3, 5 the face part, 15 a setup (into the tops, blanking the bottoms).
void kigae(Str const& str, int chara, int kind, std::string_view id, MainCharacter& display);
// Draws the three accessories of the character's own record, ordered by stacking number.
void kigaeAce(Str const& str, StringGrid const& kisekae, int chara, MainCharacter& display);
// Composes character `chara` from its record: body at its room offset and size, base face,
// setup or bottoms and tops, outer, shoes, accessories, face part.
void kisekaeChara(Str const& str, StringGrid const& kisekae, int chara, MainCharacter& display);
// Shows the visitor of the record in `row` (character id - 1): nobody, a main character in its
// own outfit, or a friend; the host moves aside when somebody visits. (`friend` is a word of
// the language, hence the underscore.)
void friend_(Str const& str, StringGrid const& kisekae, int row, MainCharacter& host, MainCharacter& guestMain,
             SubCharacter& guestSub);
// The size of a character's body picture in canvas units; 750 x 1334 for another id.
Vec2 getCharaImageSize(int chara);

// Fill a room-item holder ("ItemL", "ItemS/0".."ItemS/2", "ItemT/3".."ItemT/5") from the large
// item entry (column 8) and the slot list (column 9). Screens call them in the order L, S, T.
void setItemL(Str const& str, int chara, std::string_view entry, Object& holder);
void setItemS(Str const& str, int chara, std::string_view slots, Object& holder);
void setItemT(Str const& str, int chara, std::string_view slots, Object& holder);
// Shows the wallpaper of the record (column 7) in the room's background.
void setKabegami(Str const& str, int chara, std::string_view id, RawImage& background);
// Composes the whole room of `chara` from its record: the character, the visitor, the room
// items and the wallpaper, as the room screens show it.
struct RoomDisplay {
    MainCharacter& host;
    MainCharacter& guestMain;
    SubCharacter& guestSub;
    Object& items;
    RawImage& background;
};
void kisekaeRoom(Str const& str, StringGrid const& kisekae, int chara, RoomDisplay const& room);
// The room without its people: the room items and the wallpaper of the record (the editors).
void setRoom(Str const& str, StringGrid const& kisekae, int chara, Object& items, RawImage& background);

// Entry n (0-based) of a "."-separated list; "non" when the list has no entry n.
std::string getAccessoriesStr(int n, std::string_view list);

// Where the item of a side-story set is searched, by its image name: the list, the folder of
// its shop pictures and the owner (a character id, -1 for the shared lists).
struct SetItemPlace {
    std::string_view list;
    std::string folder;
    int32_t owner_id = 0;
};
std::optional<SetItemPlace> getSetItemPlace(std::string_view name);
// The item a side story is sold together with, found by the item's image name.
std::optional<HitStrItem> getSerchSetItem(Str const& str, std::string_view name);

// Owner and kind named by a released item's id (an image name, or a side-story id): the id is
// split at every "_" and "-"; a part that names nothing leaves its value unset, and the caller
// keeps what it had.
struct ReleaseTarget {
    std::optional<int32_t> owner_id;
    std::optional<int32_t> type;
};
ReleaseTarget getReleaseTarget(std::string_view id);

// The photo file `name` + ".png" in the persistent data folder; nothing for a name that is not
// a photo number (digits only), so no stored value can point outside the folder.
std::optional<std::filesystem::path> GetScreenShotPath(DataFolder const& data, std::string_view name);

}

}
