/*
 * Runs the reading of main and side stories as routines, from the start or from a save. Each
 * routine notes the autosave position, marks what is being read, sets the player going and waits
 * for its scenario to end; then it goes on to the next chapter or brings a screen back. Two shared
 * flags tell how the reading ended: stop_flg is set by endScenario when a story is left early, and
 * backFlag, set by StopReadingAndBack, asks for the return to a screen. The selection in the
 * controller must name the story before a routine starts.
 */
#include "story/StoryLaunch.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/LoadingScreen.h"
#include "core/ReadingRewardNotice.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/novel/NovelScreens.h"
#include "story/NovelPlayLayer.h"
#include "story/NovelSaveLoadView.h"
#include "shop/ShopDialog.h"
#include "story/U2_1.h"
#include "story/U3_2.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {

using S = SCENE_ID;

// How long the list a story was started from takes to fade away under the novel layer.
constexpr double kListFadeTime = 0.5;
// The pause between ending what played and starting the next story.
constexpr double kStartDelay = 0.1;

// Indexed by select_char_no less one, as Const::PAIRS is.
constexpr std::array<std::string_view, 4> kSubTitleTags{
    "【お菓子探偵】", "【図書館探偵】", "【神様探偵】", "【仕立て屋探偵】"};

}

StoryLaunch& StoryLaunch::of(GameController& game) { return game.object().need<StoryLaunch>(); }

GameController& StoryLaunch::game() const { return *GameController::Instance; }

TopMenu& StoryLaunch::header() const { return game().top_menu->need<TopMenu>(); }

void StoryLaunch::start() { header().story = this; }

// Asked each time, never kept: the novel player goes before the screens when the game closes,
// and a story's routine may still be waiting on it then.
NovelPlayer* StoryLaunch::Engine() { return game().novelPlayer(); }

// The routine gets a weak reference to this object, so a story being read does not by itself keep
// the object alive.
void StoryLaunch::run(std::string_view name, Routine routine)
{
    engine()->routines().start(object().weak_from_this(), "StoryLaunch." + std::string(name), std::move(routine));
}

// Kind 2 is a side story and 1 a main story; with any other kind nothing starts.
void StoryLaunch::startStory(std::string const& label)
{
    if (game().select_story_kbn == 2)
        run("startSubStory", startSubStory(label));
    else if (game().select_story_kbn == 1)
        run("startMainStory", startMainStory(label, false));
}

// Always a main story from the label "Start", whatever kind is selected.
void StoryLaunch::startStory() { run("startMainStory", startMainStory("Start", false)); }

void StoryLaunch::StartStoryAsync(std::string const& label) { run("CoStartStory", CoStartStory(label)); }

// The label is taken by value because the caller's string may be gone when the routine goes on
// after the pause.
Routine StoryLaunch::CoStartStory(std::string label)
{
    endScenario();
    // The pause lets the routine of the story just ended wake and read stop_flg. Starting at once
    // would clear the flag first, and that routine would take its story for one read to the end.
    co_await seconds(kStartDelay);
    startStory(label);
}

bool StoryLaunch::sideStoryReadable() const
{
    GameController& g = game();
    if (g.save_data->scenario_type != 0)
        return g.GetScene(S::U3_2).object().need<U3_2>().readsAsText();
    return g.novelPlayer() != nullptr;
}

void StoryLaunch::readBoughtSideStory(std::string const& story, SCENE_ID from)
{
    GameController& g = game();
    std::string const title = selectSideStory(story);
    U3_2& list = g.GetScene(S::U3_2).object().need<U3_2>();
    if (g.save_data->scenario_type != 0 && list.readsAsText()) {
        list.fromSave = true;
        g.changeScene(1, from, S::U3_2, -1);
        // The number is the last three characters of the id: an id ending in "012" gives 12. A
        // shorter id is parsed whole, and one that is no number gives 0.
        int const number = parseInt(story.size() >= 3 ? std::string_view(story).substr(story.size() - 3) : story).value_or(0);
        list.startLogStory(number, story, StrManager::changeJPStoryNameTrim(title));
    } else {
        g.startFadeNovel(1, title, story);
    }
}

// The record is taken by value: endScenario may write an autosave before the load, and this copy
// keeps the state that was chosen even if it came from that very slot.
void StoryLaunch::LoadStoryAsnyc(NovelSaveData loadData, int save_item_index)
{
    run("CoLoadStory", CoLoadStory(std::move(loadData), save_item_index));
}

Routine StoryLaunch::CoLoadStory(NovelSaveData loadData, int save_item_index)
{
    endScenario();
    co_await seconds(kStartDelay);
    // Items 0 and 1 are autosaves and keep the selection as it stands; item 2 reads row 0, item 6
    // row 4. This waits until after the pause because endReading of the story left compares the
    // selected kind with its own.
    if (save_item_index >= 2) {
        auto const row = static_cast<size_t>(save_item_index - 2);
        GameController& g = game();
        if (row < g.save_data->adv_save.size()) {
            auto const& saved = g.save_data->adv_save[row];
            g.select_char_no = saved[0];
            g.select_story_kbn = saved[1];
            g.select_story_no = saved[2];
            g.select_sinario_no = saved[3];
        } else {
            log::error("The save list has no row " + std::to_string(row) + "; the selection stays as it was");
        }
    }
    loadStory(loadData);
}

// The menu screens are hidden at once, before the routine starts. Unlike startStory, each kind
// other than 1 is read as a side story here.
void StoryLaunch::loadStory(NovelSaveData const& loadData)
{
    GameController& g = game();
    g.GetScene(S::U1).SetVisible(false);
    g.ShowBg(false);
    g.top_menu->setActive(false);
    if (g.select_story_kbn == 1)
        run("loadMainStory", loadMainStory(loadData));
    else
        run("loadSubStory", loadSubStory(loadData));
}

void StoryLaunch::endScenario()
{
    log::info("End Scenario");
    // Set before the player ends its scenario and also without a player, so the waiting routine
    // finds it when it wakes.
    game().stop_flg = true;
    NovelPlayer* player = Engine();
    if (!player)
        return;
    // The player keeps the line shown only while its scenario plays: a story left is autosaved
    // here, in the autosave of the kind being read (the selection may already name another).
    if (game().isNovelReading && !player->isScenarioEnded()) {
        if (reading_kbn_ == 1)
            player->saveAutoMain();
        else if (reading_kbn_ == 2)
            player->saveAutoSub();
    }
    player->endScenario();
}

void StoryLaunch::StopReadingAndBack()
{
    // Set first, so that the routine woken by the end sees both flags. A plain endScenario leaves
    // it unset, and then no screen is brought back.
    game().backFlag = true;
    endScenario();
}

void StoryLaunch::setSinarioName(std::string const& str)
{
    GameController& g = game();
    g.sinario_name = str;
    // The tags are stripped only for language 0 and pairs 1 to 4; otherwise the name stays as
    // given. The range check also guards the two table lookups below.
    if (g.getGengo() != 0 || g.select_char_no < 1 || g.select_char_no > 4)
        return;
    auto const pair = static_cast<size_t>(g.select_char_no - 1);
    // The content writes the first pair's tag without the "お".
    for (std::string_view tag : {kSubTitleTags[pair], Const::PAIRS[pair].title_tag})
        g.sinario_name = replaceAll(g.sinario_name, tag, "");
}

bool StoryLaunch::IsEndingStory(std::string const& storyID) const
{
    auto const& list = game().endingStoryList;
    return std::find(list.begin(), list.end(), storyID) != list.end();
}

// Has the player reload its saves; NovelUi ties it to the opening of the backlog.
void StoryLaunch::Sample()
{
    if (NovelPlayer* player = Engine())
        player->reloadSaves();
}

void StoryLaunch::SaveAutoMain()
{
    if (NovelPlayer* player = Engine())
        player->saveAutoMain();
}

void StoryLaunch::SaveAutoSub()
{
    if (NovelPlayer* player = Engine())
        player->saveAutoSub();
}

void StoryLaunch::ShowAutoSaveButton(bool visible)
{
    if (Object* button = game().autoSaveBtnObj.get())
        button->setActive(visible);
}

// Two lists count: the player's own save screen and the game's "SaveLoad" panel. The panel is
// looked up with find, so a scene without one simply gives false.
bool StoryLaunch::saveLoadViewActive() const
{
    NovelPlayer* player = game().novelPlayer();
    if (player && player->saveLoadScreen().isOpen())
        return true;
    Object* list = game().save_window->find("SaveLoad");
    return list && list->need<NovelSaveLoadView>().isOpen();
}

void StoryLaunch::DeleteAllSaves()
{
    if (NovelPlayer* player = Engine())
        player->deleteAllSaves();
    else
        log::error("The novel player's saves were not deleted: there is no novel player");
}

std::string StoryLaunch::mainStoryTitle() const
{
    GameController const& g = game();
    return StrManager::getPairName(*g.str_list, g.select_char_no) + " " + StrManager::getKanStr(g.select_story_no) + " "
        + StrManager::getShouStr(g.select_sinario_no);
}

// The suffix is only for the jump itself. The routines keep the bare label, which the ending list
// and the search for the next chapter work with.
std::string StoryLaunch::labelToPlay(std::string const& label) const
{
    return game().getGengo() == 1 ? label + "_en" : label;
}

// Copies the selection into the given fields of the record. It is written when reading starts, so
// that selectMainAutoSave or selectSubAutoSave can later restore the selection the autosave
// belongs to.
void StoryLaunch::setAutoPosition(int32_t& pair, int32_t& kan, int32_t& sho, int32_t& kbn)
{
    GameController const& g = game();
    pair = g.select_char_no;
    kan = g.select_story_no;
    sho = g.select_sinario_no;
    kbn = g.select_story_kbn;
}

void StoryLaunch::setMainAutoPosition()
{
    SaveData& r = *game().save_data;
    setAutoPosition(r.adv_auto_pair, r.adv_auto_kan, r.adv_auto_sho, r.adv_auto_kbn);
}

void StoryLaunch::setSubAutoPosition()
{
    SaveData& r = *game().save_data;
    setAutoPosition(r.adv_auto_pair_sub, r.adv_auto_kan_sub, r.adv_auto_sho_sub, r.adv_auto_kbn_sub);
}

void StoryLaunch::showTitle(std::string const& title)
{
    if (Object* layer = game().novel_layer.get())
        layer->need<NovelPlayLayer>().titleText->need<Label>().setText(title);
}

void StoryLaunch::hideListPanel(SCENE_ID list)
{
    Object& panel = game().GetScene(list).object();
    // The panel keeps opacity 0 after it is hidden, which is why the functions that bring a list
    // back set its opacity to 1. The screen is looked up again when the fade is over.
    fadeOpacity(engine()->tweens(), panel, 0, kListFadeTime).onComplete([this, list] {
        game().GetScene(list).SetVisible(false);
        game().ShowBg(false);
    });
}

Routine StoryLaunch::waitForScenarioEnd()
{
    auto ended = until([this] {
        // Asked again at each check, and a player that is gone counts as ended, so the wait cannot
        // outlast it. Code after this wait must not use a player pointer taken before it.
        NovelPlayer* player = Engine();
        return !player || player->isScenarioEnded();
    });
    co_await std::move(ended);
}

NovelPlayer* StoryLaunch::playerFor(std::string const& what)
{
    NovelPlayer* player = Engine();
    if (!player)
        log::error(what + " cannot be read: there is no novel player");
    return player;
}

// False when the selection has moved to another kind meanwhile: the marker and the button then
// stay as they are, and the caller drops the rest of its routine.
bool StoryLaunch::endReading(int kbn, bool& marker)
{
    GameController& g = game();
    g.isNovelReading = false;
    if (g.select_story_kbn != kbn)
        return false;
    // A story left early (stop_flg true) keeps its autosave marker and shows the button; one read
    // to the end clears the marker and hides it.
    marker = g.stop_flg;
    ShowAutoSaveButton(marker);
    return true;
}

bool StoryLaunch::endMainReading() { return endReading(1, game().save_data->adv_auto); }

bool StoryLaunch::endSubReading()
{
    if (!endReading(2, game().save_data->adv_auto_sub))
        return false;
    game().startFadeNovel(2, "", "");
    game().ShowBg(true);
    return true;
}

void StoryLaunch::markVolumeRead()
{
    GameController& g = game();
    SaveData& record = *g.save_data;
    std::array<StringList*, 4> const progress{&record.kashi_main, &record.tosyo_main, &record.kami_main, &record.shitate_main};
    if (g.select_char_no < 1 || g.select_char_no > 4)
        return;
    // The pair counts from 1 but the volume is used as the index unchanged: pair 2 with volume 3
    // sets tosyo_main[3]. A volume outside the list is passed over.
    StringList& list = *progress[static_cast<size_t>(g.select_char_no - 1)];
    if (g.select_story_no >= 0 && static_cast<size_t>(g.select_story_no) < list.size())
        list[static_cast<size_t>(g.select_story_no)] = "1";
}

// Reads one chapter from its label. The next chapter is not a loop in here but a new routine
// started by NextMainStory.
Routine StoryLaunch::startMainStory(std::string label, bool fromNovelSave)
{
    GameController& g = game();
    NovelPlayer* player = playerFor(label);
    if (!player)
        co_return;
    // Both flags may still be set from the last story left; they must be false here, or this
    // chapter would count as left when it runs out.
    g.stop_flg = false;
    g.backFlag = false;
    std::string const title = mainStoryTitle();
    setMainAutoPosition();
    showTitle(title);
    g.UpdateLanguageSetting();
    g.save_data->adv_auto = true;
    // These two are set before the jump, so that an endScenario at any time during the story
    // writes the autosave of the right kind.
    g.isNovelReading = true;
    reading_kbn_ = 1;
    player->jumpToLabel(labelToPlay(label));
    hideListPanel(S::U2_3);

    co_await waitForScenarioEnd();

    if (!endMainReading())
        co_return;
    // endOfMainChapter gets the chapter just read, so it has to come before the number is raised.
    // A chapter left early does not reach it.
    if (!g.stop_flg)
        endOfMainChapter(g, g.select_char_no, g.select_story_no, g.select_sinario_no);
    g.select_sinario_no += 1;
    markVolumeRead();
    // The lambdas may refer to locals of the routine because afterReading calls them before it
    // returns.
    afterReading([&] { continueMainStory(label, fromNovelSave, &StoryLaunch::restoreVolumeListAfterLastChapter); },
        [&] { returnAfterMainBack(fromNovelSave); });
}

// Three ways out: the story ran to its end, it was left by back, or it was left for another
// reason, such as another story starting. In the last case neither function runs and the screens
// stay untouched.
void StoryLaunch::afterReading(std::function<void()> const& ran_out, std::function<void()> const& left)
{
    GameController& g = game();
    if (!g.stop_flg) {
        ran_out();
    } else if (g.backFlag) {
        g.backFlag = false;
        left();
    }
}

// An ending story, or any story in debug, stops the chain and calls after_last, which differs
// between a story started from its list and one resumed from a save.
void StoryLaunch::continueMainStory(std::string const& label, bool fromSave, void (StoryLaunch::*after_last)())
{
    GameController const& g = game();
    if (g.isDebug || IsEndingStory(label))
        (this->*after_last)();
    else
        NextMainStory(label, fromSave);
}

// The running number stands between the second underscore and the third, or the end. For "a_1_007"
// the underscores are at 1 and 3, the text after them gives 7, and "007" is replaced by "008":
// "a_1_008". Without a second underscore or a number there is no next id, and running_number is
// not written.
std::optional<std::string> StoryLaunch::nextMainStoryId(std::string const& current, int* running_number)
{
    std::optional<int32_t> running;
    if (size_t const first = current.find('_'); first != std::string::npos) {
        size_t const second = current.find('_', first + 1);
        if (second != std::string::npos)
            running = parseInt(std::string_view(current).substr(second + 1, current.find('_', second + 1) - second - 1));
    }
    if (!running)
        return std::nullopt;
    if (running_number)
        *running_number = *running;
    return replaceAll(current, formatThreeDigits(*running), formatThreeDigits(*running + 1));
}

void StoryLaunch::NextMainStory(std::string const& current, bool fromSave)
{
    GameController& g = game();
    int n = 0;
    std::optional<std::string> const next_id = nextMainStoryId(current, &n);
    if (!next_id) {
        log::error("No chapter follows " + current + ": it is not a label with a running number");
        return;
    }
    std::string const& next = *next_id;
    // Turns the running number into a chapter of the selected volume. If the volume starts at 11
    // and n is 14, the next chapter is 15 − 11 + 1 = 5.
    g.select_sinario_no = (n + 1) - Util::getStoryFirstNo(g.select_char_no, g.select_story_no) + 1;
    // A chapter past the last of its volume opens the next volume: the title and the autosave
    // position name the volume the chapter belongs to.
    if (g.select_sinario_no > Util::getShoLastNo(g.select_char_no, g.select_story_no)
        && Util::getShoLastNo(g.select_char_no, g.select_story_no + 1) > 0) {
        // If the volume from 11 has five chapters, n = 15 gives chapter 6, past its last. The next
        // volume starts at 16, so the chapter becomes 16 − 16 + 1 = 1. When no volume follows, its
        // last number is not above 0 and the selection stays in the old volume.
        g.select_story_no += 1;
        g.select_sinario_no = (n + 1) - Util::getStoryFirstNo(g.select_char_no, g.select_story_no) + 1;
    }
    log::info("Starting Next Main Story: " + next);
    run("startMainStory", startMainStory(next, fromSave));
}

void StoryLaunch::restoreVolumeListAfterLastChapter()
{
    GameController& g = game();
    Scene& list = g.GetScene(S::U2_2);
    list.commonScene();
    g.ShowBg(true);
    // hideListPanel faded this panel to 0 when the chapter began.
    g.GetScene(S::U2_3).SetOpacity(1);
    list.SetOpacity(1);
    showHeaderAtOnce();
    if (g.load_flg)
        list.commonScene();
    if (auto* pairs = dynamic_cast<U2_1*>(&g.GetScene(S::U2_1)))
        pairs->setTitle(g.select_char_no);
    header().showTopMenu(true, true, true);
    header().showSubTitle(true);
    list.SetVisible(true);
    g.setNowSceneID(S::U2_2);
    g.load_flg = false;
}

void StoryLaunch::returnAfterMainBack(bool fromNovelSave)
{
    GameController& g = game();
    SCENE_ID const current = g.getNowSceneID();
    // The story was opened from outside the main story lists. Only U9 has something to reopen: the
    // bookmark list (1) for a story that came from a bookmark, the favourites (0) otherwise.
    if (current != S::U2_1 && current != S::U2_2 && current != S::U2_3) {
        ShowAutoSaveButton(false);
        g.select_story_kbn = 1;
        if (current == S::U9) {
            LoadingScreen::Instance().ShowInstantly();
            g.sinario_flg = false;
            reopenSaveList(fromNovelSave ? 1 : 0);
        }
        return;
    }
    if (g.isDebug) {
        g.changeScene(1, current, S::U2_3, -1);
        ShowAutoSaveButton(false);
    } else if (current == S::U2_1) {
        // Here the autosave button is not touched, so it keeps what endReading gave it; the other
        // branches hide it.
        g.changeScene(1, S::U2_1, S::U2_1, -1);
        g.ShowBg(true);
    } else {
        g.changeScene(1, current, S::U2_2, -1);
        g.ShowBg(true);
        ShowAutoSaveButton(false);
    }
    fadeHeaderOut();
    g.select_story_kbn = 1;
}

Routine StoryLaunch::startSubStory(std::string label)
{
    GameController& g = game();
    NovelPlayer* player = playerFor(label);
    if (!player)
        co_return;
    g.stop_flg = false;
    g.backFlag = false;
    std::string const play = labelToPlay(label);
    g.UpdateLanguageSetting();
    setSubAutoPosition();
    // Named first: GCC 12 frees a temporary lambda's copies inside a co_await expression.
    std::function<void(NovelPlayer&)> const jump = [play](NovelPlayer& reader) { reader.jumpToLabel(play); };
    // The bare label goes along as the id, so endOfSideStory is given the id without the language
    // suffix.
    Routine reading = readSubStory(jump, *player, false, label);
    co_await std::move(reading);
}

// The common part of starting and resuming a side story. `play` is the only difference at the
// start, a jump or the opening of a save, and `resumed` picks the way back. No further story
// follows a side story.
Routine StoryLaunch::readSubStory(std::function<void(NovelPlayer&)> play, NovelPlayer& player, bool resumed, std::string id)
{
    GameController& g = game();
    // The title comes from sinario_name, which must be set before this routine is started.
    showTitle(g.sinario_name);
    g.save_data->adv_auto_sub = true;
    LoadingScreen::Instance().Show(false);
    g.isNovelReading = true;
    reading_kbn_ = 2;
    play(player);
    hideListPanel(S::U3_2);

    co_await waitForScenarioEnd();

    if (!endSubReading())
        co_return;
    if (!g.stop_flg)
        endOfSideStory(g, id);
    if (resumed)
        afterReading([this] { returnAfterResumedSubEnd(); }, [this] { returnAfterResumedSubBack(); });
    else
        afterReading([this] { returnAfterSubEnd(); }, [this] { returnAfterSubBack(); });
}

void StoryLaunch::returnAfterSubEnd()
{
    GameController& g = game();
    Scene& list = g.GetScene(S::U3_2);
    list.SetOpacity(1);
    g.top_menu->setActive(true);
    list.SetVisible(true);
    list.startScene();
    g.setNowSceneID(S::U3_2);
}

void StoryLaunch::returnAfterSubBack()
{
    GameController& g = game();
    SCENE_ID const current = g.getNowSceneID();
    if (current == S::U3_2) {
        g.changeScene(1, S::U3_2, S::U3_2, -1);
        showHeaderWithAllParts();
        ShowAutoSaveButton(false);
        g.select_story_kbn = 2;
        return;
    }
    ShowAutoSaveButton(false);
    // The story may have changed the selected pair, so the one kept in last_char_no is put back
    // before the screen is restored.
    g.select_char_no = g.last_char_no;
    if (current == S::U9) {
        LoadingScreen::Instance().ShowInstantly();
        g.sinario_flg = false;
        reopenSaveList(0);
    }
    if (current == S::U4_3)
        showHeaderWithAllParts();
    g.GetScene(current).Restore();
}

// Like startMainStory, but the player opens a save instead of jumping to a label, so no label is
// at hand and it is worked out after the reading.
Routine StoryLaunch::loadMainStory(NovelSaveData loadData)
{
    GameController& g = game();
    NovelPlayer* player = playerFor("The saved story");
    if (!player)
        co_return;
    g.stop_flg = false;
    g.backFlag = false;
    std::string const title = mainStoryTitle();
    g.UpdateLanguageSetting();
    setMainAutoPosition();
    showTitle(title);
    g.save_data->adv_auto = true;
    LoadingScreen::Instance().Show(false);
    g.isNovelReading = true;
    reading_kbn_ = 1;
    player->openSave(loadData);
    // Opened from U2_1, that screen is hidden at once; in the other case the chapter list fades
    // out as for a story started there.
    if (g.GetScene(S::U2_1).object().activeSelf())
        g.GetScene(S::U2_1).SetVisible(false);
    else
        hideListPanel(S::U2_3);

    co_await waitForScenarioEnd();

    if (endMainReading()) {
        if (!g.stop_flg)
            endOfMainChapter(g, g.select_char_no, g.select_story_no, g.select_sinario_no);
        afterReading(
            [&] {
                // Rebuilds the label of the chapter just read from the selection, the reverse of
                // the sum in NextMainStory: a volume starting at 11 and chapter 5 give 11 + 5 − 1
                // = 15.
                std::string const label = Util::getStoryFileName(g.select_char_no, 1,
                    Util::getStoryFirstNo(g.select_char_no, g.select_story_no) + g.select_sinario_no - 1);
                // Passing true marks the chapters that follow as coming from a save, so leaving
                // one of them over U9 reopens the bookmark list.
                continueMainStory(label, true, &StoryLaunch::restoreAfterResumedLastChapter);
            },
            [this] { returnAfterResumedMainBack(); });
    }
    g.load_flg = false;
}

void StoryLaunch::restoreAfterResumedLastChapter()
{
    GameController& g = game();
    g.ShowBg(true);
    g.GetScene(S::U2_3).SetOpacity(1);
    g.GetScene(S::U2_2).SetOpacity(1);
    showHeaderAtOnce();
    // story_go_kbn picks the screen: 2 the side story list, 1 the volume list as it is, any other
    // value the volume list set up again. Only that last case also changes the current scene.
    if (g.story_go_kbn == 2) {
        header().showSubTitle(false);
        g.GetScene(S::U3_2).SetVisible(true);
        g.GetScene(S::U2_1).SetVisible(false);
        g.GetScene(S::U2_2).SetVisible(false);
    } else if (g.story_go_kbn == 1) {
        g.GetScene(S::U2_2).SetVisible(true);
    } else {
        g.GetScene(S::U2_2).commonScene();
        if (auto* pairs = dynamic_cast<U2_1*>(&g.GetScene(S::U2_1)))
            pairs->setTitle(g.select_char_no);
        header().showSubTitle(true);
        g.GetScene(S::U2_2).SetVisible(true);
        g.setNowSceneID(S::U2_2);
    }
}

void StoryLaunch::returnAfterResumedMainBack()
{
    GameController& g = game();
    SCENE_ID const current = g.getNowSceneID();
    if (g.isDebug) {
        g.changeScene(1, current, S::U2_3, -1);
        fadeHeaderOut();
        ShowAutoSaveButton(false);
    } else {
        if (current == S::U2_1 || current == S::U2_2) {
            g.changeScene(1, S::U2_3, current, -1);
            g.ShowBg(true);
            // endReading has just set adv_auto from stop_flg, and this function is reached only
            // for a story left early, so the button is shown.
            ShowAutoSaveButton(g.save_data->adv_auto);
        } else if (current == S::U9) {
            g.sinario_flg = false;
            reopenSaveList(1);
        }
        fadeHeaderOut();
    }
    g.select_story_kbn = 1;
}

Routine StoryLaunch::loadSubStory(NovelSaveData loadData)
{
    GameController& g = game();
    NovelPlayer* player = playerFor("The saved story");
    if (!player)
        co_return;
    log::info("aa");
    g.stop_flg = false;
    g.UpdateLanguageSetting();
    setSubAutoPosition();
    // setSubAutoPosition has just copied the selected pair into adv_auto_pair_sub, so the order of
    // these lines matters. The name has to follow before readSubStory, which shows it as the
    // title.
    std::string const id = StrManager::calcSubStoryID(g.save_data->adv_auto_pair_sub, g.select_story_no);
    setSinarioName(Util::getIdToSubStoryName(*g.str_list, id, g.getGengo()));
    std::function<void(NovelPlayer&)> const open = [loadData](NovelPlayer& reader) { reader.openSave(loadData); };
    Routine reading = readSubStory(open, *player, true, id);
    co_await std::move(reading);
}

void StoryLaunch::returnAfterResumedSubEnd()
{
    GameController& g = game();
    Scene& list = g.GetScene(S::U3_2);
    list.SetOpacity(1);
    header().showTopMenu(true, true, true);
    header().showSubTitle(false);
    list.SetVisible(true);
    g.setNowSceneID(S::U3_2);
    list.startScene();
}

void StoryLaunch::returnAfterResumedSubBack()
{
    GameController& g = game();
    SCENE_ID const current = g.getNowSceneID();
    if (current == S::U3_1) {
        g.changeScene(1, S::U3_1, S::U3_1, -1);
        ShowAutoSaveButton(g.save_data->adv_auto_sub);
    } else if (current == S::U3_2) {
        g.changeScene(1, S::U3_2, S::U3_2, -1);
        ShowAutoSaveButton(false);
    } else if (current == S::U9) {
        g.sinario_flg = false;
        reopenSaveList(1);
        // Leaves before the header is shown again, as the bookmark list has its own top bar; the
        // selected kind stays untouched too.
        return;
    }
    showHeaderWithAllParts();
    g.select_story_kbn = 2;
}

void StoryLaunch::reopenSaveList(int mode)
{
    // NovelUi fills in showLoadWindow when it connects to the player; until then it is empty and
    // calling it would throw.
    if (showLoadWindow)
        showLoadWindow(mode, false);
    else
        log::error("The save list cannot be reopened: there is none in this game");
}

void StoryLaunch::showHeaderAtOnce()
{
    TopMenu& top = header();
    top.object().setActive(true);
    for (std::string_view part : {"SceneTitle/Text", "SceneTitle/Title", "SceneTitle/Back", "SceneTitle/Info"}) {
        Object& group = top.object().require(part);
        // A fade still running would overwrite the opacity set on the next line.
        killTweens(engine()->tweens(), group);
        group.need<OpacityGroup>().setAlpha(1);
    }
}

void StoryLaunch::showHeaderWithAllParts()
{
    TopMenu& top = header();
    top.showTopMenu(true, true, true);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.fadeSubTitle(1, Const::FADE_TIME_DEF);
    // Comes last, so that the title parts stand at full opacity at once, whatever tweens run on
    // them by then.
    showHeaderAtOnce();
}

void StoryLaunch::fadeHeaderOut()
{
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
}

}
