#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Tween.h"

#include <memory>
#include <string_view>

namespace qm {

class OpacityGroup;

// The loading overlay of the game scene: a full-screen panel that screens raise while they load
// pictures or wait for the online database, and that shows the splash when the game starts.
// The behaviour sits on an always-active object; `overlayGroup` is the panel, active only while
// the overlay is visible or fading, and `splashPicture` the picture inside it that only the
// splash shows.
//
// States: hidden; fading in (showing, appearing); shown (showing); hide pending (appearing:
// a hide waits for the fade-in); fading out; splash (appearing, then not, showing never set).
class LoadingScreen : public BehaviourOf<LoadingScreen> {
public:
    static constexpr std::string_view kTypeName = "LoadingScreen";

    // The overlay of the running game scene, looked up on first use and kept while it lives.
    // Throws LookupError when the scene has none.
    static LoadingScreen& Instance();

    static constexpr double kFadeInTime = 0.2;
    static constexpr double kFadeOutTime = 0.3;
    static constexpr double kSplashTime = 1;

    ObjectRef overlayGroup;
    ObjectRef splashPicture;
    float max_limit_time = 3;
    bool appearing = false;
    bool showing = false;

    LoadingScreen() = default;
    LoadingScreen(LoadingScreen const& other);

    void declare() override;
    void onEnable() override;

    // Fades in. Without `wait` the overlay also hides itself after max_limit_time seconds
    // unless hidden earlier; with it, it stays until Hide.
    void Show(bool wait);
    // Fades in and hides again once fully shown: a flash that covers a panel switch.
    void ShowInstantly();
    // Fades out once any fade-in still running has finished; nothing when not showing.
    void Hide();
    // The start-up splash, then the title screen. A show during the splash takes the panel
    // over; the title still starts when the splash would have ended.
    void Splash();

private:
    std::weak_ptr<void const> owner() const;
    // The splash's own routine owner: stopping the overlay's routines leaves the splash alone.
    std::weak_ptr<void const> splashOwner() const;
    OpacityGroup& group() const;
    void beginShow();
    TweenHandle fadeIn();
    Routine autoHide();
    Routine hideWhenShown();
    Routine splash();
    void startTitle();

    static inline ComponentRef<LoadingScreen> m_inst;
    bool prepared_ = false;
    bool splashing_ = false;  // the splash has the panel
    TweenHandle hide_fade_;
};

}
