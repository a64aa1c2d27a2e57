#include "room/U5_3_PopUps.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "data/Purchase.h"
#include "data/SaveText.h"
#include "data/UtilPoint.h"
#include "core/PopUp.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3.h"
#include "room/U5_3_Item.h"
#include "room/U5_3_Item_One.h"

namespace qm {

using room::game;

namespace {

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

// Name, description and shop picture of a clothes row; a setup pictured at 190 x 350.
void fillClothes(Object& popup, StrItem const& row, int mode)
{
    setText(popup, "Bg/Name", StrManager::getStr(row, 1));
    std::string const info = StrManager::getStr(row, 2);
    setText(popup, "Bg/Info", info);
    showPart(popup, "Bg/Info", !info.empty());
    if (Object* picture = popup.find("Bg/Image")) {
        Image& image = picture->need<Image>();
        image.preserve_aspect = true;
        image.setSprite("Novel/Item/" + Util::getKyaraName(game().select_char_no, Const::KYARA_NAME_MINI_KOMOJI)
            + "/Shop/" + row.PARA4);
        if (mode == 1)
            picture->setSize({190, 350});
    }
}

std::string storyTitle(std::string_view story)
{
    return Util::getIdToSubStoryName(*game().str_list, trim(story), game().getGengo());
}

}

void U5_3_PupUpItem2::declare()
{
    field("onlyItemObjs", onlyItemObjs);
    field("setItemObjs", setItemObjs);
    handle("buy", [this] { buy(); });
    handle("buySet", [this] { buySet(); });
    handle("close", [this] { close(); });
}

void U5_3_PupUpItem2::update(float)
{
    setText(object(), "Bg/Point2",
        StrManager::format(ownedPointsFmt.GetString(), {std::to_string(Util::getPoint(*game().save_data))}));
}

void U5_3_PupUpItem2::init(StrItem const& row, int mode, bool set)
{
    Object& self = object();
    self.setName("U5_3_PopUpItem2");
    item = row;
    setAvailable = set;
    fillClothes(self, row, mode);
    point = parseInt(trim(row.PARA2)).value_or(0);
    std::string const own_price = std::to_string(point);
    for (ObjectRef const& part : onlyItemObjs)
        if (Object* o = part.get())
            o->setActive(!set);
    for (ObjectRef const& part : setItemObjs)
        if (Object* o = part.get())
            o->setActive(set);
    if (set) {
        auto const story = Util::getSerchSetStory(*game().str_list, trim(row.PARA3));
        pointSet = story ? parseInt(trim(story->item.PARA3)).value_or(0) : 0;
        std::string const set_price = std::to_string(pointSet);
        setText(self, "Bg/Point", StrManager::format(buyPointFmt.GetString(), {set_price}));
        setText(self, "Bg/Sub/Text", StrManager::format(subStorySetFmt.GetString(), {storyTitle(row.PARA3)}));
        setText(self, "Bg/BtnAreaSubstory/Buy/Text", StrManager::format(pointFmt.GetString(), {own_price}));
        setText(self, "Bg/BtnAreaSubstory/BuySet/Text", StrManager::format(pointFmt.GetString(), {set_price}));
    } else {
        setText(self, "Bg/Point", StrManager::format(buyPointFmt.GetString(), {own_price}));
        showPart(self, "Bg/Sub", false);
        showPart(self, "Bg/Text2", false);
    }
    update(0);
    fadeInThenTakeTaps(*this);
}

void U5_3_PupUpItem2::buy()
{
    if (!flg || !item)
        return;
    GameController& gc = game();
    int const kind = trim(item->PARA1) == "セットアップ" ? Const::SHOP_KBN_SETUP : gc.select_item_kbn;
    switch (purchase(*gc.save_data, {gc.select_char_no, kind, std::string(trim(item->ID)), "", std::to_string(point)})) {
    case PurchaseResult::NotEnough: notEnough(); return;
    case PurchaseResult::Refused: return;
    case PurchaseResult::Bought: break;
    }
    bought(false);
    AnalyticsManager::LogEvent("U_5_3", "Room_BuyItem", item->PARA4);
}

void U5_3_PupUpItem2::buySet()
{
    if (!flg || !item || !setAvailable)
        return;
    GameController& gc = game();
    int const kind = trim(item->PARA1) == "セットアップ" ? Const::SHOP_KBN_SETUP : gc.select_item_kbn;
    switch (purchase(*gc.save_data,
        {gc.select_char_no, kind, std::string(trim(item->ID)), std::string(trim(item->PARA3)), std::to_string(pointSet)})) {
    case PurchaseResult::NotEnough: notEnough(); return;
    case PurchaseResult::Refused: return;
    case PurchaseResult::Bought: break;
    }
    bought(true);
    AnalyticsManager::LogEvent("U_5_3", "Room_BuyItemWithSubStory", item->PARA4);
}

void U5_3_PupUpItem2::bought(bool asSet)
{
    flg = false;
    if (Object* tile = U5_3::current().itemTransform->need<U5_3_Item>().tile(trim(item->ID)))
        tile->need<U5_3_Item_One>().setBuy(asSet);
    game().SaveOnline(false);
    fadeOutAndDestroy(object());
}

void U5_3_PupUpItem2::notEnough()
{
    setText(object(), "Bg/Point", notEnoughStr.GetString());
}

void U5_3_PupUpItem2::close() { closeDialog(*this); }

void U5_3_PupUpItem::declare()
{
    handle("goStory", [this] { goStory(); });
    handle("close", [this] { close(); });
}

void U5_3_PupUpItem::init(StrItem const& row, int mode, bool set)
{
    Object& self = object();
    item = row;
    fillClothes(self, row, mode);
    if (set) {
        setText(self, "Bg/Sub/Text",
            StrManager::format(U5_3_PupUpItem2::subStorySetFmt.GetString(), {storyTitle(row.PARA3)}));
    } else {
        for (char const* part : {"Bg/Story", "Bg/Sub", "Bg/Text2"})
            showPart(self, part, false);
    }
    fadeInThenTakeTaps(*this);
}

void U5_3_PupUpItem::goStory()
{
    if (!flg || !item)
        return;
    GameController& gc = game();
    std::string const story(trim(item->PARA3));
    gc.last_char_no = gc.select_char_no;
    gc.load_flg = true;
    gc.select_story_kbn = Const::STORY_KBN_SUB;
    gc.select_char_no = Util::getPairFromSubStory(story);
    auto const parts = save_text::split(story, '_');
    gc.select_story_no = parts.size() > 2 ? parseInt(parts[2]).value_or(0) : 0;
    gc.startFadeNovel(1, storyTitle(story), story);
    for (SCENE_ID editor : {SCENE_ID::U5_3, SCENE_ID::U5_4, SCENE_ID::U5_5})
        gc.CloseWindow(editor);
    close();
}

void U5_3_PupUpItem::close() { closeDialog(*this); }

void U5_3_PopUpCheck::declare()
{
    handle("cancel", [this] { cancel(); });
    handle("goRoom", [this] { goRoom(); });
}

void U5_3_PopUpCheck::init() { fadeInThenTakeTaps(*this); }

void U5_3_PopUpCheck::close() { closeDialog(*this); }

void U5_3_PopUpCheck::goRoom()
{
    if (!flg)
        return;
    close();
    GameController& gc = game();
    for (SCENE_ID editor : {SCENE_ID::U5_3, SCENE_ID::U5_4, SCENE_ID::U5_5})
        if (gc.getNowSceneID() == editor)
            gc.GetScene(editor).backButton();
}

}
