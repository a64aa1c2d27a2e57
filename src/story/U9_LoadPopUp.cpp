/*
 * Asks whether to read a favourite, a bookmark or an autosave, and carries out the answer. One of
 * the init methods stores what was tapped, sets `kbn` and words the question; ok() then branches
 * on `kbn`, while autoSave() resumes an autosave and askDelete() turns the bookmark question into
 * a deletion. The game controller carries the selected pair, volume and story kind between
 * screens, so these are written before a story is started. A favourite or bookmark replaces the
 * story being read, so its place is first put into the autosave of its own kind.
 */
#include "story/U9_LoadPopUp.h"

#include "content/LocalizeString.h"
#include "content/LocalizedLabel.h"
#include "core/BookmarkRows.h"
#include "core/GameController.h"
#include "core/Scene.h"
#include "platform/base/Log.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelPlayer.h"
#include "story/SaveSlots.h"
#include "core/PopUp.h"
#include "story/StoryLaunch.h"
#include "story/U2_2.h"
#include "story/U2_3.h"
#include "story/U3_2.h"
#include "story/U9.h"
#include "content/StrManager.h"
#include "content/Util.h"
#include "core/LoadingScreen.h"
#include "platform/analytics/AnalyticsManager.h"
#include "story/NovelSaveLoadView.h"
#include "story/SaveLoadWindow.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

const LocalizeString autoSaveStory{"オートセーブがあります。;続きから読みますか？", "There is auto save.;Will you read from there?"};
const LocalizeString readStory{"このお話を読みますか？", "Read this story?"};
// The autosave questions name the story they would resume, which may not be the one tapped:
// a chapter by its pair, volume and chapter, a side story by its pair and title.
const LocalizeString readOnFromChapter{"続きから読みますか？ {0} {1} {2}", "Continue {0}, Vol. {1} Ch. {2}?"};
const LocalizeString readOnFromSideStory{"続きから読みますか？ {0} {1}", "Continue {0}, {1}?"};

// Arguments for `readOnFromChapter`, in the order of its placeholders: pair, volume, chapter.
// Volume 2 and chapter 3 give "Vol. 2 Ch. 3" in English from plain numbers; otherwise StrManager
// words both.
std::vector<std::string> mainAutoSaveNames()
{
    SaveData const& d = *game().save_data;
    bool const english = game().getGengo() == 1;
    return {StrManager::getPairName(*game().str_list, d.adv_auto_pair),
        english ? std::to_string(d.adv_auto_kan) : StrManager::getKanStr(d.adv_auto_kan),
        english ? std::to_string(d.adv_auto_sho) : StrManager::getShouStr(d.adv_auto_sho)};
}

// Arguments for `readOnFromSideStory`: pair, then title. They come from the `_sub` fields, since
// the side autosave is recorded apart from the main one.
std::vector<std::string> subAutoSaveNames()
{
    SaveData const& d = *game().save_data;
    return {StrManager::getPairName(*game().str_list, d.adv_auto_pair_sub),
        StrManager::getSubStoryNameFromSubList(*game().str_list, d.adv_auto_pair_sub, d.adv_auto_kan_sub)};
}
const LocalizeString readThisScene{"このシーンから読みますか？", "Read from this scene?"};
const LocalizeString deleteThisBookmark{"このしおりを削除しますか？;削除したしおりは元に戻せません。",
    "Delete this bookmark?;A deleted bookmark cannot be brought back."};

bool shown(SCENE_ID id) { return game().GetScene(id).object().activeSelf(); }

// Before a saved position replaces the story being read, its place becomes the autosave of
// the kind being read.
void keepCurrentPlace()
{
    // The kind is taken from the current selection, so this has to run before a caller writes
    // `select_story_kbn` for the story to be opened.
    StoryLaunch& launch = StoryLaunch::of(game());
    if (game().select_story_kbn == 1)
        launch.SaveAutoMain();
    else
        launch.SaveAutoSub();
}

}

void U9_LoadPopUp::declare()
{
    field("kbn", kbn);
    handle("ok", [this] { ok(); });
    handle("close", [this] { close(); });
    handle("autoSave", [this] { autoSave(); });
    handle("askDelete", [this] { askDelete(); });
}

U9_LoadPopUp* U9_LoadPopUp::open(ObjectPtr const& source, Object& parent)
{
    return openPopUp<U9_LoadPopUp>(source, parent, "reading question");
}

void U9_LoadPopUp::setText(LocalizeString const& text, std::vector<std::string> args)
{
    Object& label = object().require("Bg/Text");
    // A text the template switches by language is replaced there, or it would come back.
    if (auto* localized = label.get<LocalizedLabelBase>()) {
        localized->setLocalString(text);
        localized->setFormatArgs(std::move(args));
    } else {
        // A plain label takes finished text, so the placeholders are filled in here.
        label.need<Label>().setText(StrManager::format(text.GetString(), args));
    }
}

// The argument's type picks the overload: an int is a favourite slot, a size_t a save-list item. A
// caller passing the wrong integer type would ask the other question.
void U9_LoadPopUp::init(int favourite)
{
    fadeInThenTakeTaps(*this);
    kbn = 1;
    no = favourite;
    setText(readStory);
}

void U9_LoadPopUp::init(size_t index)
{
    fadeInThenTakeTaps(*this);
    item = index;
    // Items 0 and 1 are the autosaves and the bookmarks start at 2, so item 4 gets `kbn` 2 and the
    // delete button.
    if (index >= 2) {
        kbn = 2;
        setText(readThisScene);
        if (Object* button = object().find("Delete"))
            button->setActive(true);
        return;
    }
    // An autosave item takes its kind from the screen that is showing. With neither pair screen
    // up, `kbn` keeps its value, 0 in a fresh dialog, and ok() then does nothing but close.
    if (shown(SCENE_ID::U2_1))
        kbn = 3;
    else if (shown(SCENE_ID::U3_1))
        kbn = 4;
    else
        return;
    setText(autoSaveStory);
}

// `story_go_kbn` is 1 here and 2 in initU3(); ok() puts it back to -1 when the reader chooses the
// start over the autosave.
void U9_LoadPopUp::initU2(int volume)
{
    fadeInThenTakeTaps(*this);
    kbn = 20;
    no = volume;
    setText(readOnFromChapter, mainAutoSaveNames());
    game().story_go_kbn = 1;
}

void U9_LoadPopUp::initU3(int number, std::string name, std::string str)
{
    fadeInThenTakeTaps(*this);
    w_str = std::move(str);
    w_name = std::move(name);
    kbn = 30;
    no = number;
    setText(readOnFromSideStory, subAutoSaveNames());
    game().story_go_kbn = 2;
}

void U9_LoadPopUp::autoSave()
{
    if (!flg)
        return;
    GameController& g = game();
    // The volume and side-story questions know their kind; the others go by the selection.
    bool const main = kbn == 20 || (kbn != 30 && g.select_story_kbn == 1);
    size_t const auto_item = main ? kMainAutoItem : kSubAutoItem;
    // The selection has to name the autosave's story before advLoad() runs, as the story tapped
    // may be another one.
    if (main)
        selectMainAutoSave(g);
    else
        selectSubAutoSave(g);
    SCENE_ID const list = main ? SCENE_ID::U2_2 : SCENE_ID::U3_2;
    // Without a stored position nothing is loaded and the list stays visible, but the dialog still
    // goes away.
    if (itemHasData(g, auto_item)) {
        advLoad(g, auto_item);
        g.GetScene(list).object().setActive(false);
    } else {
        log::error("The autosave to read on from holds no position");
    }
    flg = false;
    destroy(object());
}

// Only a bookmark question can turn into a deletion. `item` is left as it is, so the next ok()
// finds `kbn` 5 and deletes that same bookmark; hiding the button leaves yes and close as the
// answers.
void U9_LoadPopUp::askDelete()
{
    if (!flg || kbn != 2)
        return;
    kbn = 5;
    setText(deleteThisBookmark);
    if (Object* button = object().find("Delete"))
        button->setActive(false);
}

void U9_LoadPopUp::deleteBookmark()
{
    GameController& g = game();
    NovelPlayer* novel = g.novelPlayer();
    // `item` counts from the top of the save list, autosaves included, while the deletion counts
    // bookmarks alone. The `qm::` below is needed because this method's own name hides the free
    // function.
    size_t const row = item - NovelSaveManager::kFirstBookmarkSlot;
    if (!novel || !qm::deleteBookmark(*g.save_data, novel->saves(), row)) {
        log::error("The bookmark " + std::to_string(item) + " was not deleted");
        return;
    }
    saveLoadView(g).refreshItem(item);
}

void U9_LoadPopUp::ok()
{
    if (!flg)
        return;
    GameController& g = game();
    switch (kbn) {
    case 1:
        readFavourite();
        break;
    case 5:
        deleteBookmark();
        break;
    case 2:
        // The current place is stored first, because the load on the last line of this case moves
        // the player to the bookmark.
        keepCurrentPlace();
        g.CloseLastWindow();
        saveLoadView(g).advLoadFromCommonMenu(item);
        break;
    case 3:
        selectMainAutoSave(g);
        advLoad(g, item);
        if (shown(SCENE_ID::U2_1))
            g.GetScene(SCENE_ID::U2_1).object().setActive(false);
        else if (shown(SCENE_ID::U2_2))
            g.GetScene(SCENE_ID::U2_2).object().setActive(false);
        break;
    case 4:
        selectSubAutoSave(g);
        advLoad(g, item);
        if (shown(SCENE_ID::U3_1))
            g.GetScene(SCENE_ID::U3_1).object().setActive(false);
        break;
    case 20:
        // Reading from the start drops the "read on" mark set by initU2(), then opens the volume
        // through the volume screen.
        g.story_go_kbn = -1;
        g.select_story_no = no;
        g.GetScene(SCENE_ID::U2_2).object().need<U2_2>().goU2_3(no);
        break;
    case 30:
        g.story_go_kbn = -1;
        g.select_story_kbn = 2;
        g.select_story_no = no;
        // The two ways of reading take the same strings in opposite order: startLogStory() wants
        // the id before the title, startFadeNovel() the title before the id.
        if (U3_2& list = g.GetScene(SCENE_ID::U3_2).object().need<U3_2>(); list.readsAsText())
            list.startLogStory(no, w_name, w_str);
        else
            g.startFadeNovel(1, w_str, w_name);
        break;
    default:
        break;
    }
    close();
}

// Starts the favourite from its beginning, either as text on its own screen or in the novel
// player, depending on readsAsText().
void U9_LoadPopUp::readFavourite()
{
    GameController& g = game();
    // This comes before the selection is overwritten below; afterwards the old story would be
    // filed under the new one's kind.
    keepCurrentPlace();
    g.load_flg = true;
    // A record holds the pair, the kind and a number: {3, 1, 2} is volume 2 of pair 3's main
    // story, and a kind other than 1 makes the number a side story's. at() throws if `no` lies
    // outside the list.
    auto const& row = g.save_data->adv_okini.at(static_cast<size_t>(no));
    int const pair = row[0];
    if (row[1] == 1) {
        int const volume = row[2];
        g.select_char_no = pair;
        g.select_story_no = volume;
        g.select_sinario_no = 1;
        g.select_story_kbn = 1;
        // The id is built from the volume's first story number, which matches `select_sinario_no`
        // being 1.
        std::string const id = Util::getStoryFileName(pair, 1, Util::getStoryFirstNo(pair, volume));
        LoadingScreen::Instance().Show(false);
        if (U2_3& screen = g.GetScene(SCENE_ID::U2_3).object().need<U2_3>(); screen.readsAsText()) {
            // goNovel() comes last, after the screen change and once the pair and story id are in
            // place on the screen.
            screen.fromSave = true;
            g.changeScene(1, g.save_parent_id, SCENE_ID::U2_3, -1);
            screen.current_char_no = pair;
            screen.current_story_id = id;
            screen.goNovel();
        } else {
            StoryLaunch::of(g).StartStoryAsync(id);
        }
        g.CloseLastWindow();
        AnalyticsManager::LogEvent("U_9_1", "FavoriteMainStory_ResumeRead", id);
    } else {
        int const number = row[2];
        g.select_story_kbn = 2;
        g.select_char_no = pair;
        g.select_story_no = number;
        std::string const id = StrManager::calcSubStoryID(pair, number);
        std::string const title = Util::getIdToSubStoryName(*g.str_list, id, g.getGengo());
        g.CloseLastWindow();
        LoadingScreen::Instance().Show(false);
        if (U3_2& list = g.GetScene(SCENE_ID::U3_2).object().need<U3_2>(); list.readsAsText()) {
            list.fromSave = true;
            g.changeScene(1, SCENE_ID::U9, SCENE_ID::U3_2, -1);
            list.startLogStory(number, id, StrManager::changeJPStoryNameTrim(title));
        } else {
            g.startFadeNovel(1, title, id);
        }
        AnalyticsManager::LogEvent("U_9_1", "FavoriteSubStory_ResumeRead", id);
    }
    // Both kinds end here: the favourites list and the screen U1 are put away so that neither
    // stays over the story.
    g.GetScene(SCENE_ID::U9).object().need<U9>().close();
    g.GetScene(SCENE_ID::U1).object().setActive(false);
}

void U9_LoadPopUp::close()
{
    closeDialog(*this);
}

}
