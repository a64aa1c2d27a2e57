/*
 * Brings the game from its boot view to the game scene. beginLoading starts two jobs, the scene's
 * layouts on the main thread and the content on a worker, and the load() routine steps the first
 * and polls the second each frame until both are finished. takeContent then has the texts and
 * rewards in the environment, and handOver adds the scene's settings before it swaps the panels
 * in. Problems from each stage gather in problems_.
 */
#include "core/BootLoader.h"

#include "core/GameController.h"
#include "core/GameScene.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/media/Resources.h"

#include <stdexcept>

namespace qm {

namespace {

// The pictures a tree shows as it stands: those of its active objects.
void collectShownPictures(Object const& object, std::vector<std::string>& paths)
{
    // An inactive object hides its whole subtree, so its children are not visited either.
    if (!object.activeSelf())
        return;
    if (auto const* image = object.get<Image>(); image && !image->sprite().empty())
        paths.push_back(image->sprite());
    for (ObjectPtr const& child : object.children())
        collectShownPictures(*child, paths);
}

}

BootLoader::BootLoader(Engine& engine, GameEnvironment& environment, std::filesystem::path scene_file,
    BootOptions options)
    : engine_(engine)
    , environment_(environment)
    , scene_file_(std::move(scene_file))
    , options_(options)
    , layouts_(scene_file_.parent_path() / "layouts", engine.behaviours(), &engine.resources())
{
}

BootLoader::~BootLoader()
{
    // The routine uses this object's members, so it is stopped before they go. The future is valid
    // only between beginLoading and the get() in takeContent, hence the check before waiting.
    engine_.routines().stopAll(owner_);
    if (content_.valid())
        content_.wait();
}

std::vector<std::string> BootLoader::showBootView()
{
    // Registered before the layout is loaded, because building the view looks its behaviours up by
    // name. The factory keeps `this`.
    engine_.behaviours().add(std::string(LoadScene::kTypeName), [this] { return std::make_unique<LoadScene>(*this); });
    LayoutResult view = layouts_.load("Boot");
    std::vector<std::string> problems;
    for (auto const& problem : view.problems) {
        problems.push_back(problem.toString());
        log::error(problems.back());
    }
    if (view.root)
        engine_.root().addChild(std::move(view.root));
    return problems;
}

void BootLoader::beginLoading(std::string_view scene_name)
{
    if (scene_name != LoadScene::kGameScene)
        throw std::invalid_argument("no scene named " + std::string(scene_name) + " to load");
    if (scene_)
        return;
    scene_.emplace(scene_file_, layouts_);
    // The worker gets the folder by value and touches no member; its texts and problems come back
    // together through the future, so no lock is needed.
    content_ = std::async(std::launch::async, [folder = contentFolder(scene_file_)] {
        Content content;
        content.second = content.first.loadFolder(folder);
        return content;
    });
    engine_.routines().start(owner_, "BootLoader.load", load());
}

float BootLoader::progress() const
{
    float scene = scene_ ? scene_->progress() : 0;
    // With half the layouts built and the content ready this gives 0.5 * 0.8 + 0.2 = 0.6.
    return scene * kSceneShare + (content_ready_ ? 1 - kSceneShare : 0);
}

Routine BootLoader::load()
{
    // What the game scene shows first is decoded on a worker as its panels are built, while the
    // boot view plays, rather than on its first draw; the hand-over waits for what is left.
    std::vector<Resources::Prefetched> shown;
    // Kept between calls so that each call scans only the panels added since the last one.
    size_t scanned = 0;
    auto const prefetchShown = [&] {
        std::vector<ObjectPtr> const& panels = scene_->result().panels;
        std::vector<std::string> paths;
        for (; scanned < panels.size(); ++scanned)
            collectShownPictures(*panels[scanned], paths);
        for (std::string const& path : paths)
            shown.push_back(engine_.resources().prefetch(path));
    };
    scene_->step();
    prefetchShown();
    takeContent();
    while (!scene_->done() || !content_ready_) {
        co_await nextFrame();
        // The clock is read after a step, so a slow layout can overrun the budget but at least one
        // step is made each frame.
        auto const stop = std::chrono::steady_clock::now() + options_.frame_budget;
        do
            scene_->step();
        while (!scene_->done() && std::chrono::steady_clock::now() < stop);
        prefetchShown();
        takeContent();
    }
    for (Resources::Prefetched const& picture : shown)
        picture.wait();
    // The game scene replaces the boot view once this frame is drawn, so that no frame shows
    // the game before its controller has started (and put the splash up).
    co_await endOfFrame();
    handOver();
}

void BootLoader::takeContent()
{
    // The flag is tested first: get() empties the future, and waiting on an empty one is
    // undefined.
    if (content_ready_ || content_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    Content content = content_.get();
    environment_.str_list = std::move(content.first);
    problems_.insert(problems_.end(), content.second.begin(), content.second.end());
    environment_.rewards = readRewardTable(rewardTableFile(scene_file_), problems_);
    content_ready_ = true;
}

void BootLoader::handOver()
{
    SceneResult& scene = scene_->result();
    std::vector<std::string> scene_problems;
    for (auto const& problem : scene.problems)
        scene_problems.push_back(problem.toString());
    // The settings must be in the environment before the swap, since the controller's start()
    // copies them from there.
    for (auto& problem : readGameSceneSettings(scene, layouts_, scene_file_.filename().string(), environment_))
        scene_problems.push_back(std::move(problem));
    for (auto const& problem : scene_problems)
        log::error(problem);
    problems_.insert(problems_.end(), scene_problems.begin(), scene_problems.end());
    // Moves the panels out of the scene's result, so nothing may read them from it afterwards.
    engine_.replaceScene(std::move(scene.panels));
    done_ = true;
}

}
