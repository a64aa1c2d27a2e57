#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/gfx/Texture.h"
#include "platform/media/Resources.h"
#include "platform/novel/NovelContent.h"
#include "platform/novel/NovelLibrary.h"
#include "platform/novel/NovelPrefs.h"
#include "platform/novel/NovelSaveManager.h"
#include "platform/novel/NovelScript.h"
#include "platform/novel/NovelStage.h"
#include "platform/text/TextEngine.h"

namespace qm {

class Audio;
class Clock;
class Engine;
class LayoutLoader;
class NovelButtonNames;
class NovelTypewriter;
class NovelBacklogView;
class NovelSaveLoadScreen;
class NovelTitleView;

// What the player reads at start: the content tables and the index of every book. It takes
// tens of milliseconds, so a game reads it on a worker thread before it makes the player.
struct NovelBooks {
    NovelContent content;
    NovelLibrary library;
    std::vector<std::string> problems;

    // `story_dir`: the resources' "Novel/Story".
    static NovelBooks read(std::filesystem::path const& content_dir, std::filesystem::path const& story_dir);
};

struct NovelPlayerConfig {
    std::filesystem::path content_dir;              // textures, layers and speaker tables
    std::optional<std::filesystem::path> save_dir;  // saves and settings; none: nothing stored
    Clock const* clock = nullptr;                   // dates of saves; the system clock when null
    bool show_title = true;                         // start on the title view
    std::optional<NovelBooks> books;                // read already; none: read by the player
    Audio* audio = nullptr;                         // the line's page sound and the volumes; none: silent
};

// A problem met while playing, with the row it came from.
struct NovelProblem {
    std::string book;    // "kashi/kashi_main_001"
    std::string sheet;
    size_t row = 0;      // 0-based row of the sheet (row 0 is the header)
    std::string message;

    // "kashi/kashi_main_001.book, sheet kashi_main_001, row 12: message"
    std::string toString() const;
};

struct NovelBacklogEntry {
    std::string speaker;
    std::string text;
};

// The visual-novel player the game drives: it loads every book below the resources'
// "Novel/Story" at start, plays labels row by row on its own layer (stage, message window with
// name tag and typewriter text, menu buttons, backlog, save and load list, title view), and keeps
// the snapshot, autosaves and bookmarks.
//
// Its layout ("Novel/Player") is built under `parent`; the player is its only owner and takes it
// away when destroyed. Everything runs on the main thread, driven by the engine's frames.
class NovelPlayer {
public:
    NovelPlayer(Engine& engine, LayoutLoader& layouts, Object& parent, NovelPlayerConfig config);
    ~NovelPlayer();
    NovelPlayer(NovelPlayer const&) = delete;
    NovelPlayer& operator=(NovelPlayer const&) = delete;

    // What the game registers. Each may be left empty.
    std::function<void()> on_scenario_start;  // a scenario started playing (hide the loading overlay)
    std::function<void()> on_backlog_open;    // before the backlog opens (the game's Sample)
    std::function<void()> on_back;            // the menu's back button; empty: the scenario ends
    std::function<void()> on_menu;            // the menu button and Escape
    std::function<void()> on_save;            // the save button; empty: the player's own save list
    // Speaker names from the game's table; empty: CHARA_LIST of the content folder.
    std::function<std::optional<std::string>(std::string_view key, NovelLanguage)> speaker_name;
    // Every row problem, besides its log line.
    std::function<void(NovelProblem const&)> on_problem;

    // Playing.
    // Plays `label` from its first row at once. An unknown label is logged as an error and
    // the scenario ends at once.
    void jumpToLabel(std::string_view label);
    // Resumes a save at its row with its stage, the label put into the current language. A save
    // naming a label no book has is refused with a notice (false): what plays goes on as it was.
    bool openSave(NovelSaveData const& save);
    // Whether the save holds a position in a label some book has.
    bool canOpen(NovelSaveData const& save) const;
    std::string saveLabel(NovelSaveData const& save) const { return labelForLanguage(save.label, language_); }
    void endScenario();
    bool isScenarioEnded() const { return !running_; }
    std::string const& label() const { return label_; }
    // The row of the line shown (or of the next row to run when none is shown).
    size_t row() const { return line_row_; }

    // Language and texts.
    void setLanguage(std::string_view name);
    NovelLanguage language() const { return language_; }
    // Texts already shown switch to the current language (the "UpdateText" request).
    void updateText();

    // Saves.
    NovelSaveManager& saves() { return saves_; }
    // The autosaves take the last line shown of the scenario being played; once it has ended
    // (or before its first line) they write nothing, so a story left must be autosaved before
    // its scenario is ended.
    void saveAutoMain() { saves_.saveAutoMain(); }
    void saveAutoSub() { saves_.saveAutoSub(); }
    void deleteAllSaves() { saves_.deleteAll(); }
    // The game's Sample: the saves are read again from their files.
    void reloadSaves() { saves_.loadAll(); }
    // The current position and stage into a slot, with a thumbnail of the scene as it was when
    // the save button was pressed (or now). False when nothing is playing or the file failed.
    // `note` is kept with the save as it is given.
    bool writeCurrentState(size_t slot, std::string note = {});
    // The quick save: one keypress to save, one to come back.
    bool quickSave() { return writeCurrentState(NovelSaveManager::kQuickSlot); }
    bool quickLoad();
    // Starts the saved game's resume unless the game takes it: the list hands it here.
    std::function<void(NovelSaveData const&)> on_open_save;
    bool isLoading() const { return false; }

    // Reader controls (buttons, keys, taps).
    void advance();
    // Back to the line before the one shown, with its stage (the rollback); false when there
    // is none in this scenario's history.
    bool rollback();
    // Back to line `index` of the backlog (0 the oldest kept) with its stage; false for the line
    // shown or one out of the backlog. Rolling back stops auto-forward and skip.
    bool rollbackTo(size_t index);
    // After a rollback: on to the next line again, as far as the line the reader rolled back
    // from; false when not rolled back. Reading on by other means goes the same way.
    bool rollForward();
    size_t linesAhead() const { return ahead_.size(); }
    // A backlog line tapped: asks first, then closes the backlog and rolls back to the line.
    void tapBacklogLine(size_t index);
    void setAuto(bool on);
    void setSkip(bool on);
    bool autoMode() const { return auto_; }
    bool skipMode() const { return skip_; }
    // The message window hidden to see the picture: reading waits; a tap (or Enter, Space,
    // Escape, the hide key) shows it again. Long-pressing the reading view hides it too.
    void hideWindow();
    void showWindow();
    bool windowHidden() const { return window_hidden_; }
    // The message window's quick buttons: the save says it was made; the load asks first and
    // only opens a quick save of the scenario being read (the game keeps what is read; a save
    // of another scenario opens through its list).
    void pressQuickSave();
    void pressQuickLoad();
    // The reading preferences panel under `parent` (by default the player's own layer, above
    // what it shows); stored as chosen. Reading waits while one is open. Its sound panel
    // ("Novel/SoundPrefs": the volumes and the mute) opens the same way.
    Object& openPrefs(Object& parent, std::string_view layout = "Novel/Prefs");
    Object& openPrefs() { return openPrefs(*root_); }
    bool prefsOpen() const;
    // While the game has something over the reading view (its menu), reading waits, and
    // auto-forward turns off unless the settings keep it on after a menu.
    void setCovered(bool covered);
    // The mouse wheel over the reading view: up rolls back a line, down rolls forward.
    bool wheel(Vec2 notches);
    void openBacklog();
    void closeBacklog();
    bool backlogOpen() const;
    // The backlog, the save list or the preferences lie over the reading view.
    bool ownViewOpen() const;
    void pressSave();
    // Without on_menu, the menu opens the player's own load list.
    void pressMenu();
    // Without on_back, the player asks before the scenario ends.
    void pressBack();
    // A yes-or-no question over the player, in its language: yes runs `yes`; no, or Escape,
    // only closes it. A second question replaces the first.
    void ask(std::string japanese, std::string english, std::function<void()> yes);
    bool asking() const;
    void answer(bool yes);
    // The keyboard: Enter and Space advance (or close the backlog), Escape closes what is
    // open or presses the menu, Up opens the backlog, Left or Page Up rolls back a line, Right or
    // Page Down rolls forward, A auto, Tab skip, H hides the window, F5 quick save, F9 quick load.
    void handleKey(Key key);
    // Views.
    void openSaveList();
    void openLoadList();
    NovelSaveLoadScreen& saveLoadScreen() { return *save_load_; }
    NovelTitleView& title() { return *title_; }

    NovelSettings const& settings() const { return prefs_.settings(); }
    // Stored at once; the volumes apply at once.
    void setSettings(NovelSettings settings);
    // The music the scenario asks for where it plays: the track of the last Music row of its
    // sheet so far (empty for "none"); nullopt when it names none (the game then chooses) or
    // nothing plays.
    std::optional<std::string> bookMusic() const;

    // Checking every scene without a reader: each line completes at once and moves on, waits
    // and fades take no time.
    void setRunToEnd(bool on) { run_to_end_ = on; }

    // What is shown. The message window lays each line out in its text box with this style.
    TextStyle messageStyle() const;
    std::string const& currentText() const;
    std::string const& currentSpeaker() const { return speaker_; }
    bool lineComplete() const;
    std::deque<NovelBacklogEntry> const& backlog() const { return backlog_; }
    NovelStage& stage() { return *stage_; }
    NovelLibrary const& library() const { return library_; }
    NovelContent const& content() const { return content_; }
    Object& root() const { return *root_; }
    Engine& engine() const { return engine_; }
    LayoutLoader& layouts() const { return layouts_; }

    // One frame (called by the layout's NovelInput).
    void update(double dt);
    void handleCall(std::string_view handler, std::string const& arg);

    static constexpr size_t kBacklogLimit = 100;
    static constexpr double kLongPress = 0.5;  // seconds a press on the reading view lasts to hide the window

private:
    void start(NovelLibrary::Place place, std::string label);
    // `label` in the current language when the library has it, else as written; `found` is
    // the label of the place.
    std::optional<NovelLibrary::Place> findLabel(std::string const& label, std::string& found) const;
    bool goToSnapshot(NovelSaveData const& snapshot);
    bool waitsForReader() const;
    void menuUsed();
    void trackLongPress(double dt);
    void notify(std::string japanese, std::string english);
    void preload();
    void releasePictures();
    void resume(NovelSaveData const& save);
    void runSteps();
    void execute(novel::Step const& step);
    void showLine(novel::Text const& text, bool again = false);
    void redisplayLine();
    size_t resumeRow(NovelSaveData const& save) const;
    std::string speakerNameOf(std::string const& key);
    void refreshTexts();
    void finish();
    void problem(std::string const& message) const;
    // Whether skip passes over a line read before (`read`) or not.
    bool skips(bool read) const { return read || prefs_.settings().skip_unread; }
    float fadeTime(float seconds) const { return run_to_end_ || skip_ ? 0.f : seconds; }
    void refreshButtons();
    TexturePtr captureThumbnail();
    void playSound(std::string_view effect) const;
    // A Voice row's clip, on the voice channel, for the line that comes next.
    void playVoice(std::string const& clip);
    // A new line is shown: the voice of the line before it ends.
    void voiceNextLine();
    void endVoice();

    Engine& engine_;
    LayoutLoader& layouts_;
    NovelPlayerConfig config_;
    Clock const* clock_;
    std::unique_ptr<Clock> own_clock_;
    NovelContent content_;
    NovelLibrary library_;
    NovelPrefs prefs_;
    NovelSaveManager saves_;
    ObjectPtr root_;
    ObjectRef game_;
    ObjectRef window_;
    ObjectRef name_tag_;
    ObjectRef next_mark_;
    std::unique_ptr<NovelStage> stage_;
    std::unique_ptr<NovelTypewriter> typewriter_;
    std::unique_ptr<NovelBacklogView> backlog_view_;
    std::unique_ptr<NovelSaveLoadScreen> save_load_;
    std::unique_ptr<NovelTitleView> title_;
    ObjectRef confirm_;
    std::function<void()> on_yes_;

    NovelLanguage language_ = NovelLanguage::Japanese;
    bool running_ = false;
    std::string label_;
    std::optional<NovelLibrary::Place> place_;
    BookSheet sheet_;
    // The pictures of the scenario playing, decoded ahead and held while it plays.
    struct ChapterPictures {
        std::vector<std::string> paths;
        std::vector<Resources::Prefetched> held;
    };
    ChapterPictures pictures_;
    size_t next_row_ = 0;
    size_t line_row_ = 0;
    size_t exec_row_ = 0;
    bool line_was_read_ = false;
    enum class Waiting { Nothing, Line, Timer };
    Waiting waiting_ = Waiting::Nothing;
    double timer_ = 0;
    double complete_for_ = 0;
    bool auto_ = false;
    bool skip_ = false;
    bool run_to_end_ = false;
    enum class Voice { None, Asked, Speaking } voice_ = Voice::None;
    std::string speaker_key_;
    std::string speaker_;
    std::deque<NovelBacklogEntry> backlog_;
    std::deque<NovelSaveData> history_;  // the snapshot of every line shown, as long as the backlog
    std::vector<NovelSaveData> ahead_;   // lines rolled back from, the next one last
    bool window_hidden_ = false;
    bool covered_ = false;
    double held_ = 0;
    bool long_pressed_ = false;
    ObjectRef advance_area_;
    std::unique_ptr<NovelButtonNames> button_names_;
    ObjectRef notice_;
    std::vector<ObjectRef> prefs_panels_;
    TexturePtr menu_thumbnail_;
    uint64_t pause_listener_ = 0;
};

}
