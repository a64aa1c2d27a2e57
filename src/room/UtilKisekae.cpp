/*
 * Draws a character in the clothes of its outfit record by loading item pictures into the layered
 * images of a MainCharacter. kisekaeChara sets up the body, lines the other images up with it and
 * then sends each recorded item through kigae, which chooses the drawing routine by kind.
 * Accessories take a detour through kigaeAce, which sorts them before they are drawn. friend_
 * builds on this to place a visitor next to the host. An image whose picture can't be found is
 * hidden, so nothing from the previous outfit remains.
 */
#include "room/UtilKisekae.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "room/MainCharacter.h"
#include "room/OutfitRecord.h"

#include <algorithm>
#include <array>

namespace qm::Util {
namespace {

using kisekae::isEmptyEntry;
using kisekae::logDamage;
using kisekae::OutfitRecord;

struct Layer {
    int index;  // in the display's group
    std::string_view suffix;
};
// The order in which a garment's layers are filled, and the order of a setup's.
constexpr std::array<Layer, 4> garment_layers{{{0, "-f"}, {2, "-b"}, {3, "-b2"}, {1, "-f2"}}};
// The index and suffix pairs match those of garment_layers; only the order of the last two steps
// differs.
constexpr std::array<Layer, 4> setup_layers{{{0, "-f"}, {2, "-b"}, {1, "-f2"}, {3, "-b2"}}};

constexpr std::array<int, 7> group_kinds{0, 1, 2, 3, KIND_ACCESS1, KIND_ACCESS2, KIND_ACCESS3};

std::string key(int chara) { return getKyaraName(chara, Const::KYARA_NAME_MINI_KOMOJI); }

std::string itemPath(int chara, std::string_view image, std::string_view suffix)
{
    return "Novel/Item/" + key(chara) + "/" + std::string(image) + std::string(suffix);
}

// The record column a kind is kept in, for log lines.
int columnOf(int kind) { return kind >= KIND_ACCESS1 ? KisekaeColumn::ACCESSORIES : kind; }

void hide(Image* image)
{
    if (image)
        image->object().setActive(false);
}

// Loads the picture and shows the image iff it was found.
bool showLoaded(Image& image, std::string path)
{
    bool const found = image.setSprite(std::move(path));
    image.object().setActive(found);
    return found;
}

// The item row of a non-empty id; logs an id that names no row of the kind.
StrItem const* itemRow(Str const& str, int chara, int kind, int lookup_kind, std::string_view id)
{
    StrItem const* row = StrManager::getItemStrItem(str, chara, lookup_kind, id);
    if (!row)
        logDamage(chara, columnOf(kind), "no " + getItemKbnStr(lookup_kind) + " " + std::string(id) + "; not drawn");
    return row;
}

void drawGroup(Str const& str, int chara, int kind, std::string_view id, MainCharacter& display)
{
    // Kinds from 100 up are accessory positions that share one item list, so they are looked up as
    // accessories, while the images are still chosen by the original kind.
    int const lookup_kind = kind < 100 ? kind : Const::SHOP_KBN_ACCESSORIES;
    std::string_view const trimmed = trim(id);
    StrItem const* row = isEmptyEntry(trimmed) ? nullptr : itemRow(str, chara, kind, lookup_kind, trimmed);
    for (auto const& layer : garment_layers) {
        Image* image = display.GetPartImage(kind, layer.index);
        if (!image)
            continue;
        // Layers are loaded one by one, and a garment with no picture for a suffix simply has that
        // layer hidden. Without a row all its layers are hidden, which is how a garment is taken
        // off.
        if (row)
            showLoaded(*image, itemPath(chara, row->PARA4, layer.suffix));
        else
            hide(image);
    }
}

void drawFace(Str const& str, int chara, std::string_view id, MainCharacter& display)
{
    Image* face = display.face();
    if (!face)
        return;
    std::string_view const trimmed = trim(id);
    StrItem const* row = isEmptyEntry(trimmed) ? nullptr : itemRow(str, chara, Const::SHOP_KBN_FACE, Const::SHOP_KBN_FACE, trimmed);
    if (!row) {
        hide(face);
        return;
    }
    // alignWithBody gave the face the body's size, so a loaded face picture gets its own size
    // back; its position stays that of the body.
    if (showLoaded(*face, itemPath(chara, row->PARA4, "-f")))
        face->object().setSize(face->nativeSize());
}

void drawSetup(Str const& str, int chara, std::string_view id, MainCharacter& display)
{
    std::string_view const trimmed = trim(id);
    StrItem const* row =
        isEmptyEntry(trimmed) ? nullptr : itemRow(str, chara, Const::SHOP_KBN_SETUP, Const::SHOP_KBN_SETUP, trimmed);
    // A setup has no images of its own: it borrows those of the tops and hides the bottoms. An
    // empty or unknown id therefore leaves both groups hidden.
    for (auto const& layer : setup_layers) {
        Image* tops = display.GetPartImage(Const::SHOP_KBN_TOPS, layer.index);
        if (tops && row)
            showLoaded(*tops, itemPath(chara, row->PARA4, layer.suffix));
        else
            hide(tops);
        hide(display.GetPartImage(Const::SHOP_KBN_BOTTOMS, layer.index));
    }
}

// Every layer picture and the face lie over the body: the template stacks them, the body
// decides where they are and how large.
void alignWithBody(MainCharacter& display)
{
    Image* body = display.body();
    if (!body)
        return;
    // The whole rectangle is copied, so the body must already have its final position and size
    // when this runs.
    RectTransform const& placed = body->object().rect();
    auto align = [&](Image* image) {
        if (image)
            image->object().rect() = placed;
    };
    align(display.face());
    for (int kind : group_kinds)
        for (int layer = 0; layer < MainCharacter::LAYERS; ++layer)
            align(display.GetPartImage(kind, layer));
}

}

void kigae(Str const& str, int chara, int kind, std::string_view id, MainCharacter& display)
{
    switch (kind) {
    case Const::SHOP_KBN_FACE: drawFace(str, chara, id, display); return;
    case Const::SHOP_KBN_SETUP: drawSetup(str, chara, id, display); return;
    default: drawGroup(str, chara, kind, id, display); return;
    }
}

void kigaeAce(Str const& str, StringGrid const& kisekae, int chara, MainCharacter& display)
{
    std::string_view const list = OutfitRecord(kisekae, chara)[KisekaeColumn::ACCESSORIES];
    // A wrong number of entries is only logged. Drawing goes on, because getAccessoriesStr fills
    // the gaps and the loop below stops after three.
    if (size_t const entries = kisekae::splitEntries(list).size(); entries != 3)
        logDamage(chara, KisekaeColumn::ACCESSORIES,
                  "the accessory list \"" + std::string(list) + "\" has " + std::to_string(entries) +
                      " entries instead of 3; " + (entries < 3 ? "the missing ones are drawn empty" : "only the first three are drawn"));
    struct Worn {
        std::string id;
        int stacking;
    };
    std::array<Worn, 3> worn;
    StrList const* items = StrManager::getItemList(str, chara, Const::SHOP_KBN_ACCESSORIES);
    std::string const accessory = getItemKbnStr(Const::SHOP_KBN_ACCESSORIES);
    for (int n = 0; n < 3; ++n) {
        Worn& entry = worn[static_cast<size_t>(n)];
        entry.id = getAccessoriesStr(n, list);
        entry.stacking = 0;
        // An empty place gets 10 so that it sorts behind accessories with a lower stacking value.
        // An id with no row, or a PARA5 that isn't a number, counts as 0 and comes first.
        if (entry.id == "non") {
            entry.stacking = 10;
            continue;
        }
        if (!items)
            continue;
        auto const row = std::find_if(items->begin(), items->end(),
                                      [&](StrItem const& r) { return r.ID == entry.id && r.PARA1 == accessory; });
        if (row != items->end())
            entry.stacking = parseInt(row->PARA5).value_or(0);
    }
    // The sort is stable, so equal values keep their recorded order. Stacking values 5, "non" and
    // 2 become 2, 5, "non": the third accessory goes to KIND_ACCESS1, the first to KIND_ACCESS2,
    // and KIND_ACCESS3 is cleared.
    std::stable_sort(worn.begin(), worn.end(), [](Worn const& a, Worn const& b) { return a.stacking < b.stacking; });
    for (int n = 0; n < 3; ++n)
        kigae(str, chara, KIND_ACCESS1 + n, worn[static_cast<size_t>(n)].id, display);
}

void kisekaeChara(Str const& str, StringGrid const& kisekae, int chara, MainCharacter& display)
{
    // Unlike the other readers of the record here, this one passes Report::ShortRow.
    OutfitRecord const record(kisekae, chara, OutfitRecord::Report::ShortRow);
    if (Image* body = display.body()) {
        showLoaded(*body, "Novel/Item/body/body_" + key(chara));
        Vec2 offset;
        // The offset table is indexed from 0 while characters count from 1. A number outside the
        // range keeps the default offset and gets the fallback size of getCharaImageSize.
        if (chara >= 1 && chara <= Const::CHARA_CNT) {
            auto const& xy = Const::ROOM_CHARA_OFFSET[static_cast<size_t>(chara - 1)];
            offset = {static_cast<float>(xy[0]), static_cast<float>(xy[1])};
        }
        body->object().setLocalPosition(offset);
        body->object().setSize(getCharaImageSize(chara));
        // Must follow the two calls that place and size the body, and precede the drawing of the
        // recorded face, which sets a size of its own.
        alignWithBody(display);
    }
    if (Image* face = display.face())
        showLoaded(*face, "Novel/Item/" + key(chara) + "/Face/" + key(chara) + "-face-normal");
    // A setup is drawn into the images of the tops, so recorded tops and bottoms are drawn only
    // when there is none; otherwise they would overwrite it.
    if (isEmptyEntry(record[KisekaeColumn::SETUP])) {
        kigae(str, chara, Const::SHOP_KBN_BOTTOMS, record[KisekaeColumn::BOTTOMS], display);
        kigae(str, chara, Const::SHOP_KBN_TOPS, record[KisekaeColumn::TOPS], display);
    } else {
        kigae(str, chara, Const::SHOP_KBN_SETUP, record[KisekaeColumn::SETUP], display);
    }
    kigae(str, chara, Const::SHOP_KBN_OUTER, record[KisekaeColumn::OUTER], display);
    kigae(str, chara, Const::SHOP_KBN_SHOES, record[KisekaeColumn::SHOES], display);
    kigaeAce(str, kisekae, chara, display);
    kigae(str, chara, Const::SHOP_KBN_FACE, record[KisekaeColumn::FACE], display);
}

void friend_(Str const& str, StringGrid const& kisekae, int row, MainCharacter& host, MainCharacter& guestMain,
             SubCharacter& guestSub)
{
    int const chara = row + 1;
    std::string_view const visitor = trim(OutfitRecord(kisekae, chara)[KisekaeColumn::VISITOR]);
    Object& host_object = host.object();
    Object& friend_object = guestSub.object();
    // Each call starts from the same state, with the host in the middle and both guests hidden, so
    // a visitor from an earlier call can't linger.
    host_object.setLocalPosition({0, 0});
    friend_object.setActive(false);
    guestMain.object().setActive(false);
    if (isEmptyEntry(visitor))
        return;
    // A number from 1 to CHARA_CNT means a main character, dressed from that character's own
    // record. Any other value, including a number out of range, is looked up as a friend's id
    // below.
    if (auto const guest = parseInt(visitor); guest && *guest >= 1 && *guest <= Const::CHARA_CNT) {
        guestMain.object().setActive(true);
        kisekaeChara(str, kisekae, *guest, guestMain);
        host_object.setLocalPosition({187, 0});
        return;
    }
    friend_object.setSize({750, 1334});
    bool shown = false;
    for (auto const& item : str.ItemFriend) {
        if (item.ID != visitor)
            continue;
        shown = showLoaded(friend_object.need<Image>(), "Novel/Item/friends/" + replaceAll(item.PARA4, ".png", "") + "-b");
    }
    // The host steps aside only if the friend's picture was loaded. With an unknown id or a
    // missing picture it stays in the middle and the record entry is logged.
    if (shown)
        host_object.setLocalPosition({187, 0});
    else
        logDamage(chara, KisekaeColumn::VISITOR, "no visitor " + std::string(visitor) + " to show");
}

Vec2 getCharaImageSize(int chara)
{
    static constexpr std::array<std::array<int, 2>, Const::CHARA_CNT> sizes{{
        {322, 1071}, {317, 1081}, {421, 1118}, {254, 1063}, {329, 1112}, {295, 1100}, {262, 1116}, {299, 1109},
    }};
    // Character 1 gets 322 by 1071 from the first table row; numbers outside the table get 750 by
    // 1334, the size friend_ also gives a friend's picture.
    if (chara < 1 || chara > Const::CHARA_CNT)
        return {750, 1334};
    auto const& size = sizes[static_cast<size_t>(chara - 1)];
    return {static_cast<float>(size[0]), static_cast<float>(size[1])};
}

// Positions count from 0, and one past the end yields "non": with two entries in the list, n = 2
// is an empty place. This lets kigaeAce ask for three accessories whatever the length of the list.
std::string getAccessoriesStr(int n, std::string_view list)
{
    auto const entries = kisekae::splitEntries(list);
    if (n < 0 || static_cast<size_t>(n) >= entries.size())
        return "non";
    return std::string(entries[static_cast<size_t>(n)]);
}

}
