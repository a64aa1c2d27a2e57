/*
 * Builds the side-story list of the selected pair and keeps it in step with purchases. commonScene
 * does the whole rebuild: it clears the old items, marks free stories as owned, then copies the
 * template once for each released story of the chosen category. The items are named by story id,
 * and goStory and buyStory find them again by that name. Reading goes to the text reader on the
 * same object when text mode is on, otherwise the items start the novel player. sub_kbn picks the
 * category, and current_char_no remembers the pair for Restore.
 */
#include "story/U3_2.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/StringTable.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/TopMenu.h"
#include "core/PopUp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"
#include "room/UtilKisekae.h"
#include "story/MainStoryHeader.h"
#include "story/U3_2_LogStory.h"
#include "story/U3_2_Story.h"
#include "story/U5_3_PopUpBuy.h"
#include "story/U9_LoadPopUp.h"

#include <optional>
#include <string>
#include <vector>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

TopMenu& header() { return game().top_menu->need<TopMenu>(); }


// Takes channels from 0 to 255 and scales them to 0 to 1, so 64 becomes about 0.25; alpha is fully
// opaque.
constexpr Color rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1}; }
constexpr Color kSelectedTab = rgb(64, 37, 22);
constexpr Color kSelectedTabText = rgb(255, 255, 255);
constexpr Color kOtherTab = rgb(234, 228, 234);
constexpr Color kOtherTabText = rgb(64, 37, 22);

// The story number of an id of the pair: the id without the prefix, in decimal.
std::optional<int> storyNumber(std::string_view id, std::string_view prefix)
{
    // With the prefix "tosyo_sub_", the id "tosyo_sub_011" leaves "011" and gives 11. An id of
    // another pair lacks the prefix and gives no number, which is how the callers filter by pair.
    size_t const at = id.find(prefix);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string rest(id);
    rest.erase(at, prefix.size());
    return parseInt(rest);
}

}

void U3_2::declare()
{
    field("autosavePopup", autosavePopup);
    field("tan_popup", tan_popup);
    field("set_popup", set_popup);
    field("point_no_pop_up", point_no_pop_up);
    field("buy_ok_pop_up", buy_ok_pop_up);
    handle("changeKbn", [this](HandlerCall const& call) { changeKbn(call.intArg()); });
}

void U3_2::findParts()
{
    // A set contentTransform means the lookup was done, so repeated calls cost nothing.
    if (contentTransform)
        return;
    Object& self = object();
    story_select_button = self.require("Body/ItemTemplate");
    contentTransform = self.require("Body/List/Viewport/Content");
    tabRoot = self.require("Body/Tabs");
    storyRoot = self.require("Body/List");
    titleText = self.require("Body/Title");
    for (size_t i = 0; i < tabImages.size(); ++i) {
        tabImages[i] = tabRoot->require("Tab" + std::to_string(i + 1));
        tabTexts[i] = tabImages[i]->require("Text");
    }
}

// Values other than 0 and 1, negative ones included, give the third category, so the index stays
// in range.
std::string_view U3_2::category(int kbn) { return kCategories[static_cast<size_t>(kbn == 0 || kbn == 1 ? kbn : 2)]; }

void U3_2::Restore()
{
    Scene::Restore();
    game().select_char_no = current_char_no;
    game().select_story_kbn = 2;
    header().showAutoSaveButton(false);
    // Coming back to an open text page must not bring the header back over it.
    if (U3_2_LogStory* reader = textReader(); reader && reader->isOpen()) {
        header().object().setActive(false);
        header().showSubTitle(false);
    } else {
        showSubStoryHeader();
    }
    game().ShowBg(true);
}

void U3_2::commonScene()
{
    // A set fromSave skips a single rebuild and is cleared for the next call. This leaves before
    // findParts, so the methods that may run without a rebuild call findParts themselves.
    if (fromSave) {
        fromSave = false;
        return;
    }
    findParts();
    tabRoot->setActive(true);
    storyRoot->setActive(true);
    titleText->setActive(true);
    // The children are collected first, so that destroying them cannot disturb the walk over the
    // child list.
    std::vector<Object*> old;
    for (auto const& child : contentTransform->children())
        old.push_back(child.get());
    for (Object* child : old)
        destroy(*child);
    showSubStoryHeader();
    header().showAutoSaveButton(false);
    game().ShowBg(true);
    int const p = game().select_char_no;
    // Set before the two list steps below, which read the pair from here.
    current_char_no = p;
    setTitle(p);

    // Without a pair from 1 to 4 the prefix stays empty, and both list steps then return at once,
    // leaving an empty list.
    std::string const prefix = p >= 1 && p <= 4 ? Util::getStoryTop(p, Const::STORY_KBN_SUB) : std::string();
    std::string_view const c = category(sub_kbn);
    colourTabs();
    // Must come before listStories, which asks the record whether each story is owned.
    ownFreeStories(prefix, c);
    listStories(prefix, c);

    auto& list = storyRoot->need<ScrollView>();
    // Stopped first, or a scroll still in motion could carry the list away from the position set
    // next.
    list.stopMovement();
    list.setVerticalNormalizedPosition(1);
}

void U3_2::colourTabs()
{
    int const selected = sub_kbn == 0 || sub_kbn == 1 ? sub_kbn : 2;
    for (size_t i = 0; i < tabImages.size(); ++i) {
        bool const on = static_cast<int>(i) == selected;
        tabImages[i]->need<Image>().color = on ? kSelectedTab : kOtherTab;
        tabTexts[i]->need<Label>().setColor(on ? kSelectedTabText : kOtherTabText);
    }
}

void U3_2::ownFreeStories(std::string_view prefix, std::string_view c)
{
    SaveData& record = *game().save_data;
    // This points into the save record, so the writes below change the record itself; it is null
    // when there is no list for the pair.
    StringList* owned = record.subStoryList(current_char_no);
    if (!owned || prefix.empty())
        return;
    for (StrItem const& row : game().str_list->Sub) {
        // Only rows of this category with a price of "0" that checkKaihou lets through are taken.
        if (row.PARA1 != c || row.PARA5 != "0" || !record.checkKaihou(row.ID, row.PARA4))
            continue;
        auto const n = storyNumber(row.ID, prefix);
        // The story number is the index in the owned list: story 11 needs at least 12 entries.
        // Only a "0" is turned into "1", and other values stay as they are.
        if (n && *n >= 0 && static_cast<size_t>(*n) < owned->size() && (*owned)[static_cast<size_t>(*n)] == "0")
            (*owned)[static_cast<size_t>(*n)] = "1";
    }
}

void U3_2::listStories(std::string_view prefix, std::string_view c)
{
    if (prefix.empty())
        return;
    GameController& g = game();
    SaveData const& record = *g.save_data;
    bool const english = g.getGengo() == 1;
    // The number of leading characters cut from the Japanese titles; the English ones are shown
    // whole.
    int const t = Util::getStoryTopCnt(current_char_no);
    for (StrItem const& row : g.str_list->Sub) {
        if (row.PARA1 != c || !storyNumber(row.ID, prefix) || !record.checkKaihou(row.ID, row.PARA4))
            continue;
        Object& copy = instantiate(*story_select_button, *contentTransform);
        copy.setActive(true);
        U3_2_Story& story = copy.need<U3_2_Story>();
        story.init(row);
        // The name is the item's key: goStory and buyStory search by it, and U3_2_Story reads its
        // id from it.
        copy.setName(row.ID);
        story.titleText->need<Label>().setText(english ? row.ENG : StrManager::dropCodePoints(row.JP, t));
        story.descText->need<Label>().setText(english ? row.ENG2 : row.JP2);
        // Without a set_popup template the set is not offered, whatever the row says.
        story.showOwnership(record.WasSubStoryPurchased(row.ID),
            set_popup && U3_2_Story::offersSet(row, *g.str_list, record));
        story.priceText->need<Label>().setText(StrManager::format(buyStoryPointStr.GetString(), {row.PARA5}));
    }
}

void U3_2::changeKbn(int no)
{
    // A press on the open tab is ignored, which spares a rebuild and keeps the scroll position.
    if (no == sub_kbn || game().dialogShown())
        return;
    sub_kbn = no;
    commonScene();
}

void U3_2::setTitle(int no)
{
    findParts();
    auto const index = static_cast<size_t>(no >= 0 && no <= 4 ? no : 0);
    titleText->need<Label>().setText(StringTable::Instance().pairNames[index].GetString());
}

void U3_2::backButton() { game().changeScene(-1, SCENE_ID::U3_2, SCENE_ID::U3_1, -1); }

void U3_2::showAutosavePopup(int no, std::string const& name, std::string const& str)
{
    if (auto* question = U9_LoadPopUp::open(autosavePopup, *game().pop_up_layer))
        question->initU3(no, name, str);
}

void U3_2::goStory(std::string_view str)
{
    findParts();
    // Only stories in the list now can be started; an id of another category finds no item and
    // nothing happens.
    for (auto const& child : contentTransform->children())
        if (child->name() == str) {
            child->need<U3_2_Story>().goStory();
            return;
        }
}

void U3_2::buyStory(std::string_view name)
{
    findParts();
    game().save_data->saveAll();
    // The items are changed in place instead of rebuilding the list, so the player keeps the
    // scroll position. An owned story loses its NEW mark too.
    for (auto const& child : contentTransform->children()) {
        if (child->name() != name)
            continue;
        U3_2_Story& story = child->need<U3_2_Story>();
        story.showOwnership(true, false);
        story.newMarkObj->setActive(false);
    }
}

void U3_2::showBought(std::string const& id, StrItem const& row, bool set)
{
    if (auto* notice = openPopUp<U5_3_PopUpBuy>(buy_ok_pop_up, *game().pop_up_layer, "side-story purchase notice"))
        notice->init3(id, row, set);
    // Runs even when the notice could not be opened, so the purchase is still saved and shown.
    buyStory(id);
}

U3_2_LogStory* U3_2::textReader() const { return object().get<U3_2_LogStory>(); }

// Both are needed: the setting alone, without a reader on this object, leaves reading to the novel
// player.
bool U3_2::readsAsText() const { return game().save_data->scenario_type == 1 && textReader(); }

void U3_2::startLogStory(int no, std::string const& id, std::string const& title)
{
    if (U3_2_LogStory* reader = textReader())
        reader->startLogStory(no, id, title);
}

}
