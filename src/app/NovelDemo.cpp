/*
 * Plays one labelled scene of a novel, either inside a running engine or headless to its end as a
 * check that yields an exit status. Both ways build a NovelPlayer from the same configuration,
 * choose its language from the label and then jump to that label. In the running engine, load()
 * also ties the player to key and pause events, and release() unties it before the player is
 * destroyed.
 */
#include "app/NovelDemo.h"

#include <iostream>
#include <stdexcept>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layout.h"
#include "platform/headless/Harness.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/text/TextEngine.h"

namespace qm {

namespace {

constexpr int kFailed = 1;
// Headless, a chapter ends in a few hundred frames; this many means it does not end.
constexpr int kHeadlessFrameLimit = 200000;

// Without a data folder, save_dir keeps the config's own default; the headless check takes that
// path. With "/d" the saves go to "/d/novel".
NovelPlayerConfig configFor(std::filesystem::path const& assets, std::optional<std::filesystem::path> const& data_dir)
{
    NovelPlayerConfig config;
    config.content_dir = assets / "content";
    if (data_dir)
        config.save_dir = *data_dir / "novel";
    config.show_title = false;
    return config;
}

// The suffix needs something before it: "a_en" plays in English, while a bare "_en" counts as
// Japanese.
char const* languageOf(std::string const& label)
{
    return label.size() > 3 && label.ends_with("_en") ? "English" : "Japanese";
}

int checkSceneOrThrow(SceneCheck const& check)
{
    // Declared before the player, as is the problem list: the player is destroyed first, while the
    // engine it was built on and the list its callback fills still exist.
    Harness harness({check.resources, check.assets / "layouts", std::make_unique<TextEngine>(FontSettings{check.font}), {}});
    std::vector<std::string> problems;
    NovelPlayer player(harness.engine(), harness.layouts(), harness.engine().root(), configFor(check.assets, std::nullopt));
    player.on_problem = [&](NovelProblem const& p) { problems.push_back(p.toString()); };
    player.setRunToEnd(true);
    player.setLanguage(languageOf(check.label));
    player.jumpToLabel(check.label);
    int frames = 0;
    while (!player.isScenarioEnded() && frames++ < kHeadlessFrameLimit)
        harness.step();
    // Running out of frames joins the problems the player reported, so it too is printed and makes
    // the exit status 1.
    if (!player.isScenarioEnded())
        problems.push_back(check.label + ": does not end after " + std::to_string(kHeadlessFrameLimit) + " frames");
    for (auto const& problem : problems)
        std::cerr << problem << "\n";
    std::cout << check.label << ": " << player.backlog().size() << " lines, " << problems.size() << " problems\n";
    return problems.empty() ? 0 : kFailed;
}
}

PlayScene::PlayScene(std::string label, std::optional<std::filesystem::path> data_dir, std::filesystem::path assets)
    : label_(std::move(label))
    , data_dir_(std::move(data_dir))
    , assets_(std::move(assets))
{
}

PlayScene::~PlayScene() = default;

bool PlayScene::load(Engine& engine)
{
    engine_ = &engine;
    layouts_ = std::make_unique<LayoutLoader>(assets_ / "layouts", engine.behaviours(), &engine.resources());
    try {
        player_ = std::make_unique<NovelPlayer>(engine, *layouts_, engine.root(), configFor(assets_, data_dir_));
    } catch (std::exception const& e) {
        log::error(std::string("cannot play ") + label_ + ": " + e.what());
        release();
        return false;
    }
    NovelPlayer& player = *player_;
    // Both listeners hold a plain reference to the player, so they must be removed before it is
    // destroyed.
    key_listener_ = engine.onKey([&player](Key key) { player.handleKey(key); });
    pause_listener_ = engine.onPause([&player](bool paused) {
        if (paused)
            player.saveAutoMain();
    });
    player.setLanguage(languageOf(label_));
    player.jumpToLabel(label_);
    // An unknown label ends at once (the player logged why): there is nothing to show, and the
    // engine goes when the load fails.
    if (!player.isScenarioEnded())
        return true;
    release();
    return false;
}

bool PlayScene::finished() const
{
    // False before load() and after release(), since there is no player to ask.
    return player_ && player_->isScenarioEnded();
}

void PlayScene::release()
{
    // Listeners go first, then the player, then the layouts it was given by reference. Clearing
    // engine_ lets a second call skip the removal.
    if (engine_) {
        engine_->removeKeyListener(key_listener_);
        engine_->removePauseListener(pause_listener_);
    }
    player_.reset();
    layouts_.reset();
    engine_ = nullptr;
}

int checkScene(SceneCheck const& check)
{
    try {
        return checkSceneOrThrow(check);
    } catch (std::exception const& e) {
        // A shipped file missing or broken (the player's layouts): the installation is at fault.
        log::error(std::string("cannot play ") + check.label + ": " + e.what());
        return kFailed;
    }
}


}
