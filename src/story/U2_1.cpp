/*
 * Lets the player page through four pair panels that wrap around, and remembers the choice in the
 * save data. Arrows and flicks reach chagePair, while entering the screen goes through setPair;
 * both end in slide, which moves two panels and fades the texts around them. flg blocks further
 * input from the start of a slide until its completion callback calls setTitle. pair changes only
 * in that callback, so during a slide it still names the outgoing panel.
 */
#include "story/U2_1.h"

#include "content/Const.h"
#include "content/StringTable.h"
#include "core/Flick.h"
#include "core/GameController.h"
#include "core/TopMenu.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/ObjectTweens.h"
#include "story/MainStoryHeader.h"

#include <string>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

TopMenu& header() { return game().top_menu->need<TopMenu>(); }

// Closes the ring of pairs at both ends: 0 becomes 4 and 5 becomes 1.
int wrapPair(int p) { return p <= 0 ? 4 : p > 4 ? 1 : p; }

}

void U2_1::declare()
{
    handle("chagePair", [this](HandlerCall const& call) { chagePair(call.intArg()); });
    handle("goU2_2", [this] { goU2_2(); });
}

void U2_1::findParts()
{
    if (parts_found_)
        return;
    Object& self = object();
    // Panels are numbered from 1 in the layout and from 0 in the array, hence the minus one
    // wherever a pair number is used as an index.
    for (size_t i = 0; i < pairs.size(); ++i)
        pairs[i] = self.require("Body/Pairs/Pair" + std::to_string(i + 1));
    infoCgp = self.require("Body/Info");
    leftCgp = self.require("Body/Left");
    rightCgp = self.require("Body/Right");
    pairInfoText = self.require("Body/Info/Text");
    parts_found_ = true;
}

void U2_1::update(float)
{
    Flick* flick = object().get<Flick>();
    if (!flick)
        return;
    // A flick to the left pulls in the panel on the right, the next pair. The direction is cleared
    // even if chagePair refused it, so a flick made during a slide is dropped, and one flick does
    // not act again on the next frame.
    if (flick->getDirection() == "left") {
        chagePair(1);
        flick->setDirection("");
    } else if (flick->getDirection() == "right") {
        chagePair(-1);
        flick->setDirection("");
    }
}

void U2_1::Restore()
{
    Scene::Restore();
    game().select_story_kbn = 1;
    commonScene();
}

void U2_1::commonScene()
{
    findParts();
    showMainStoryHeader();
    game().ShowBg(true);
    header().showAutoSaveButton(game().save_data->adv_auto);
    // setTitle comes first because it clears flg, which would make setPair return at once. If the
    // saved pair is already showing, setPair does nothing and this call alone fills in the text.
    setTitle(game().save_data->select_pair);
    setPair(game().save_data->select_pair);
}

void U2_1::UpdateText()
{
    header().setMenuTitle(StringTable::Instance().mainStoryTitle.GetString());
    setTitle(game().save_data->select_pair);
}

void U2_1::setTitle(int no)
{
    findParts();
    setPairSubTitle(no);
    // The descriptions are indexed by the pair number itself, and a number outside 1 to 4 falls
    // back to the first pair.
    auto const index = static_cast<size_t>(no >= 1 && no <= 4 ? no : 1);
    pairInfoText->need<Label>().setText(StringTable::Instance().pairDescriptions[index].GetString());
    flg = false;
}

bool U2_1::busy() const
{
    return flg || game().dialogShown();
}

void U2_1::chagePair(int muki)
{
    if (busy() || (muki != 1 && muki != -1))
        return;
    // From pair 4 with muki 1 the next pair is 1: its panel starts at 750 and moves to 0 while
    // panel 4 moves to -750.
    slide(wrapPair(pair + muki), static_cast<float>(muki) * kPanelWidth, static_cast<float>(-muki) * kPanelWidth,
        kSlideTime, true);
}

void U2_1::setPair(int t)
{
    if (busy() || t == pair)
        return;
    // A jump from pair 1 to 3 starts the incoming panel at 1500 and sends the outgoing one to
    // 3000, both beyond one canvas width. Nothing is saved, as the caller took the pair from the
    // save data.
    slide(wrapPair(t), static_cast<float>(t - pair) * kPanelWidth, static_cast<float>(pair + t) * kPanelWidth,
        kJumpTime, false);
}

void U2_1::slide(int next, float incoming_x, float outgoing_x, double time, bool persist)
{
    findParts();
    flg = true;
    TweenManager& tweens = engine()->tweens();
    Object& incoming = *pairs[static_cast<size_t>(next - 1)];
    Object& outgoing = *pairs[static_cast<size_t>(pair - 1)];
    // The panel is put at its starting place before it is switched on, so it does not show where
    // an earlier slide left it.
    incoming.setLocalPosition({incoming_x, incoming.localPosition().y});
    incoming.setActive(true);
    moveLocalX(tweens, outgoing, outgoing_x, time, Ease::Linear);
    fadeParts(0);
    // Both moves take the same time, so the callback on this one stands for the end of the whole
    // slide. setTitle runs last in it, since it opens the screen to input again.
    moveLocalX(tweens, incoming, 0, time, Ease::Linear).onComplete([this, next, persist] {
        pair = next;
        fadeParts(1);
        if (persist)
            game().save_data->setSelectPair(pair);
        setTitle(pair);
    });
}

void U2_1::fadeParts(float alpha)
{
    TweenManager& tweens = engine()->tweens();
    for (ObjectRef const* part : {&infoCgp, &leftCgp, &rightCgp})
        fadeOpacity(tweens, **part, alpha, Const::FADE_TIME_DEF);
    header().fadeSubTitle(alpha, Const::FADE_TIME_DEF);
}

void U2_1::goU2_2()
{
    if (busy())
        return;
    AnalyticsManager::LogEvent("U_2_1", "MainStory_SelectedPair", Const::GetPairName(pair));
    header().showAutoSaveButton(false);
    // The volume list reads select_char_no when it builds, so it must be set before the scene
    // changes.
    game().select_char_no = pair;
    game().changeScene(1, SCENE_ID::U2_1, SCENE_ID::U2_2, -1);
}

void U2_1::backButton()
{
    header().showAutoSaveButton(false);
    header().fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    header().fadeSubTitle(0, Const::FADE_TIME_DEF);
    game().changeScene(-1, SCENE_ID::U2_1, SCENE_ID::U1, -1);
}

}
