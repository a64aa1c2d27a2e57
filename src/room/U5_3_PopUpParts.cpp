/*
 * Fills what the purchase and info pop-ups have in common, the name, description and picture of an
 * item, and finds the scene folder holding an item kind's tiles. fillItem writes the texts and
 * then lets pictureOf choose sprite, size and aspect from the kind, the pop-up and the row. Parts
 * are looked up by path, and one that a pop-up does not have is skipped.
 */
#include "room/U5_3_PopUpParts.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/StringTable.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "room/RoomScreenParts.h"

namespace qm::room {
namespace {

// A picture of a pop-up: its sprite and, where the kind asks for one, its size.
struct Picture {
    std::string sprite;
    // Without a value, the image keeps the size it already has.
    std::optional<Vec2> size;
    // When false, the sprite is stretched to fill the image's box.
    bool keepAspect = true;
};

std::string withoutPng(std::string_view name) { return replaceAll(name, ".png", ""); }

// An empty result means there is no picture to show, and fillItem then hides the image.
std::optional<Picture> pictureOf(ItemPopUp which, StrItem const& row, int kind, int mode)
{
    bool const info = which == ItemPopUp::Info;
    switch (kind) {
    case Const::SHOP_KBN_KABEGAMI: return Picture{"Novel/Item/bg/" + withoutPng(row.PARA4), std::nullopt};
    case Const::SHOP_KBN_PET:
        // The same 290 by 350 box serves both pop-ups, but only the info pop-up keeps the pet's
        // proportions; the purchase pop-up stretches it.
        return Picture{"Novel/Item/item/pet/Shop/" + withoutPng(row.PARA4), Vec2{290, 350}, info};
    case Const::SHOP_KBN_INTERIOR: {
        // The info pop-up ignores the size class, while the purchase pop-up gives small interiors
        // their own folder and a 189 by 107 box.
        if (info)
            return Picture{"Novel/Item/item/interior/Shop/" + withoutPng(row.PARA4), Vec2{290, 350}};
        std::string_view const size_class = trim(row.PARA5);
        if (size_class == "T" || size_class == "L")
            return Picture{"Novel/Item/item/interior/Shop/" + withoutPng(row.PARA4), Vec2{290, 350}, false};
        if (size_class == "S")
            return Picture{"Novel/Item/item/interior/" + withoutPng(row.PARA4), Vec2{189, 107}, false};
        return std::nullopt;
    }
    case Const::SHOP_KBN_FRIEND: return Picture{"Novel/Item/friends/Shop/" + withoutPng(row.PARA4), std::nullopt};
    // The remaining kinds are pictured from the folder of the selected character, so the same row
    // gives a different path for each. PARA4 is used as it stands here, without removing ".png".
    default: {
        std::string const key = Util::getKyaraName(game().select_char_no, Const::KYARA_NAME_MINI_KOMOJI);
        return Picture{"Novel/Item/" + key + "/Shop/" + row.PARA4,
            mode == 1 ? std::optional(Vec2{190, 350}) : std::nullopt};
    }
    }
}

}

void setText(Object& popup, std::string_view path, std::string text)
{
    if (Object* label = popup.find(path))
        label->need<Label>().setText(std::move(text));
}

void showPart(Object& popup, std::string_view path, bool on)
{
    if (Object* part = popup.find(path))
        part->setActive(on);
}

void fillItem(Object& popup, ItemPopUp which, StrItem const& row, int kind, int mode)
{
    setText(popup, "Bg/Name", StrManager::getStr(row, 1));
    std::string const info = StrManager::getStr(row, 2);
    setText(popup, "Bg/Info", info);
    showPart(popup, "Bg/Info", !info.empty());
    Object* image = popup.find("Bg/Image");
    if (!image)
        return;
    auto const picture = pictureOf(which, row, kind, mode);
    // The image is switched on again as well as off, so a pop-up filled a second time shows its
    // picture.
    image->setActive(picture.has_value());
    if (!picture)
        return;
    Image& shown = image->need<Image>();
    shown.preserve_aspect = picture->keepAspect;
    shown.setSprite(picture->sprite);
    if (picture->size)
        image->setSize(*picture->size);
}

std::string storyTitle(std::string_view story)
{
    // Shown without its pair's tag, as the story lists show it.
    return StrManager::changeJPStoryNameTrim(Util::getIdToSubStoryName(*game().str_list, trim(story), game().getGengo()));
}

// The path ends in a slash so that a caller can append the item's ID, which is the tile's name: a
// pet with ID 12 is at "U5_4/Item/Bg/Area/List/Viewport/Content/12".
std::optional<std::string_view> tileFolder(int kind)
{
    switch (kind) {
    case Const::SHOP_KBN_KABEGAMI:
    case Const::SHOP_KBN_INTERIOR:
    case Const::SHOP_KBN_PET: return "U5_4/Item/Bg/Area/List/Viewport/Content/";
    case Const::SHOP_KBN_FRIEND: return "U5_5/Item/Bg/List/Viewport/Content/";
    case Const::SHOP_KBN_SETUP: return "U5_3/Item/Bg/List/Viewport/Content/";
    default:
        // The clothes kinds form one unbroken range from SHOP_KBN_OUTER to SHOP_KBN_FACE and share
        // the outfit editor's list with the setups.
        if (kind >= Const::SHOP_KBN_OUTER && kind <= Const::SHOP_KBN_FACE)
            return "U5_3/Item/Bg/List/Viewport/Content/";
        return std::nullopt;
    }
}

}
