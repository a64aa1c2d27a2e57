/*
 * Runs the room editors' three pop-ups: buying an item, looking at an owned one, and the check
 * before going back to the room. Each init fills in the texts and pictures first and then starts
 * the fade-in; buying, reading a story and going to the room do nothing until `flg` is set. A
 * purchase goes from buy or buySet through buyAs to bought, which updates the tile in the editor's
 * list, saves and removes the pop-up. The info pop-up leads on to the side story, and the check to
 * the current editor's back button.
 */
#include "room/U5_3_PopUps.h"

#include "content/Const.h"
#include "content/LocalizedLabel.h"
#include "content/StrManager.h"
#include "content/StringTable.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/PopUp.h"
#include "data/Purchase.h"
#include "data/UtilPoint.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "room/RoomScreenParts.h"
#include "room/U5_3_Item_One.h"
#include "room/U5_3_PopUpParts.h"
#include "shop/ShopDialog.h"
#include "shop/U4_3_PopUpBuy.h"
#include "story/StoryLaunch.h"

namespace qm {

using room::game;
using room::setText;
using room::showPart;

namespace {

constexpr std::array<SCENE_ID, 3> kEditors{SCENE_ID::U5_3, SCENE_ID::U5_4, SCENE_ID::U5_5};

std::string priceText(LocalizeString const& format, int price)
{
    return StrManager::format(format.GetString(), {std::to_string(price)});
}

// A setup is recorded as kind 15 from every list that shows it.
int recordedKind(StrItem const& row)
{
    return trim(row.PARA1) == "セットアップ" ? Const::SHOP_KBN_SETUP : game().select_item_kbn;
}

}

void U5_3_PupUpItem2::declare()
{
    field("onlyItemObjs", onlyItemObjs);
    field("setItemObjs", setItemObjs);
    field("popup_buy2", popup_buy2);
    handle("buy", [this] { buy(); });
    handle("buySet", [this] { buySet(); });
    handle("close", [this] { close(); });
}

// The balance is read from the save data on each call, so the line follows any change while the
// pop-up is open.
void U5_3_PupUpItem2::update(float)
{
    setText(object(), "Bg/Point2", priceText(ownedPointsFmt, Util::getPoint(*game().save_data)));
}

void U5_3_PupUpItem2::init(StrItem const& row, int mode, bool set) { fill(row, game().select_item_kbn, mode, set); }

// Friends have a fixed kind, so select_item_kbn is not consulted for the picture; the tile's name
// is not needed here.
void U5_3_PupUpItem2::init5(StrItem const& row, std::string const&, bool set)
{
    fill(row, Const::SHOP_KBN_FRIEND, 0, set);
}

void U5_3_PupUpItem2::fill(StrItem const& row, int kind, int mode, bool set)
{
    Object& self = object();
    // The not-enough-points notice looks this pop-up up by name, so the name has to be set before
    // that notice can open.
    self.setName("U5_3_PopUpItem2");
    item = row;
    setAvailable = set;
    room::fillItem(self, room::ItemPopUp::Purchase, row, kind, mode);
    // A price that is no number counts as 0.
    point = parseInt(trim(row.PARA2)).value_or(0);
    // The two groups are exact opposites: one shows for an item sold alone, the other for an item
    // sold with its story.
    for (ObjectRef const& part : onlyItemObjs)
        if (Object* o = part.get())
            o->setActive(!set);
    for (ObjectRef const& part : setItemObjs)
        if (Object* o = part.get())
            o->setActive(set);
    if (set) {
        // The set costs the story's price, not the sum: with an item at 200 and its story at 500,
        // pointSet is 500. If no story is found it is 0.
        auto const story = Util::getSerchSetStory(*game().str_list, trim(row.PARA3));
        pointSet = story ? parseInt(trim(story->item.PARA3)).value_or(0) : 0;
        setText(self, "Bg/Point", priceText(buyPointFmt, pointSet));
        setText(self, "Bg/Sub/Text", StrManager::format(subStorySetFmt.GetString(), {room::storyTitle(row.PARA3)}));
        setText(self, "Bg/BtnAreaSubstory/Buy/Text", priceText(pointFmt, point));
        setText(self, "Bg/BtnAreaSubstory/BuySet/Text", priceText(pointFmt, pointSet));
    } else {
        setText(self, "Bg/Point", priceText(buyPointFmt, point));
        showPart(self, "Bg/Sub", false);
        showPart(self, "Bg/Text2", false);
    }
    // Writes the balance at once, so the label is right before the first regular update.
    update(0);
    fadeInThenTakeTaps(*this);
}

void U5_3_PupUpItem2::buy()
{
    if (flg && item)
        buyAs(false);
}

// Also needs setAvailable, because fill works out pointSet only for a set.
void U5_3_PupUpItem2::buySet()
{
    if (flg && item && setAvailable)
        buyAs(true);
}

// The story id is left empty when the item is bought alone; otherwise the story goes into the same
// purchase, at pointSet.
void U5_3_PupUpItem2::buyAs(bool asSet)
{
    GameController& gc = game();
    int const kind = recordedKind(*item);
    std::string const id(trim(item->ID));
    Purchase const what{gc.select_char_no, kind, id, asSet ? std::string(trim(item->PARA3)) : "",
        std::to_string(asSet ? pointSet : point)};
    // Checked before any points are spent, since bought reads the folder without testing it again.
    if (!room::tileFolder(kind)) {
        log::error("The item " + id + " of kind " + std::to_string(kind) + " is not sold in the room editors");
        return;
    }
    // Only a completed purchase goes on to bought. After a short balance or a refusal `flg` stays
    // set, so the buttons keep working.
    switch (purchase(*gc.save_data, what)) {
    case PurchaseResult::NotEnough:
        // Closing the notice closes this pop-up too (it finds it by its name).
        if (auto* notice = openPopUp<U4_3_PopUpBuy>(popup_buy2, *gc.pop_up_layer, "not-enough-points notice"))
            notice->init3(1);
        return;
    case PurchaseResult::Refused: return;
    case PurchaseResult::Bought: break;
    }
    bought(asSet);
    AnalyticsManager::LogEvent("U_5_3", asSet ? "Room_BuyItemWithSubStory" : "Room_BuyItem", item->PARA4);
}

void U5_3_PupUpItem2::bought(bool asSet)
{
    // Cleared first, so that another tap cannot buy again while the pop-up waits for the save
    // toast.
    flg = false;
    GameController& gc = game();
    // Uses the recorded kind, so a setup bought from another list is looked up in the outfit
    // editor's list. A tile that is not in the scene is passed over.
    std::string const tile_path = std::string(*room::tileFolder(recordedKind(*item))) + std::string(trim(item->ID));
    if (Object* tile = engine()->find(tile_path))
        tile->need<U5_3_Item_One>().setBuy(asSet);
    gc.SaveOnline(false);
    // The callback runs later and holds a reference that can come back empty, so a pop-up already
    // gone by then is not destroyed twice.
    gc.ShowSaveToast([popup = ObjectRef(object())] {
        if (Object* shown = popup.get())
            destroy(*shown);
    });
}

void U5_3_PupUpItem2::close() { closeDialog(*this); }

void U5_3_PupUpItem::declare()
{
    handle("goStory", [this] { goStory(); });
    handle("close", [this] { close(); });
}

void U5_3_PupUpItem::init(StrItem const& row, int mode, bool set)
{
    // Stored before showStoryLine, which reads the story id from it.
    item = row;
    room::fillItem(object(), room::ItemPopUp::Info, row, game().select_item_kbn, mode);
    showStoryLine(set);
    fadeInThenTakeTaps(*this);
}

void U5_3_PupUpItem::init5(std::optional<StrItem> const& row, std::string const& id, bool set)
{
    Object& self = object();
    item = row;
    // Decides which of the two sorts of visitor it is: "3" is a main character, while "non", text
    // that is no number or a number above CHARA_CNT needs a row.
    auto const chara = id == "non" ? std::nullopt : parseInt(id);
    bool const main_chara = chara && *chara >= 1 && *chara <= Const::CHARA_CNT;
    // With nothing to show, the pop-up is destroyed before it fades in.
    if (!main_chara && !row) {
        log::error("The friend tile " + id + " has neither a character nor a row to show");
        destroy(self);
        return;
    }
    if (main_chara) {
        // A main character visits: its own picture and name, no description.
        setText(self, "Bg/Name", StringTable::Instance().charaFullNames[static_cast<size_t>(*chara)].GetString());
        showPart(self, "Bg/Info", false);
        if (Object* image = self.find("Bg/Image"))
            image->need<Image>().setSprite(
                "Novel/Item/friends/Shop/" + Util::getKyaraName(*chara, Const::KYARA_NAME_MINI_KOMOJI));
        // A main character brings no side story: with the row dropped, the story line stays hidden
        // whatever `set` says, and goStory does nothing.
        item.reset();
    } else {
        room::fillItem(self, room::ItemPopUp::Info, *row, Const::SHOP_KBN_FRIEND, 0);
    }
    showStoryLine(set && item.has_value());
    fadeInThenTakeTaps(*this);
}

// `item` must hold a row when `set` is true. The story parts are only ever hidden here, never
// switched back on.
void U5_3_PupUpItem::showStoryLine(bool set)
{
    Object& self = object();
    if (set) {
        setText(self, "Bg/Sub/Text",
            StrManager::format(U5_3_PupUpItem2::subStorySetFmt.GetString(), {room::storyTitle(item->PARA3)}));
        return;
    }
    for (char const* part : {"Bg/Story", "Bg/Sub", "Bg/Text2"})
        showPart(self, part, false);
}

void U5_3_PupUpItem::goStory()
{
    if (!flg || !item)
        return;
    GameController& gc = game();
    // The current scene is read and handed to the story before the editors' windows are closed
    // below.
    StoryLaunch::of(gc).readBoughtSideStory(std::string(trim(item->PARA3)), gc.getNowSceneID());
    // Closes all three windows without asking which editor the pop-up was opened from.
    for (SCENE_ID shown : kEditors)
        gc.CloseWindow(shown);
    close();
}

void U5_3_PupUpItem::close() { closeDialog(*this); }

void U5_3_PopUpCheck::declare()
{
    handle("cancel", [this] { cancel(); });
    handle("goRoom", [this] { goRoom(); });
}

namespace {

// What the save check says after each editor: what was saved, and how to stay.
struct SaveCheckTexts {
    SCENE_ID editor;
    LocalizeString saved;
    LocalizeString stay;
};

// One entry for each editor, found by scene id, so the order does not matter.
SaveCheckTexts const kSaveCheckTexts[] = {
    {SCENE_ID::U5_3, {"着替えは保存されています。;お部屋に戻りますか？", "Your outfit is saved.;Go back to the room?"},
        {"着替えを続ける", "Keep Dressing"}},
    {SCENE_ID::U5_4, {"お部屋の模様替えは保存されています。;お部屋に戻りますか？", "Your room is saved.;Go back to the room?"},
        {"模様替えを続ける", "Keep Decorating"}},
    {SCENE_ID::U5_5, {"お友達の招待は保存されています。;お部屋に戻りますか？", "Your visitor is saved.;Go back to the room?"},
        {"招待を続ける", "Keep Inviting"}},
};

// A localized label is given both languages, a plain one just the text for the current language.
// The label is taken with require, so the path is expected to exist.
void setLocalText(Object& self, std::string_view path, LocalizeString const& text)
{
    Object& label = self.require(path);
    if (auto* localized = label.get<LocalizedLabelBase>())
        localized->setLocalString(text);
    else
        label.need<Label>().setText(text.GetString());
}

}

// The texts follow the scene now open; in a scene outside the table the labels keep what they had.
void U5_3_PopUpCheck::init()
{
    SCENE_ID const editor = game().getNowSceneID();
    for (SaveCheckTexts const& texts : kSaveCheckTexts) {
        if (texts.editor == editor) {
            setLocalText(object(), "Bg/Text", texts.saved);
            setLocalText(object(), "Bg/Cancel/Text", texts.stay);
        }
    }
    fadeInThenTakeTaps(*this);
}

void U5_3_PopUpCheck::close() { closeDialog(*this); }

// Goes back through the editor's own back button, so leaving from here takes the same route as
// pressing it. The pop-up starts closing first.
void U5_3_PopUpCheck::goRoom()
{
    if (!flg)
        return;
    close();
    GameController& gc = game();
    for (SCENE_ID editor : kEditors)
        if (gc.getNowSceneID() == editor)
            gc.GetScene(editor).backButton();
}

}
