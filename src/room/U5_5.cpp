/*
 * Shows one character's room beside a list of possible visitors, and keeps the chosen wallpaper in
 * the outfit record. startScene takes the character number from the game, draws the room and then
 * has the list build its tiles; later reads and writes of the record go through getHuku and
 * setHuku with that remembered number. The list empties and refills its layer whenever it is
 * shown. It names a tile after the visitor it stands for, so marking works by comparing names with
 * the visitor column.
 */
#include "room/U5_5.h"

#include "content/Const.h"
#include "content/TextParse.h"
#include "core/LoadingScreen.h"
#include "core/PopUp.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/ScrollView.h"
#include "room/MainCharacter.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3_Item_One.h"
#include "room/U5_3_PopUps.h"
#include "room/UtilKisekae.h"

#include <algorithm>
#include <vector>

namespace qm {

using room::game;
namespace Col = Util::KisekaeColumn;

void U5_5::declare()
{
    field("item_pupup", item_pupup);
    field("item_pupup2", item_pupup2);
    field("save_popup", save_popup);
    field("itemBgRoot", itemBgRoot);
    field("itemTransform", itemTransform);
    handle("backButton", [this] { backButton(); });
    handle("goKisekae", [this] { goKisekae(); });
    handle("goMoyou", [this] { goMoyou(); });
    handle("saveKigae", [this] { saveKigae(); });
}

U5_5& U5_5::current() { return game().GetScene(SCENE_ID::U5_5).object().need<U5_5>(); }

U5_5_Item& U5_5::list() const { return itemTransform->need<U5_5_Item>(); }

// The character number is stored first, because getHuku, setHuku and setKabegami work on the
// record of current_char_no. The list comes last, since its show ends by hiding the loading
// screen.
void U5_5::startScene()
{
    current_char_no = game().select_char_no;
    room::drawRoom(*itemBgRoot, current_char_no);
    setKabegami(getHuku(Col::KABEGAMI));
    commonScene();
    list().show();
}

// The list is part of the screen: it is open whenever the screen is.
void U5_5::commonScene()
{
    room::hideHeader();
    itemTransform->setLocalPosition({kListShownX, 0});
}

// Puts the remembered number back into the game: setItem leaves out the character in
// select_char_no while the record is read with current_char_no, so the two have to agree.
void U5_5::Restore()
{
    Scene::Restore();
    game().select_char_no = current_char_no;
}

void U5_5::backButton() { game().startFade(8); }
void U5_5::goKisekae() { game().startFade(13); }
void U5_5::goMoyou() { game().startFade(14); }

std::string U5_5::getHuku(int column) const { return room::getHuku(current_char_no, column); }

void U5_5::setHuku(int column, std::string const& value) { room::setHuku(current_char_no, column, value); }

// The id goes to the picture, to kabegami and to the record together, so saveKigae can write the
// same id once more before it opens the save check.
void U5_5::setKabegami(std::string const& id)
{
    Util::setKabegami(*game().str_list, current_char_no, id, itemBgRoot->require<RawImage>("Bg"));
    kabegami = id;
    setHuku(Col::KABEGAMI, id);
}

void U5_5::saveKigae()
{
    setHuku(Col::KABEGAMI, kabegami);
    room::openSaveCheck(save_popup);
}

// friend_ counts rows from 0 and adds 1 itself, so character 3 is passed as row 2. It reads the
// visitor from the record, which must therefore be written before this is called.
void U5_5::showVisitor()
{
    GameController& gc = game();
    Object& stage = *itemBgRoot;
    auto& guest = stage.require<MainCharacter>("Guest");
    guest.bind();
    Util::friend_(*gc.str_list, gc.save_data->kisekae, current_char_no - 1, stage.require<MainCharacter>("Chara"), guest,
        stage.require<SubCharacter>("Friend"));
}

void U5_5_Item::declare()
{
    field("cont_layer", cont_layer);
    field("itemScrollView", itemScrollView);
    field("item", item);
    field("item_non", item_non);
}

void U5_5_Item::show()
{
    game().select_item_kbn = Const::SHOP_KBN_FRIEND;
    setItem();
    room::slideListIn(object(), U5_5::kListShownX, *itemScrollView);
    LoadingScreen::Instance().Hide();
}

void U5_5_Item::setItem()
{
    for (ObjectPtr const& child : cont_layer->children())
        destroy(*child);
    GameController& gc = game();
    SaveData& save = *gc.save_data;
    int const chara = gc.select_char_no;
    Object& content = *cont_layer;
    std::vector<StrItem const*> const released = room::releasedRows(gc.str_list->ItemFriend);

    Object& non = instantiate(*item_non, content);
    non.setName("non");
    non.need<U5_3_Item_One>().initNon();

    // A tile without a picture is logged and destroyed again, so it can't be picked. Main
    // characters have no item row and are told apart by mode 1 and by name.
    auto addTile = [&](std::string name, StrItem const* row, int mode, bool owned, bool set, char const* error) {
        Object& tile = instantiate(*item, content);
        tile.setName(std::move(name));
        auto& one = tile.need<U5_3_Item_One>();
        one.init5(row, mode, owned, set);
        if (!one.hasPicture()) {
            log::info(error);
            destroy(tile);
        }
    };
    // With character 3 selected this adds "1", "2", "4" and so on; friend_ reads such a number in
    // the visitor column as a main character.
    for (int other = 1; other <= Const::CHARA_CNT; ++other)
        if (other != chara)
            addTile(std::to_string(other), nullptr, 1, true, false, "character image error");
    room::listOwnedFirst(released, save.shop_friend, [&](StrItem const& row, bool owned, bool set) {
        addTile(std::string(trim(row.ID)), &row, 2, owned, set, "other character image error");
    });
    setSelect();
}

// Destroyed children may still be listed in the layer after a rebuild, so they are passed over.
// The remaining tiles are set either way, which also clears the mark of the previous visitor.
void U5_5_Item::setSelect()
{
    std::string const visitor(trim(U5_5::current().getHuku(Col::VISITOR)));
    for (ObjectPtr const& child : cont_layer->children())
        if (auto* one = child->get<U5_3_Item_One>(); one && !child->destroyed())
            one->mark(child->name() == visitor);
}

Object* U5_5_Item::tile(std::string_view id) const { return room::tileNamed(*cont_layer, id); }

}
