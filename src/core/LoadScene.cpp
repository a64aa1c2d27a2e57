/*
 * Drives the boot view: start() requests the game scene, and the load() routine then polls that
 * request once a frame, logging progress and fading the picture.
 */
#include "core/LoadScene.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ObjectTweens.h"

#include <sstream>

namespace qm {

// The loader is shared with the copy and not owned, so it must outlive both.
LoadScene::LoadScene(LoadScene const& other)
    : BehaviourOf<LoadScene>(other)
    , harinezumi(other.harinezumi)
    , loadingScreenCG(other.loadingScreenCG)
    , loading_(other.loading_)
{
}

void LoadScene::declare()
{
    field("harinezumi", harinezumi);
    field("loadingScreenCG", loadingScreenCG);
}

void LoadScene::start()
{
    // Loading begins before the routine starts, so the first poll already reads this request.
    loading_->beginLoading(kGameScene);
    engine()->routines().start(object().weak_from_this(), "LoadScene.load", load());
}

Routine LoadScene::load()
{
    while (!loading_->isDone()) {
        float const progress = loading_->progress();
        std::ostringstream line;
        line << "loading: " << progress;
        log::info(line.str());
        if (progress >= kFadeProgress)
            fadeOpacity(engine()->tweens(), *loadingScreenCG, 0, kFadeTime);
        co_await nextFrame();
    }
}

}
