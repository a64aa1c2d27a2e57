/*
 * Runs the real game session without a window, in a temporary folder of its own, and answers from
 * the live object tree what a player would see and could tap. Taps and waits move time on through
 * frame(), which runs the game's work and then steps the harness. The questions about taps rest on
 * the free whyNotTappable(), which lays the tree out before it looks. headerFault() builds on the
 * name that screen() puts together, and both read the global GameController::Instance. Error lines
 * reach errors_ through a log sink that lives from before the session starts until after it is
 * closed.
 */
#include "PlayedGame.h"

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include <unistd.h>

#include "core/GameController.h"
#include "core/SceneId.h"
#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/Traversal.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/text/TextEngine.h"

namespace qm::testing {

namespace {

// The process id keeps test programs running side by side apart: "monkey" in process 4242 gets
// qm-monkey-4242. Within one process the same name gives the same folder, emptied again, so two
// games alive together need different names.
std::filesystem::path freshFolder(std::string const& name)
{
    auto const folder = std::filesystem::temp_directory_path() / ("qm-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

InstallSettings offline(std::filesystem::path const& folder, std::filesystem::path const& database)
{
    InstallSettings settings;
    settings.database_file = (database.empty() ? folder / "online.db" : database).string();
    // The camera's album in the run's folder, and a share that opens nothing.
    settings.gallery_dir = (folder / "album").string();
    settings.opener = "true";
    return settings;
}

}

PlayedGame::PlayedGame(std::string const& name, PreferenceMap const& record, std::filesystem::path const& database)
    : folder_(freshFolder(name)), harness_({QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr})
{
    log::setStderrEnabled(false);
    // Added before the session exists, so that errors logged while it starts and loads are kept
    // too. The sink holds `this`, so the destructor has to take it out.
    sink_ = log::addSink([this](log::Level level, std::string_view line) {
        if (level == log::Level::Error)
            errors_.emplace_back(line);
    });
    DataFolder data(folder_ / "profile");
    data.ensure();
    // An empty record writes no file at all, which is what makes a first start. The stream is a
    // temporary, closed at the end of the statement, so the file is complete before the session is
    // built.
    if (!record.empty())
        std::ofstream(folder_ / "profile" / "preferences.dat", std::ios::binary) << encodePreferences(record);
    game_.emplace(data, offline(folder_, database));
    game_->load(harness_.engine(), QM_SOURCE_DIR "/assets/scene.json");
}

PlayedGame::~PlayedGame()
{
    // The session goes first, while the harness whose engine it was loaded into, the log sink and
    // the profile folder are all still there. The folder is deleted last.
    if (game_) {
        game_->close();
        game_.reset();
    }
    log::removeSink(sink_);
    log::setStderrEnabled(true);
    std::filesystem::remove_all(folder_);
}

// Throws std::bad_cast if the session plays through any other kind of audio.
RecordingAudio& PlayedGame::audio() { return dynamic_cast<RecordingAudio&>(game_->audio()); }

void PlayedGame::frame(int count)
{
    for (int i = 0; i < count; ++i) {
        game_->everyFrame();
        harness_.step();
    }
}

std::string PlayedGame::whyNotReady(std::string const& path)
{
    Object* const object = engine().find(path);
    if (!object)
        return "no object at " + path;
    if (std::string why = whyNotTappable(engine(), *object); !why.empty())
        return why;
    return whyNotFullyShown(*object);
}

std::string PlayedGame::untilTappable(std::string const& path)
{
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // At least the frames a fade takes, however fast the machine.
    for (int frames = 0;; ++frames) {
        std::string why = whyNotReady(path);
        if (why.empty())
            return why;
        // Both limits must have passed before it gives up. A fast machine runs 120 frames long
        // before the 20 seconds are over and goes on waiting; a slow one still gets its 121
        // frames, even when the time is already up.
        if (frames > 120 && std::chrono::steady_clock::now() > give_up)
            return why;
        frame();
        // Past the frames of a fade the wait is for work on another thread, so the loop yields
        // instead of spinning.
        if (frames > 120)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool PlayedGame::acceptTerms()
{
    // A pop-up takes taps once its fade-in is over, which untilTappable waits for.
    if (!untilTappable("PopUpLayer/KiyakuPopUp/Bg/Toggle").empty())
        return false;
    harness_.tap("PopUpLayer/KiyakuPopUp/Bg/Toggle");
    harness_.tap("PopUpLayer/KiyakuPopUp/Bg/StartGame");
    // The terms fade out, then go.
    auto const give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine().find("PopUpLayer/KiyakuPopUp") && std::chrono::steady_clock::now() < give_up)
        frame();
    // Looked up again because the loop also ends on the time limit: terms that never go away give
    // false, as terms that never came do.
    return !engine().find("PopUpLayer/KiyakuPopUp");
}

std::string PlayedGame::screen()
{
    GameController* game = GameController::Instance;
    // No controller yet means that the game is still starting.
    if (!game)
        return "boot";
    // Without an opacity group a child does not count as a pop-up, and one faded out but still
    // active is left out.
    auto const shown = [](Object const& child) {
        return child.activeInHierarchy() && child.get<OpacityGroup>() && effectiveAlpha(child) > 0.01f;
    };
    // The screen a transition goes to is the one the player is on from its first frame; the
    // settings open over whatever screen is there.
    std::string name = engine().find("U20") ? "U20" : sceneIdName(game->next_scene_id);
    if (Object* settings = engine().find("U7"); settings && shown(*settings))
        name = "U7";
    // Panels inside the title: its data-transfer panel and that panel's caution.
    for (char const* part : {"U20/Hikitugi", "U20/Hikitugi/Caution"})
        if (Object* inner = engine().find(part); inner && inner->activeInHierarchy())
            name += "+" + inner->name();
    // A pop-up inside the screen's own panel: a child (or a child of its body) with a dimmer; and
    // the text-mode reader of a story, which has a title bar of its own in place of the header.
    if (Object* panel = engine().find(name))
        for (Object* holder : {panel, panel->find("Body")})
            if (holder)
                for (auto const& child : holder->children())
                    if (child->activeInHierarchy() && (child->child("Dim") || child->name() == "LogStory"))
                        name += "+" + child->name();
    if (Object* layer = game->pop_up_layer.get())
        for (auto const& child : layer->children())
            if (shown(*child))
                name += "+" + child->name();
    // Over a story being read: the common menu, the settings.
    if (Object* layer = engine().find("NovelLayer"))
        for (auto const& child : layer->children())
            if (child->name() != "NovelPlayer" && child->name() != "PlayLayer" && shown(*child))
                name += "+" + child->name();
    if (game->isNovelReading)
        name += "+reading";
    return name;
}

std::string PlayedGame::headerFault()
{
    GameController* game = GameController::Instance;
    std::string const here = screen();
    // A "+" in the name means that something lies over the screen, which may rightly hide the
    // header.
    if (!game || here.find('+') != std::string::npos || here == "boot" || here == "U20")
        return "";
    // Half opacity is the bar here, so a header early in its fade-in counts as hidden. Ask once
    // the screen has settled.
    auto const shown = [](Object const* part) {
        return part && part->activeInHierarchy() && effectiveAlpha(*part) > 0.5f;
    };
    // The range test below relies on U5_2 to U5_5 standing together in the order of SCENE_ID.
    SCENE_ID const id = game->next_scene_id;
    Object* const header = game->top_menu.get();
    // The volume screen, the room and its editors, the settings and the favourites have backs of
    // their own.
    bool const own_bar = id == SCENE_ID::U2_3 || (id >= SCENE_ID::U5_2 && id <= SCENE_ID::U5_5) || id == SCENE_ID::U7
        || id == SCENE_ID::U9;
    if (!own_bar && header) {
        char const* const part = id == SCENE_ID::U1 ? "SceneTitle/Title" : "SceneTitle/Back";
        if (!shown(header->find(part)))
            return here + " is shown without its header (" + part + " hidden)";
    }
    // The button belongs to the pair screens; a screen opened over one (the favourites) covers it.
    bool const pair_screen = id == SCENE_ID::U2_1 || id == SCENE_ID::U3_1;
    if (Object* button = game->autoSaveBtnObj.get();
        !pair_screen && button && button->activeInHierarchy() && whyNotTappable(engine(), *button).empty())
        return "the autosave button is shown over " + here;
    return "";
}

std::vector<std::string> PlayedGame::takeErrors()
{
    return std::exchange(errors_, {});
}

namespace {

// A string id, a resource name or a pattern where a text belongs: "U4_Title", "kashi_sub_003",
// "{0} pt".
bool looksLikeAKey(std::string const& text)
{
    // The first form must be the whole text, with at least one underscore: "U4_Title" matches,
    // "Title" and "see U4_Title" do not. The second may stand anywhere, so "{0} pt" matches and
    // "12 pt" does not.
    static std::regex const key(R"(^[A-Za-z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$|\{[0-9]+\})");
    return std::regex_search(text, key);
}

// Opacity and clip are passed by value, so what one branch narrows does not reach its siblings.
// Opacity multiplies on the way down: a group at 0.5 inside another at 0.5 gives 0.25.
void collect(Object const& object, float alpha, Clip clip, std::vector<std::string>& faults)
{
    if (!object.activeSelf())
        return;
    if (auto const* group = object.get<OpacityGroup>())
        alpha *= group->alpha;
    if (alpha <= 0.01f)
        return;
    Rect const rect = object.worldRect();
    Rect const canvas{0, 0, kCanvasWidth, kCanvasHeight};
    Rect const seen = intersectRects(clip.rect ? intersectRects(rect, *clip.rect) : rect, canvas);
    // An object out of sight is not judged, but its children are still visited, since they may lie
    // outside its rectangle.
    bool const visible = seen.w > 1 && seen.h > 1;
    if (visible) {
        if (auto const* label = object.get<Label>()) {
            std::string const text = plainText(label->text());
            if (looksLikeAKey(text))
                faults.push_back(object.path() + " shows \"" + text + "\"");
        }
        if (auto const* image = object.get<Image>(); image && !image->sprite().empty() && !image->hasPicture())
            faults.push_back(object.path() + " shows no picture: \"" + image->sprite() + "\" is not there");
    }
    // Narrowed after the object's own check: its rectangle clips its children, not itself.
    if (clipsChildren(object))
        clip = clip.intersect(rect);
    for (auto const& child : object.children())
        collect(*child, alpha, clip, faults);
}

}

std::string whyNotTappable(Engine& engine, Object& object)
{
    engine.layout();
    if (std::string why = engine.pointer().whyNotTappable(object); !why.empty())
        return why;
    Vec2 const at = engine.pointer().tapPoint(object);
    // The right and bottom edges are already outside: x equal to kCanvasWidth is off the screen.
    if (at.x < 0 || at.y < 0 || at.x >= kCanvasWidth || at.y >= kCanvasHeight)
        return "\"" + object.path() + "\" is off the screen";
    return "";
}

namespace {

// Parents come before their children, in tree order. The random play picks from this list by
// index, so a replayed seed depends on that order staying the same.
void collectTappable(Engine& engine, Object& object, std::vector<std::string>& paths)
{
    if (!object.activeSelf())
        return;
    if ((object.get<Button>() || object.get<Toggle>() || object.get<InputField>()) && whyNotTappable(engine, object).empty())
        paths.push_back(object.path());
    for (auto const& child : object.children())
        collectTappable(engine, *child, paths);
}

}

std::vector<std::string> tappables(Engine& engine)
{
    engine.layout();
    std::vector<std::string> paths;
    for (auto const& child : engine.root().children())
        collectTappable(engine, *child, paths);
    return paths;
}

std::vector<std::string> visibleFaults(Engine& engine)
{
    // collect() reads world rectangles without laying out, so they have to be up to date here.
    engine.layout();
    std::vector<std::string> faults;
    for (auto const& child : engine.root().children())
        collect(*child, 1.f, {}, faults);
    return faults;
}


std::vector<std::string> shownScreens(Engine& engine)
{
    std::vector<std::string> shown;
    // Goes by the active flag, not by opacity, so during a transition both screens are listed.
    for (SCENE_ID id : kRegisteredScenes)
        if (Object* panel = engine.find(sceneIdName(id)); id != SCENE_ID::U7 && panel && panel->activeSelf())
            shown.push_back(sceneIdName(id));
    return shown;
}

}
