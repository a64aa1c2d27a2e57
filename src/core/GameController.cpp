/*
 * Runs the game scene. start() gathers the panels, opens the save record and connects analytics,
 * the language source and the server clock; the rest relies on what it set up. Screens change
 * either by changeScene, which fades one out and the next in, or by startFade, which covers them
 * with an overlay and makes the switch listed for its mode. Both record the screen left in
 * now_scene_id and the one entered in next_scene_id. The back key is offered to the layers from
 * the top down until one takes it, and a pause saves the record and the story being read.
 */
#include "core/GameController.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "content/UpdateText.h"
#include "core/BackKey.h"
#include "core/BookmarkRows.h"
#include "core/TopMenu.h"
#include "core/FadeModes.h"
#include "core/HomeScene.h"
#include "core/LoadingScreen.h"
#include "core/NewsInbox.h"
#include "core/ScreenContracts.h"
#include "core/TopMenu.h"
#include "platform/analytics/AnalyticsManager.h"
#include "core/ServerClock.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/services/Clock.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/media/Resources.h"
#include "platform/novel/NovelPlayer.h"

#include <stdexcept>

namespace qm {

using Const::FADE_TIME_DEF;

// Only the environment is shared with a copy. Listeners, record and analytics service belong to
// one controller, so a copy begins without them.
GameController::GameController(GameController const& other)
    : Behaviour(other)
    , environment_(other.environment_)
{
}

GameController::~GameController()
{
    // Another controller may have made itself the Instance since, and then its entry must stay.
    if (Instance == this)
        Instance = nullptr;
    // The manager was given a bare pointer to the service owned here, so it is cleared before
    // analytics_ is destroyed.
    if (analytics_)
        AnalyticsManager::setService(nullptr);
}

TweenManager& GameController::tweens() const { return engine()->tweens(); }

void GameController::onEnable()
{
    Instance = this;
    // Zero means not registered; the test keeps a repeated enable from adding a second listener.
    if (pause_listener_ == 0)
        pause_listener_ = engine()->onPause([this](bool paused) { onPause(paused); });
    if (key_listener_ == 0)
        key_listener_ = engine()->onKey([this](Key key) { onKey(key); });
}

void GameController::onDisable()
{
    if (pause_listener_ != 0 && engine())
        engine()->removePauseListener(pause_listener_);
    if (key_listener_ != 0 && engine())
        engine()->removeKeyListener(key_listener_);
    // Back to zero so that the next enable registers again, even when there was no engine to
    // remove the listeners from.
    pause_listener_ = key_listener_ = 0;
}

std::optional<std::string> GameController::missingPanel(Object& root)
{
    // What start() takes from the scene: without any of it the game cannot run.
    for (char const* name : {"GameController", "TopMenu", "NoTap", "NovelLayer", "PopUpLayer", "Bg"})
        if (!root.find(name))
            return name;
    if (!root.find(sceneIdName(SCENE_ID::U20)))
        return sceneIdName(SCENE_ID::U20);
    if (!root.getInChildren<LoadingScreen>())
        return "Common/Loading";
    for (SCENE_ID id : kRegisteredScenes) {
        // A panel that exists but carries no Scene behaviour counts as missing too, because
        // start() needs the behaviour.
        Object* panel = root.find(sceneIdName(id));
        if (!panel || !panel->get<Scene>())
            return sceneIdName(id);
    }
    return std::nullopt;
}

void GameController::start()
{
    Instance = this;
    GameEnvironment& env = *environment_;
    isDebug = env.settings.isDebug;
    isDistributed = env.settings.isDistributed;
    endingStoryList = env.settings.endingStoryList;
    mainStoryReleaseInfos = env.settings.mainStoryReleaseInfos;
    fade_obj = env.fade_obj;
    commonToast = env.commonToast;
    popup_adv_save = env.popup_adv_save;

    Object& root = engine()->root();
    top_menu = root.require("TopMenu");
    no_tap = root.require("NoTap");
    save_window = root.require("NovelLayer");
    pop_up_layer = root.require("PopUpLayer");
    bgObj = root.require("Bg");
    u20 = root.require(sceneIdName(SCENE_ID::U20));
    novel_layer = root.require("NovelLayer/PlayLayer");
    if (Object* button = root.find("AutoSaveButton"))
        autoSaveBtnObj = *button;

    scene_dic.clear();
    for (SCENE_ID id : kRegisteredScenes)
        scene_dic[id] = root.require<Scene>(sceneIdName(id));
    now_scene_id = SCENE_ID::U1;
    newsList.clear();
    releasedStoryList.clear();
    releasedItemList.clear();
    news_received = false;
    inbox_ = std::make_shared<NewsInbox>();

    str_list = &env.str_list;
    analytics_ = makeAnalyticsService(env.analytics);
    AnalyticsManager::setService(analytics_.get());

    SavePlatform platform = env.platform;
    // The hooks are filled in on a local copy, and only where the environment gave none, so an
    // app's own hooks win. The default one logs through AnalyticsManager, whose service is
    // therefore set before the record is made.
    if (!platform.log_event)
        platform.log_event = [](std::string_view view, std::string_view event_name, std::string_view action) {
            AnalyticsManager::LogEvent(view, event_name, action);
        };
    if (!platform.upload)
        platform.upload = [this] { SaveOnline(false); };
    save_data = std::make_unique<SaveData>(env.preferences, env.secrets, std::move(platform));
    save_data->init();
    // Done after init(), since it corrects the rows the record has loaded.
    if (NovelPlayer* player = novelPlayer())
        takeBookmarkRowsFromSaves(*save_data, player->saves());
    // Goes through Instance instead of capturing `this`, so the source can outlive the controller;
    // without one the language is 0.
    setGengoSource([] {
        GameController const* game = Instance;
        return game ? game->getGengo() : 0;
    });
    // The scene's texts were fetched as it was built, before there was a record to read the
    // language from.
    broadcastUpdateText(engine()->root());
    UpdateLanguageSetting();
    if (TitleScreen* title = titleScreen())
        title->init();

    // The routine is tied to the controller's object by a weak pointer and does not keep it alive.
    engine()->routines().start(object().weak_from_this(), "GameController.savedb", savedb());
    if (auto* home = dynamic_cast<HomeScene*>(&GetScene(SCENE_ID::U1)))
        home->firstStart();

    engine()->routines().start(object().weak_from_this(), "GameController.getServerNowTime2", getServerNowTime2());
    LoadingScreen::Instance().Splash();
}

Routine GameController::getServerNowTime2()
{
    if (WebClient* web = environment_->web) {
        std::optional<int64_t> answered;
        co_await fetchServerTime(*web, serverTimeUrl(environment_->clock_host), save_data->last_time, &answered);
        // The local moment of the answer is kept with it, so that rewardDay can add the time
        // passed since.
        if (answered)
            server_time_ = ServerTimeSeen{*answered, std::chrono::steady_clock::now()};
    } else {
        log::info("server clock: no web client, the server time is not read");
    }
    // Set whether or not an answer came: from here on rewardDay may fall back to the device's
    // clock instead of waiting.
    server_clock_asked_ = true;
}

// The day comes from the server's time when it is known and from the device's clock when no server
// is configured or it gave no answer. While the first request is still running there is no day
// yet, and the caller has to ask again later.
std::optional<int> GameController::rewardDay() const
{
    bool const server_configured = environment_->web && !serverTimeUrl(environment_->clock_host).empty();
    LocalDateTime now;
    if (server_time_) {
        // The steady clock does not follow changes to the device's date, so setting that date
        // cannot move a day taken from the server.
        auto const since = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - server_time_->at);
        now = toLocalDateTime(server_time_->unix_seconds + since.count());
    } else if (server_configured && !server_clock_asked_) {
        return std::nullopt;
    } else {
        now = environment_->clock ? environment_->clock->localNow() : SystemClock().localNow();
    }
    // Packs the day into one number that sorts by date: year 2000, month 3, day 7 gives 20000307.
    return now.year * 10000 + now.month * 100 + now.day;
}

void GameController::ShowNotice(std::string const& text)
{
    // Over everything, the novel layer included, and taking no taps.
    Object& notice = instantiate(*commonToast, engine()->root());
    Object& bg = notice.require("Bg");
    if (auto* image = bg.get<Image>())
        image->raycast = false;
    // Both anchors and the pivot are the top centre, so the position puts the box's upper edge 150
    // units below the top of the root.
    bg.rect().anchor_min = {0.5f, 1};
    bg.rect().anchor_max = {0.5f, 1};
    bg.rect().pivot = {0.5f, 1};
    bg.rect().position = {0, -150};
    bg.rect().size = {680, 200};
    for (auto const& component : notice.components()) {
        if (auto* view = dynamic_cast<ToastView*>(component.get())) {
            view->ShowToast(LocalizeString(text, text), nullptr);
            return;
        }
    }
    // Nothing would ever take down a notice without a toast behaviour, so the copy is removed at
    // once.
    log::error("the toast template " + notice.name() + " has no toast behaviour");
    destroy(notice);
}

RoutineHandle GameController::getServerNowTime()
{
    return engine()->routines().start(object().weak_from_this(), "GameController.getServerNowTime", getServerNowTime2());
}

TitleScreen* GameController::titleScreen() const
{
    if (Object* panel = u20.get())
        for (auto const& component : panel->components())
            if (auto* title = dynamic_cast<TitleScreen*>(component.get()))
                return title;
    return nullptr;
}

Scene& GameController::GetScene(SCENE_ID scene_id) const
{
    // Throws both for a screen that was never registered and for one whose object is gone;
    // CloseWindow is the lookup that tolerates either.
    auto found = scene_dic.find(scene_id);
    if (found == scene_dic.end() || !found->second)
        throw std::out_of_range("no registered screen " + sceneIdName(scene_id));
    return *found->second.get();
}

// Fades the current screen out and `next` in. A kbn of -1 means returning, so the entered screen
// gets backScene(); any other value gives it startScene().
void GameController::changeScene(int kbn, SCENE_ID now, SCENE_ID next, float fadeTime)
{
    // None keeps the current screen as the one to leave. The field goes on naming the screen left
    // after the fade, while next_scene_id names the one entered.
    if (now != SCENE_ID::None)
        now_scene_id = now;
    next_scene_id = next;
    log::info("Change Scene: kbn = " + std::to_string(kbn) + ", now = " + sceneIdName(now)
        + ", next = " + sceneIdName(next));
    no_tap->setActive(true);
    // Numbers this fade. If fade 5 starts while fade 4 runs, the end of 4 finds the counter at 5
    // and leaves the blocker for 5 to lift.
    unsigned const fade = ++cross_fade_;
    GetScene(next_scene_id).SetOpacity(0);
    // fadeTime sets the fade-in only, and zero or less gives the default; the fade-out takes the
    // default time in either case.
    double fade_in = fadeTime > 0 ? fadeTime : FADE_TIME_DEF;
    // The screens of this fade, as they are now: a second fade started meanwhile changes the
    // fields, and this one must still hide the screen it leaves.
    SCENE_ID const left = now_scene_id;
    SCENE_ID const entered = next_scene_id;
    fadeOpacity(tweens(), GetScene(left).object(), 0, FADE_TIME_DEF).onComplete([this, kbn, fade_in, left, entered, fade] {
        Scene& shown = GetScene(entered);
        if (kbn == -1)
            shown.backScene();
        else
            shown.startScene();
        shown.SetVisible(true);
        // A change from a screen to itself fades it out and in again, so it must not be hidden
        // here.
        if (left != entered)
            GetScene(left).SetVisible(false);
        fadeOpacity(tweens(), shown.object(), 1, fade_in).onComplete([this, fade] {
            // The blocker stays while a later cross-fade runs.
            if (fade == cross_fade_ && no_tap)
                no_tap->setActive(false);
        });
    });
    // Runs as soon as the fade has been started, not at its end.
    save_data->saveAll();
}

void GameController::startFade(int mode)
{
    save_data->saveAll();
    // The overlay is a fresh copy for each fade. The callbacks hold it through an ObjectRef, since
    // it may already be destroyed when a tween ends.
    Object& overlay = instantiate(*fade_obj, *pop_up_layer);
    if (mode == 1 || mode == 4142)
        LoadingScreen::Instance().ShowInstantly();
    fadeOpacity(tweens(), overlay, 1, FADE_TIME_DEF).onComplete([this, mode, ref = ObjectRef(overlay)] {
        auto fadeOut = [this, ref] {
            if (Object* o = ref.get())
                fadeOpacity(tweens(), *o, 0, FADE_TIME_DEF).onComplete([ref] {
                    if (Object* gone = ref.get())
                        destroy(*gone);
                });
        };
        // Mode 91 makes its switch before the fade-out is started; the other modes start the
        // fade-out first. Either way both happen in the same callback, while the overlay is still
        // opaque.
        if (mode == 91) {
            makeFadeSwitch(mode);
            fadeOut();
        } else {
            fadeOut();
            makeFadeSwitch(mode);
        }
    });
}

// Switches the panels at once, without a tween of its own, and relies on the overlay to cover the
// change.
void GameController::makeFadeSwitch(int mode)
{
    FadeSwitch const* step = findFadeSwitch(mode);
    if (!step)
        return;
    Scene& hidden = GetScene(step->hide);
    Scene& shown = GetScene(step->show);
    hidden.SetVisible(false);
    shown.SetVisible(true);
    shown.SetOpacity(1);
    // Only this case chooses which parts of the header are shown; the others just turn the whole
    // header on or off.
    if (step->header == FadeSwitch::Header::OnWithButtons)
        top_menu->need<TopMenu>().showTopMenu(true, true, true);
    else
        top_menu->setActive(step->header == FadeSwitch::Header::On);
    // Set before the entry call, so that the entered screen already finds both fields up to date.
    now_scene_id = step->hide;
    next_scene_id = step->show;
    switch (step->entry) {
    case FadeSwitch::Entry::SetKigae:
        // A screen that is no KigaeScene stays shown without the redraw; only the log tells.
        if (auto* room = dynamic_cast<KigaeScene*>(&shown))
            room->setKigae();
        else
            log::error("startFade " + std::to_string(mode) + ": " + sceneIdName(step->show)
                + " cannot redraw the room (no setKigae)");
        break;
    case FadeSwitch::Entry::CommonScene:
        shown.commonScene();
        break;
    case FadeSwitch::Entry::StartScene:
        shown.startScene();
        break;
    case FadeSwitch::Entry::BackScene:
        shown.backScene();
        break;
    }
    // Comes last, when the entered screen has been set up, so that the pictures it has taken up
    // count as in use.
    if (step->unload)
        engine()->resources().unloadUnused();
}

// Mode 1 covers the novel layer, starts the story behind the cover and uncovers it. Mode 2 begins
// fully covered and only uncovers.
void GameController::startFadeNovel(int mode, std::string const& str, std::string const& name)
{
    if (mode != 1 && mode != 2) {
        // Anything else would leave a transparent full-screen copy over the screens for good.
        log::error("startFadeNovel: no mode " + std::to_string(mode));
        return;
    }
    Object& overlay = instantiate(*fade_obj, *save_window);
    ObjectRef ref(overlay);
    auto destroyWhenDone = [ref] {
        if (Object* gone = ref.get())
            destroy(*gone);
    };
    if (mode == 1) {
        // The callback runs after this call has returned, so both strings are captured by value.
        fadeOpacity(tweens(), overlay, 1, FADE_TIME_DEF).onComplete([this, ref, destroyWhenDone, str, name] {
            StorySide* story = top_menu->need<TopMenu>().story;
            // The scenario name has to be set before StartStoryAsync is called below.
            if (story)
                story->setSinarioName(str);
            top_menu->setActive(false);
            if (story)
                story->StartStoryAsync(name);
            else
                log::error("The story " + name + " cannot start: no story side is connected");
            // The cover is faded out even when no story could start, or it would stay over the
            // screens.
            if (Object* o = ref.get())
                fadeOpacity(tweens(), *o, 0, FADE_TIME_DEF).onComplete(destroyWhenDone);
        });
    } else {
        overlay.need<OpacityGroup>().setAlpha(1);
        fadeOpacity(tweens(), overlay, 0, FADE_TIME_DEF).onComplete(destroyWhenDone);
    }
}

void GameController::CloseWindow(SCENE_ID uid)
{
    if (auto found = scene_dic.find(uid); found != scene_dic.end() && found->second)
        found->second->SetVisible(false);
}

void GameController::CloseLastWindow()
{
    top_menu->setActive(false);
    // next_scene_id only tells whether a screen was ever entered; the one closed is the parent
    // remembered for the save list.
    if (next_scene_id != SCENE_ID::None)
        CloseWindow(save_parent_id);
}

void GameController::RestoreWindowBeforeLoading()
{
    LoadingScreen::Instance().ShowInstantly();
    if (save_parent_id == SCENE_ID::None) {
        log::error("No screen to go back to from the save list");
        return;
    }
    // Set before Restore(), so GetCurrentScene and the screen itself work with the screen being
    // returned to.
    next_scene_id = save_parent_id;
    log::info("Restore : " + sceneIdName(next_scene_id));
    // A story left for the list leaves the autosave button on; the pair screens that have it
    // show it again as they are set up.
    top_menu->need<TopMenu>().showAutoSaveButton(false);
    Scene& screen = GetScene(next_scene_id);
    screen.Restore();
    // The story hid the header. The volume screen alone has none (it has its own top bar); any
    // other screen whose Restore left it off is set up as when returned to, header and all.
    if (!top_menu->activeSelf() && next_scene_id != SCENE_ID::U2_3)
        screen.backScene();
}

void GameController::popUpAdvSave(std::string const& str) { openSioriPopUp(popup_adv_save, *save_window, str, true); }

void GameController::openSioriPopUp(ObjectPtr const& source, Object& parent, std::string const& str, bool fromReading)
{
    if (!source) {
        log::error("The bookmark pop-up cannot be opened: no template for it");
        return;
    }
    Object& popup = instantiate(*source, parent);
    // The view is an interface that some component of the template implements, hence the search by
    // cast. A copy without one could not be filled in or closed and is destroyed below.
    for (auto const& component : popup.components()) {
        if (auto* view = dynamic_cast<SioriPopUpView*>(component.get())) {
            view->init(str, fromReading);
            return;
        }
    }
    log::error("The bookmark pop-up template " + popup.name() + " has no bookmark pop-up behaviour");
    destroy(popup);
}

// postAction is handed on to the toast's view, which decides when it runs; if the template has no
// such view it is dropped with the copy.
void GameController::ShowToast(LocalizeString const& message, std::function<void()> postAction)
{
    Object& toast = instantiate(*commonToast, *pop_up_layer);
    for (auto const& component : toast.components()) {
        if (auto* view = dynamic_cast<ToastView*>(component.get())) {
            view->ShowToast(message, std::move(postAction));
            return;
        }
    }
    log::error("the toast template " + toast.name() + " has no toast behaviour");
    destroy(toast);
}

void GameController::ShowSaveToast(std::function<void()> postAction)
{
    ShowToast(StringTable::buySuccessStr, std::move(postAction));
}

bool GameController::dialogShown() const
{
    StorySide const* story = top_menu->need<TopMenu>().story;
    // Counts as a dialog: the settings, the favourites, the story's save list and whatever lies in
    // the pop-up layer. That includes the toasts and fade overlays this class puts there, so the
    // answer is also true while one of those lasts.
    return GetScene(SCENE_ID::U7).object().activeSelf() || GetScene(SCENE_ID::U9).object().activeSelf()
        || pop_up_layer->childCount() > 0 || (story && story->saveLoadViewActive());
}

void GameController::ShowBg(bool visible) { bgObj->setActive(visible); }

void GameController::UpdateLanguageSetting()
{
    // Only language 1 selects English; any other value, the 0 of a missing controller included,
    // selects Japanese.
    if (NovelPlayer* player = novelPlayer())
        player->setLanguage(getGengo() == 1 ? "English" : "Japanese");
}

void GameController::onKey(Key key)
{
    // Escape is the back key and never goes straight to the player: goBack hands it on only when
    // nothing above the story has taken it.
    if (key == Key::Escape) {
        goBack();
        return;
    }
    if (NovelPlayer* player = novelPlayer(); player && player->root().activeInHierarchy())
        player->handleKey(key);
}

void GameController::goBack()
{
    // A full-screen fade covers the screens as it covers them from taps: the key waits for its
    // end too, or the screen it leaves would go back while the next one is shown.
    for (ObjectRef const* layer : {&pop_up_layer, &save_window})
        if (Object* under = layer->get(); under && fade_obj && under->child(fade_obj->name()))
            return;
    // A layer holding nothing but toasts does not take the key, and the search goes on below it.
    if (Object* popups = pop_up_layer.get(); popups && popups->activeInHierarchy() && backOnPopUps(*popups))
        return;
    NovelPlayer* player = novelPlayer();
    // The player's layer stays shown between stories; only a scenario that plays is being read.
    bool const reading = player && player->root().activeInHierarchy() && !player->isScenarioEnded();
    // The player's root is left out, or the player's own buttons could be taken for those of a
    // pop-up lying over it.
    if (Object* layer = save_window.get();
        layer && layer->activeInHierarchy() && backOnPopUps(*layer, player ? &player->root() : nullptr))
        return;
    // The favourites lie over the screens and over the story being read.
    if (Object& favourites = GetScene(SCENE_ID::U9).object(); favourites.activeInHierarchy())
        if (BackAction* action = backActionOf(favourites)) {
            action->onBack();
            return;
        }
    // Tested after the pop-ups and favourites, which can lie over the story, and before the tap
    // blocker, which therefore does not keep the key from a story.
    if (reading) {
        player->handleKey(Key::Escape);
        return;
    }
    // While the screens cross-fade the key is swallowed, just as taps are.
    if (no_tap && no_tap->activeSelf())
        return;
    Object* header = top_menu.get();
    // The title keeps the key even when it has no answer to it, so that the screens underneath
    // never react.
    if (Object* title = u20.get(); title && title->activeInHierarchy()) {
        if (BackAction* action = backActionOf(*title))
            action->onBack();
        else if (Button* back = ownBackButton(*title))
            back->click();
        return;
    }
    // The settings lie over whatever screen is current.
    if (Object& settings = GetScene(SCENE_ID::U7).object(); settings.activeInHierarchy())
        if (BackAction* action = backActionOf(settings)) {
            action->onBack();
            return;
        }
    // The header answers only while its back button is shown; otherwise the key passes to the
    // current screen, which may have its own.
    if (header && header->activeInHierarchy()) {
        if (Object* back = header->find("SceneTitle/Back"); back && back->activeInHierarchy()) {
            header->need<TopMenu>().backButton();
            return;
        }
    }
    Object& current = GetCurrentScene().object();
    if (BackAction* action = backActionOf(current))
        action->onBack();
    else if (Button* back = ownBackButton(current))
        back->click();
}

// Coming back from a pause needs nothing, so only the start of one is handled.
void GameController::onPause(bool paused)
{
    if (!paused)
        return;
    // The listener is added in onEnable, so a pause can arrive before start() has made the record.
    if (save_data)
        save_data->saveAll();
    // Only a story being read has a position to keep, and only in the autosave of its kind: the
    // other kind's autosave is the player's position in another story.
    NovelPlayer* player = novelPlayer();
    if (!player || player->isScenarioEnded())
        return;
    // For any other value of select_story_kbn no autosave is written.
    if (select_story_kbn == Const::STORY_KBN_MAIN)
        player->saveAutoMain();
    else if (select_story_kbn == Const::STORY_KBN_SUB)
        player->saveAutoSub();
}

}
