/*
 * Runs the home screen: the sliding pair pictures, the news list, the tutorial balloon, the
 * autosave marks and the buttons to other screens. firstStart() sets the panel up and starts
 * waiting for news, while startScene(), backScene() and Restore() go through commonScene(), which
 * brings the header and pictures in line with the record. Each frame update() turns a flick into
 * changePair(), which flg blocks while a slide runs. The go methods leave through leaveTo().
 */
#include "home/U1.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "core/Flick.h"
#include "core/GameController.h"
#include "core/ReadingRewardNotice.h"
#include "core/TopMenu.h"
#include "platform/analytics/AnalyticsManager.h"
#include "home/CharaLocalItem.h"
#include "home/ItemCategoryButton.h"
#include "home/U1_NewsItem.h"
#include "home/U6.h"
#include "home/U20.h"
#include "home/U7.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/ScrollView.h"
#include "platform/services/PreferenceStore.h"

#include <array>
#include <string>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

TopMenu& header() { return game().top_menu->need<TopMenu>(); }

}

void U1::declare()
{
    field("siori_popup", siori_popup);
    field("fukidashi", fukidashi);
    field("mainAutoSaveMark", mainAutoSaveMark);
    field("subAutoSaveMark", subAutoSaveMark);
    field("newsListObj", newsListObj);
    field("scrollsnap", scrollsnap);
    field("resetButton", resetButton);
    field("pair1", pair1);
    field("pair2", pair2);
    field("pair3", pair3);
    field("pair4", pair4);
    field("pairName", pairName);
    handle("goU2_1", [this] { goU2_1(); });
    handle("goU3_1", [this] { goU3_1(); });
    handle("goU4_1", [this] { goU4_1(); });
    handle("goU5_1", [this] { goU5_1(); });
    handle("goU6", [this] { goU6(); });
    handle("ResetGame", [this] { ResetGame(); });
    handle("showPage", [this](HandlerCall const& call) { showPage(call.intArg()); });
}

void U1::onEnable() { showResetButton(); }

// Runs from onEnable(), possibly before the controller exists, so Instance is tested before game()
// dereferences it; the button stays hidden until firstStart() calls this again.
void U1::showResetButton()
{
    if (Object* button = resetButton.get())
        button->setActive(GameController::Instance && game().isDebug);
}

void U1::update(float)
{
    // The daily bonus once the home screen is the player's, nothing over it.
    GameController& g = game();
    // Holds on every frame the player spends on the open home screen, so dailyBonus() is called
    // repeatedly and no once-a-day limit is kept here.
    if (g.getNowSceneID() == SCENE_ID::U1 && !g.titleScreen() && !g.dialogShown())
        dailyBonus(g);
    Flick* flick = object().get<Flick>();
    if (!flick)
        return;
    // A flick to the left brings the next pair. The direction is cleared even when changePair()
    // refuses, so a flick made during a slide or under a dialog is dropped, not replayed later.
    if (flick->getDirection() == "left") {
        changePair(1);
        flick->setDirection("");
    } else if (flick->getDirection() == "right") {
        changePair(-1);
        flick->setDirection("");
    }
}

void U1::firstStart()
{
    object().setActive(true);
    // The panel was shown before the controller had its settings.
    showResetButton();
    SetPair();
    newsListObj->setActive(false);
    // An absent key counts as "1", so a record without the setting still gets the balloon.
    std::string const tutorial = environment_->preferences.get("fukidashi").value_or("1");
    if (tutorial == "1") {
        Object& balloon = instantiate(*fukidashi, object());
        balloon.setName("Fukidashi");
        fukidashi_obj = balloon;
        game().save_data->setFukidashi(false);
        game().save_data->saveAll();
        setJump();
    }
    engine()->routines().start(object().weak_from_this(), "U1.waitForNews", waitForNews());
    updateAutoSaveMarks();
}

Routine U1::waitForNews()
{
    // The routine is tied to this object and resumes once the controller's list has entries, so
    // setNewsInfo() is not given an empty list from here.
    co_await until([] { return !game().newsList.empty(); });
    setNewsInfo(game().newsList);
}

void U1::setNewsInfo(std::vector<NewsData> const& list)
{
    if (list.empty()) {
        newsListObj->setActive(false);
        return;
    }
    log::info("Set news info");
    newsListObj->setActive(true);
    for (int slot = 0; slot < kNewsSlots; ++slot) {
        Object* item = newsListObj->find("Items/Item" + std::to_string(slot));
        if (!item)
            continue;
        if (static_cast<size_t>(slot) < list.size()) {
            item->setActive(true);
            item->need<NewsItem>().SetInfo(list[static_cast<size_t>(slot)]);
        } else {
            // Slots beyond the list are destroyed, not hidden: with two entries only Item0 and
            // Item1 remain, and a later, longer list finds no object for the others and skips
            // them.
            destroy(*item);
        }
    }
}

void U1::updateAutoSaveMarks()
{
    mainAutoSaveMark->setActive(game().save_data->adv_auto);
    subAutoSaveMark->setActive(game().save_data->adv_auto_sub);
}

// Pairs count from 1, the array from 0; the number must be 1 to 4, as nothing here checks it.
Object* U1::pairPicture(int number) const
{
    std::array<ObjectRef const*, 4> const pictures{&pair1, &pair2, &pair3, &pair4};
    return pictures[static_cast<size_t>(number - 1)]->get();
}

void U1::SetPair()
{
    TweenManager& tweens = engine()->tweens();
    for (int number = 1; number <= 4; ++number) {
        Object* picture = pairPicture(number);
        // A slide cut short here must not hide the picture shown now when it would have ended.
        killTweens(tweens, *picture);
        picture->setActive(false);
    }
    int const selected = game().save_data->select_pair;
    // Any stored number outside 2 to 4 falls back to the first pair: 0 and 7 both show pair 1.
    int const shown = selected >= 2 && selected <= 4 ? selected : 1;
    Object* picture = pairPicture(shown);
    picture->setLocalPosition({kShownX, kShownY});
    picture->setActive(true);
    pair = shown;
    // A slide stopped above no longer reaches its completion, which would have set flg, so flicks
    // are allowed again here.
    flg = true;
    showPairName();
}

void U1::showPairName()
{
    if (Object* label = pairName.get())
        label->need<Label>().setText(StringTable::Instance().pairNames[static_cast<size_t>(pair)].GetString());
}

// Slides the current picture out and its neighbour in. The selection goes into the record at once,
// but pair and the name change only when the slide ends.
void U1::changePair(int direction)
{
    if (game().dialogShown() || !flg || (direction != 1 && direction != -1))
        return;
    SaveData& record = *game().save_data;
    record.setSelectPair(record.select_pair + direction);
    flg = false;
    // Wraps within 1 to 4. Forward from 4: 4 % 4 + 1 = 1. Back from 1: (1 + 2) % 4 + 1 = 4; back
    // from 3: 5 % 4 + 1 = 2.
    int const next = direction == 1 ? pair % 4 + 1 : (pair + 2) % 4 + 1;
    TweenManager& tweens = engine()->tweens();
    Object& incoming = *pairPicture(next);
    // Placed at the edge it enters from before it is activated, so it does not appear at its old
    // position first.
    incoming.setLocalPosition({direction == 1 ? kRightX : kLeftX, kShownY});
    incoming.setActive(true);
    moveLocalX(tweens, incoming, kShownX, kSlideTime, Ease::Linear);
    Object& leaving = *pairPicture(pair);
    moveLocalX(tweens, leaving, direction == 1 ? kLeftX : kRightX, kSlideTime, Ease::Linear)
        .onComplete([this, &leaving, next] {
            leaving.setActive(false);
            flg = true;
            pair = next;
            showPairName();
        });
}

// Keeps the balloon hopping: each jump, once complete, schedules the next call after a pause. The
// chain ends when fukidashi_obj no longer yields an object.
void U1::setJump()
{
    Object* balloon = fukidashi_obj.get();
    if (!balloon)
        return;
    TweenManager& tweens = engine()->tweens();
    localJump(tweens, *balloon, {0, 0}, kJumpHeight, 1, kJumpTime, Ease::Linear).onComplete([this, &tweens, balloon] {
        tweens.delayedCall(balloon->weak_from_this(), kJumpPause, [this] { setJump(); }, TimeMode::Real);
    });
}

void U1::removeBalloon()
{
    if (Object* balloon = fukidashi_obj.get()) {
        // The jump's completion holds a plain pointer to the balloon, so its tweens are stopped
        // before the object is destroyed.
        killTweens(engine()->tweens(), *balloon);
        destroy(*balloon);
    }
    fukidashi_obj = {};
}


void U1::startScene()
{
    header().showAutoSaveButton(false);
    commonScene();
}

void U1::backScene() { commonScene(); }

void U1::Restore()
{
    Scene::Restore();
    commonScene();
}

void U1::commonScene()
{
    TopMenu& top = header();
    top.showTopMenu(true, false, false);
    top.showSubTitle(false);
    top.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    top.fadeSubTitle(1, Const::FADE_TIME_DEF);
    top.setMenuTitle("@");
    top.setSubTitle("", "", "");
    header().showAutoSaveButton(false);
    game().ShowBg(true);
    SetPair();
    updateAutoSaveMarks();
    // The page view is reset to its first page only while it is active in the hierarchy.
    if (Object* view = scrollsnap.get(); view && view->activeInHierarchy())
        view->need<PageScrollView>().setPage(0);
}

void U1::leaveTo(SCENE_ID destination)
{
    game().changeScene(1, SCENE_ID::U1, destination, -1);
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
}

void U1::goU2_1()
{
    AnalyticsManager::LogEvent("U_1", "MainStory", "Click");
    // The balloon stays only if the record's fukidashi is set; the other destinations remove it
    // regardless.
    if (!game().save_data->fukidashi)
        removeBalloon();
    leaveTo(SCENE_ID::U2_1);
    game().select_story_kbn = 1;
}

void U1::goU3_1()
{
    AnalyticsManager::LogEvent("U_1", "SubStory", "Click");
    removeBalloon();
    leaveTo(SCENE_ID::U3_1);
    game().select_story_kbn = 2;
}

void U1::goU4_1()
{
    removeBalloon();
    leaveTo(SCENE_ID::U4_1);
}

void U1::goU5_1()
{
    removeBalloon();
    leaveTo(SCENE_ID::U5_1);
}

void U1::goU6()
{
    removeBalloon();
    leaveTo(SCENE_ID::U6);
}

void U1::openSiori(bool fromReading)
{
    GameController& g = game();
    // Opened while reading, the bookmark pop-up goes under the save window, otherwise under the
    // pop-up layer.
    g.openSioriPopUp(siori_popup, fromReading ? *g.save_window : *g.pop_up_layer, "U9", fromReading);
}

void U1::ResetGame()
{
    log::info("DeleteAll");
    // The stores are emptied before init(), which loads from them: with the keys gone every field
    // takes its default, and init() saves those back. The password lives in the protected store,
    // so deleteAll() on the preferences is followed by its own erase.
    environment_->preferences.deleteAll();
    environment_->secrets.erase("pass");
    game().save_data->init();
    if (StorySide* story = header().story)
        story->DeleteAllSaves();
    else
        log::error("The novel engine's saves were not deleted: no story side is connected");
}

void U1::showPage(int page)
{
    // The tutorial balloon points at the main-story button, which is on the first page only.
    if (Object* balloon = fukidashi_obj.get())
        balloon->setActive(page == 0);
    // Page 0 lights Dot0 and page 1 Dot1; any other number leaves both in the pale colour.
    for (int dot = 0; dot < 2; ++dot)
        if (Object* mark = object().find("Pages/Dots/Dot" + std::to_string(dot)))
            mark->need<Image>().color = dot == page ? Color{0.79f, 0.64f, 0.36f, 1} : Color{1, 1, 1, 0.6f};
}

void registerHomeScreen(BehaviourRegistry& registry, GameEnvironment& environment)
{
    // U1 takes the environment in its constructor, so it needs a factory of its own. The factory
    // keeps a reference, so the environment must outlive the registry's use of it.
    registry.add(std::string(U1::kTypeName), [&environment] { return std::make_unique<U1>(environment); });
    registry.add<NewsItem>(std::string(NewsItem::kTypeName));
    registry.add<U6>(std::string(U6::kTypeName));
    registry.add<CharaLocalItem>(std::string(CharaLocalItem::kTypeName));
    registry.add<ItemCategoryButton>(std::string(ItemCategoryButton::kTypeName));
    registerTitleScreens(registry, environment);
    registerSettingsScreens(registry, environment);
}

}
