// The friend branch of the item tile: who visits the room in the friend invitation.

#include "room/U5_3_Item_One.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/PopUp.h"
#include "platform/base/Log.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3_PopUps.h"
#include "room/U5_5.h"
#include "room/UtilKisekae.h"

namespace qm {

using room::game;
namespace Col = Util::KisekaeColumn;

namespace {

void showPart(Object& tile, std::string_view part, bool on)
{
    if (Object* child = tile.find(part))
        child->setActive(on);
}

void setText(Object& tile, std::string_view part, std::string text)
{
    if (Object* label = tile.find(part))
        label->need<Label>().setText(std::move(text));
}

}

// Fills a visitor's tile. In mode 1 the object's name is the character number, so it must be set
// beforehand; in mode 2 everything comes from the row.
void U5_3_Item_One::init5(StrItem const* row, int tileMode, bool isOwned, bool set)
{
    GameController& gc = game();
    Object& self = object();
    setAvailable = set;
    std::string picture;
    if (tileMode == 1) {
        int const chara = parseInt(self.name()).value_or(0);
        picture = "Novel/Item/friends/Shop/" + replaceAll(Util::getKyaraName(chara, Const::KYARA_NAME_MINI_KOMOJI), ".png", "");
        log::info("Try to read chara image : " + picture);
        // Keeps the index inside the name table: a name that is not a number, or one above
        // CHARA_CNT, uses entry 0.
        auto const name = static_cast<size_t>(chara >= 1 && chara <= Const::CHARA_CNT ? chara : 0);
        setText(self, "Text", StringTable::Instance().charaFullNames[name].GetString());
        // With no row, the info pop-up identifies a main character by the tile's name.
        w_item.reset();
    } else {
        w_item = row ? std::optional<StrItem>(*row) : std::nullopt;
        if (row) {
            std::string_view const story = trim(row->PARA3);
            // As on clothes tiles, an owned friend's flag says whether the side story was bought,
            // whatever the caller passed.
            if (isOwned)
                setAvailable = !story.empty() && gc.save_data->WasSubStoryPurchased(story);
            picture = "Novel/Item/friends/Shop/" + replaceAll(row->PARA4, ".png", "");
            log::info("Try to read other chara image : " + picture);
            setText(self, "Text", gc.getGengo() == 1 ? row->ENG : row->JP);
        }
    }
    showPart(self, "Set", false);
    if (Object* item_picture = self.find("Item")) {
        Image& shown = item_picture->need<Image>();
        shown.preserve_aspect = true;
        shown.setSprite(picture);
    }
    mode = tileMode;
    // Set from the constant, not from the selected kind, since selectItem() and showInfo() choose
    // the friend branch by it.
    kbn = Const::SHOP_KBN_FRIEND;
    owned = isOwned;
    // The place where other tiles show a price carries the not-visited text here.
    setText(self, "UnBuy/Text", visitingStr.GetString());
    updateBadges();
    // Must follow updateBadges(), which turns the info button on for every owned tile.
    if (mode == 1)
        showPart(self, "Info", false);
}

// Invites or dismisses an owned visitor, and opens the purchase pop-up for a friend not owned yet.
// A tile that is neither owned nor backed by a row does nothing.
void U5_3_Item_One::selectFriend()
{
    U5_5& invitation = U5_5::current();
    std::string const name = object().name();
    if (name != "non" && !owned) {
        if (!w_item)
            return;
        if (auto* popup = openPopUp<U5_3_PupUpItem2>(invitation.item_pupup2, *game().pop_up_layer, "purchase pop-up"))
            popup->init5(*w_item, name, setAvailable);
        return;
    }
    // A second tap on the current visitor sends it away: with "3" visiting, tapping "3" stores
    // "non", while tapping "5" stores "5".
    bool const dismiss = name == "non" || trim(invitation.getHuku(Col::VISITOR)) == name;
    invitation.setHuku(Col::VISITOR, dismiss ? "non" : name);
    // Neither this call nor setSelect() is given the new visitor, so the record has to be written
    // before them.
    invitation.showVisitor();
    invitation.list().setSelect();
    game().save_data->saveAll();
}

}
