/*
 * Shows and hides the loading overlay through short routines and opacity fades. Show,
 * ShowInstantly and Splash raise the panel, and Hide lowers it; `showing`, `appearing` and
 * `splashing_` tell the overlapping routines and fades who has the panel now. Each new show first
 * cancels the routines and the fade-out left from the one before. The splash runs under a separate
 * owner, so it still reaches the title screen when a show interrupts it.
 */
#include "core/LoadingScreen.h"

#include "core/GameController.h"
#include "core/ScreenContracts.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/engine/OpacityGroup.h"

namespace qm {

// Only the layout's settings are copied; the state flags and the fade handle start fresh.
LoadingScreen::LoadingScreen(LoadingScreen const& other)
    : BehaviourOf<LoadingScreen>(other)
    , overlayGroup(other.overlayGroup)
    , splashPicture(other.splashPicture)
    , max_limit_time(other.max_limit_time)
{
}

LoadingScreen& LoadingScreen::Instance()
{
    if (auto* known = m_inst.get())
        return *known;
    GameController* game = GameController::Instance;
    Engine* engine = game && game->attached() ? game->engine() : nullptr;
    LoadingScreen* found = engine ? engine->root().getInChildren<LoadingScreen>() : nullptr;
    if (!found)
        throw LookupError("the game scene has no loading overlay (" + std::string(kTypeName) + ")");
    m_inst = *found;
    return *found;
}

void LoadingScreen::declare()
{
    field("overlayGroup", overlayGroup);
    field("splashPicture", splashPicture);
    field("max_limit_time", max_limit_time);
}

void LoadingScreen::onEnable()
{
    // Only the first enabling hides the panel; a later one must not blank an overlay that is up.
    if (prepared_)
        return;
    prepared_ = true;
    group().setAlpha(0);
    overlayGroup->setActive(false);
}

std::weak_ptr<void const> LoadingScreen::owner() const
{
    // The pointer shares the object's lifetime but holds this behaviour's address, so it expires
    // with the object and still identifies the behaviour.
    return std::shared_ptr<void const>(object().shared_from_this(), this);
}

OpacityGroup& LoadingScreen::group() const { return overlayGroup->need<OpacityGroup>(); }

std::weak_ptr<void const> LoadingScreen::splashOwner() const
{
    // The same lifetime under another address, which keeps the splash apart from owner().
    return std::shared_ptr<void const>(object().shared_from_this(), &splashing_);
}

void LoadingScreen::beginShow()
{
    // Drops an earlier show's automatic hide and any hide still waiting, either of which could
    // otherwise close the new show early.
    engine()->routines().stopAll(owner());
    // A hide (or the splash) still fading out would otherwise take the panel away under the new
    // show. A splash still running goes on to start the title, leaving the panel to the show.
    hide_fade_.kill();
    splashing_ = false;
    appearing = true;
    showing = true;
    group().setAlpha(0);
    overlayGroup->setActive(true);
    if (Object* splash = splashPicture.get())
        splash->setActive(false);
}

TweenHandle LoadingScreen::fadeIn() { return fadeOpacity(engine()->tweens(), *overlayGroup, 1, kFadeInTime); }

void LoadingScreen::Show(bool wait)
{
    beginShow();
    log::info("Loading Show");
    fadeIn().onComplete([this] { appearing = false; });
    if (!wait)
        engine()->routines().start(owner(), "LoadingScreen.autoHide", autoHide());
}

void LoadingScreen::ShowInstantly()
{
    beginShow();
    log::info("Loading Show instantly");
    fadeIn().onComplete([this] {
        // Cleared before Hide so that its routine need not wait. If a caller has already hidden
        // the overlay, this Hide returns at once and the waiting routine does the fade.
        appearing = false;
        Hide();
    });
}

Routine LoadingScreen::autoHide()
{
    // The time runs from the call to Show, so with the default 3 seconds it includes the 0.2 of
    // fading in.
    co_await seconds(max_limit_time);
    log::info("Loading hideed automatically");
    Hide();
}

void LoadingScreen::Hide()
{
    if (!showing)
        return;
    // Cleared at once, not when the fade ends, so a second Hide starts no second fade.
    showing = false;
    log::info("Loading Hide");
    engine()->routines().start(owner(), "LoadingScreen.hide", hideWhenShown());
}

Routine LoadingScreen::hideWhenShown()
{
    // A Hide 0.05 seconds into the fade-in waits about 0.15 more before fading out, so the two
    // fades never work against each other.
    while (appearing)
        co_await nextFrame();
    hide_fade_ = fadeOpacity(engine()->tweens(), *overlayGroup, 0, kFadeOutTime).onComplete([this] {
        overlayGroup->setActive(false);
    });
}

void LoadingScreen::Splash() { engine()->routines().start(splashOwner(), "LoadingScreen.Splash", splash()); }

Routine LoadingScreen::splash()
{
    // `showing` stays unset here, so a Hide during the splash has no effect.
    hide_fade_.kill();
    splashing_ = true;
    appearing = true;
    group().setAlpha(1);
    overlayGroup->setActive(true);
    if (Object* picture = splashPicture.get())
        picture->setActive(true);
    log::info("Loading Show");
    co_await seconds(kSplashTime);
    // A show may have taken the panel during the wait, so the flag is read again after each one.
    if (splashing_) {
        appearing = false;
        hide_fade_ = fadeOpacity(engine()->tweens(), *overlayGroup, 0, kFadeOutTime);
    }
    // Waited out even when the panel was taken, so the title starts about 1.3 seconds after the
    // splash began either way.
    co_await seconds(kFadeOutTime);
    if (splashing_) {
        splashing_ = false;
        overlayGroup->setActive(false);
    }
    startTitle();
}

void LoadingScreen::startTitle()
{
    if (GameController* game = GameController::Instance)
        if (TitleScreen* title = game->titleScreen()) {
            title->StartScene();
            return;
        }
    log::warning("Loading: the splash is over but the scene has no title screen to start");
}

}
