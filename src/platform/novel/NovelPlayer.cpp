/*
 * Plays scenario sheets row by row: a loop reads and executes rows until one has to wait, either
 * for a timer or for the reader at a line of text, and the frame update or a tap then releases it.
 * Each line shown leaves a snapshot holding its label, row and stage state, and saves, rollback
 * and roll-forward all restore from such snapshots. The backlog and the history grow and shrink
 * together, so an index means the same line in both. Buttons, keys and the wheel arrive through
 * separate handlers that share these operations.
 */
#include "platform/novel/NovelPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layout.h"
#include "platform/engine/ObjectTweens.h"
#include "platform/media/Resources.h"
#include "platform/novel/NovelBehaviours.h"
#include "platform/novel/NovelPrefsPanel.h"
#include "platform/novel/NovelScreens.h"
#include "platform/novel/NovelButtonNames.h"
#include "platform/novel/NovelText.h"
#include "platform/novel/NovelThumbnail.h"
#include "platform/novel/NovelTypewriter.h"
#include "platform/services/Clock.h"

namespace qm {

// Without a book there is no place to name, so the message stands alone.
std::string NovelProblem::toString() const
{
    if (book.empty())
        return message;
    return book + ".book, sheet " + sheet + ", row " + std::to_string(row) + ": " + message;
}

namespace {

// Merges several lambdas into one callable whose overloads std::visit picks from by the step's
// type; a step type without a lambda fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}

NovelBooks NovelBooks::read(std::filesystem::path const& content_dir, std::filesystem::path const& story_dir)
{
    NovelBooks books;
    books.content = NovelContent::load(content_dir, &books.problems);
    books.library = NovelLibrary::load(story_dir, &books.problems);
    return books;
}

NovelPlayer::NovelPlayer(Engine& engine, LayoutLoader& layouts, Object& parent, NovelPlayerConfig config)
    : engine_(engine)
    , layouts_(layouts)
    , config_(std::move(config))
    , clock_(config_.clock)
    , prefs_(config_.save_dir)
    , saves_(config_.save_dir)
{
    // The player uses the caller's clock when one is given and owns a system clock otherwise.
    if (!clock_) {
        own_clock_ = std::make_unique<SystemClock>();
        clock_ = own_clock_.get();
    }
    if (config_.audio)
        config_.audio->setVolumes(prefs_.settings().volumes);
    // Books read beforehand are taken over by moving, which spares the reading here; the
    // configuration's emptied copy is dropped right after.
    NovelBooks books = config_.books ? std::move(*config_.books)
                                     : NovelBooks::read(config_.content_dir, engine_.resources().root() / "Novel" / "Story");
    config_.books.reset();
    content_ = std::move(books.content);
    library_ = std::move(books.library);
    for (auto const& line : books.problems)
        log::error(line);

    // The layout names these behaviours, so they have to be registered before it is loaded.
    registerNovelBehaviours(engine_.behaviours());
    LayoutResult layout = layouts_.load("Novel/Player");
    for (auto const& p : layout.problems)
        log::error(p.toString());
    if (!layout.root)
        throw std::runtime_error("the novel player's layout Novel/Player cannot be built");
    root_ = layout.root;
    parent.addChild(root_);
    root_->need<NovelInput>().player = this;

    game_ = root_->require("Game");
    window_ = root_->require("Game/Window");
    name_tag_ = root_->require("Game/Window/NameTag");
    next_mark_ = root_->require("Game/Window/Next");
    stage_ = std::make_unique<NovelStage>(root_->require("Game/Stage"), content_, engine_.tweens());
    typewriter_ = std::make_unique<NovelTypewriter>(root_->require("Game/Window/Text"));
    backlog_view_ = std::make_unique<NovelBacklogView>(root_->require("Backlog"), *this);
    save_load_ = std::make_unique<NovelSaveLoadScreen>(root_->require("SaveLoad"), *this);
    title_ = std::make_unique<NovelTitleView>(root_->require("Title"));
    confirm_ = root_->require("Confirm");
    advance_area_ = root_->require("Game/Advance");
    button_names_ = std::make_unique<NovelButtonNames>(root_->require("Game/Window/Buttons"));
    notice_ = root_->require("Game/Notice");
    if (config_.show_title)
        title_->show();
    refreshTexts();
    refreshButtons();
    // Lines read are kept across runs; a pause may be the last the program sees.
    pause_listener_ = engine_.onPause([this](bool paused) {
        if (paused)
            prefs_.flush();
    });
}

// The pause listener captures this player, so it goes first. Preference panels may hang below a
// parent outside the player's own tree, so destroying the root would not reach them; they are
// unhooked and destroyed one by one. Clearing the player pointers keeps panels and input from
// holding on to a player that is gone.
NovelPlayer::~NovelPlayer()
{
    engine_.removePauseListener(pause_listener_);
    prefs_.flush();
    for (ObjectRef const& panel : prefs_panels_)
        if (Object* shown = panel.get()) {
            shown->need<NovelPrefsPanel>().player = nullptr;
            destroy(*shown);
        }
    if (auto* input = root_->get<NovelInput>())
        input->player = nullptr;
    typewriter_->clear();
    destroy(*root_);
}

// The row named is the one being executed, which can be later than the line on screen. With no
// place set, the problem carries only its message.
void NovelPlayer::problem(std::string const& message) const
{
    NovelProblem p;
    if (place_) {
        p.book = library_.bookName(place_->book);
        p.sheet = sheet_.name;
        p.row = exec_row_;
    }
    p.message = message;
    log::error(p.toString());
    if (on_problem)
        on_problem(p);
}

void NovelPlayer::refreshTexts()
{
    applyNovelTexts(*root_, language_);
}

// Resets the reading state for a sheet but runs no row, so the caller can still choose the first
// one: jumpToLabel runs from the top, while openSave restores the stage and moves to the saved
// row. Clearing the stage, backlog and history is also left to the caller.
void NovelPlayer::start(NovelLibrary::Place place, std::string label)
{
    if (title_->shown())
        title_->pressStart();
    if (backlog_view_->isOpen())
        backlog_view_->close();
    if (save_load_->isOpen())
        save_load_->close();
    place_ = place;
    sheet_ = library_.book(place.book).sheet(place.sheet);
    label_ = std::move(label);
    // The snapshot belongs to the scenario being played: an autosave never gets an older one's.
    saves_.setSnapshot({});
    // Row 0 is not played, here as in the preload and after a Jump.
    next_row_ = 1;
    line_row_ = 1;
    exec_row_ = 0;
    waiting_ = Waiting::Nothing;
    running_ = true;
    typewriter_->clear();
    speaker_.clear();
    speaker_key_.clear();
    name_tag_->setActive(false);
    next_mark_->setActive(false);
    window_->setActive(false);
    game_->setActive(true);
    log::info("Novel plays " + label_);
    preload();
    if (on_scenario_start)
        on_scenario_start();
}

void NovelPlayer::preload()
{
    // The chapter's pictures are decoded on a worker while the first line types, in the order
    // its rows show them; a picture that is missing is reported when its row runs. They are
    // held until the scenario ends, then let go of.
    ChapterPictures next;
    for (size_t row = 1; row < sheet_.rows.size(); ++row) {
        // Complaints about a row are swallowed here because runSteps reads the same row again when
        // it plays and reports them then; otherwise each would appear twice.
        auto step = readRow(sheet_.rows[row], content_, language_, [](std::string const&) {});
        std::string const* path = nullptr;
        if (auto const* bg = std::get_if<novel::Background>(&step))
            path = &bg->path;
        else if (auto const* sprite = std::get_if<novel::Sprite>(&step))
            path = &sprite->path;
        if (path && !path->empty()) {
            next.paths.push_back(*path);
            next.held.push_back(engine_.resources().prefetch(*path));
        }
    }
    releasePictures();
    pictures_ = std::move(next);
}

void NovelPlayer::releasePictures()
{
    // The player's own handles are dropped before the resources are told to release the paths, so
    // it no longer holds the pictures itself at that point.
    pictures_.held.clear();
    engine_.resources().release(pictures_.paths);
    pictures_.paths.clear();
}

void NovelPlayer::jumpToLabel(std::string_view label)
{
    auto place = library_.find(label);
    if (!place) {
        // The old place is forgotten first, or the problem would be blamed on the book and row
        // played before. Unlike an unknown label in a save, this one ends the scenario.
        place_.reset();
        problem("Unknown scenario label: " + std::string(label));
        finish();
        return;
    }
    stage_->clear();
    backlog_.clear();
    history_.clear();
    ahead_.clear();
    start(*place, std::string(label));
    runSteps();
}

// Finds the row a save stands for in the sheet now loaded, so sheet_ must be set before the call.
// The saved row is trusted only if its text still equals the saved title; an empty title matches
// no row and ends at the clamp below.
size_t NovelPlayer::resumeRow(NovelSaveData const& save) const
{
    auto says = [&](size_t row) {
        auto const& cells = sheet_.rows[row];
        for (size_t cell : {size_t(7), size_t(8)})
            if (cell < cells.size() && !save.title.empty() && trimText(cells[cell]) == save.title)
                return true;
        return false;
    };
    size_t const rows = sheet_.rows.size();
    if (save.row >= 1 && save.row < rows && says(save.row))
        return save.row;
    // The book changed since the save was made: the line it showed is looked for, nearest first.
    for (size_t distance = 1; distance < rows; ++distance) {
        // Rows are tried outward from the saved one, the earlier first at equal distance: for row
        // 10 that is 9, 11, 8, 12 and so on. Testing the size of save.row before subtracting keeps
        // the unsigned result from wrapping round.
        if (save.row >= distance && save.row - distance >= 1 && save.row - distance < rows && says(save.row - distance))
            return save.row - distance;
        if (save.row + distance < rows && says(save.row + distance))
            return save.row + distance;
    }
    // When no row has the text, the saved number is used, kept inside the sheet: row 30 of a sheet
    // with 20 rows becomes 19. A sheet with only row 0 gives 1, at which runSteps ends the
    // scenario.
    return std::clamp<size_t>(save.row, 1, rows > 1 ? rows - 1 : 1);
}

bool NovelPlayer::canOpen(NovelSaveData const& save) const
{
    std::string label;
    return save.has_data && findLabel(save.label, label).has_value();
}

bool NovelPlayer::openSave(NovelSaveData const& save)
{
    std::string label;
    auto place = findLabel(save.label, label);
    if (!place) {
        // Refused, not ended: an ended scenario reads as a chapter finished, and what plays goes on.
        log::error("Unknown scenario label: " + label + " (from a save); the save is not opened");
        notify("このセーブのお話が見つかりません", "The story of this save cannot be found");
        return false;
    }
    backlog_.clear();
    history_.clear();
    ahead_.clear();
    start(*place, label);
    // The line saved comes again with the resume: the lines kept are those before it.
    size_t const kept = std::min(save.earlier.size(), kBacklogLimit - 1);
    for (auto line = save.earlier.end() - static_cast<ptrdiff_t>(kept); line != save.earlier.end(); ++line) {
        // Each earlier line goes into both lists, which keeps their indexes equal. The one place
        // left free under the limit is for the saved line, which showLine adds itself.
        backlog_.push_back({line->speaker, line->text});
        // Rebuilt as a full snapshot, so the reader can roll back past the point where the save
        // was loaded.
        NovelSaveData read;
        read.type = NovelSaveType::Auto;
        read.has_data = true;
        read.title = line->text;
        read.speaker = line->speaker;
        read.label = line->label;
        read.row = line->row;
        read.visual = line->visual;
        history_.push_back(std::move(read));
    }
    resume(save);
    return true;
}

// The rows before the saved line are not played again, so what they drew has to come from the
// saved stage state. It is restored before the steps run, because the line shown next takes its
// own snapshot of the stage.
void NovelPlayer::resume(NovelSaveData const& save)
{
    stage_->restore(save.visual, [this](std::string const& m) { problem(m); });
    next_row_ = resumeRow(save);
    runSteps();
}

// Prefers the label in the current language and falls back to the label as given, so a scenario
// without a version in that language still plays. On failure `found` holds the converted label,
// which callers may log.
std::optional<NovelLibrary::Place> NovelPlayer::findLabel(std::string const& label, std::string& found) const
{
    found = labelForLanguage(label, language_);
    if (auto place = library_.find(found))
        return place;
    auto place = library_.find(label);
    if (place)
        found = label;
    return place;
}

// Moves within the reading without going through start(): backlog, history and the lines ahead
// stay, and on_scenario_start is not called. Waiting has to be cleared, because runSteps does
// nothing while a line or timer is pending.
bool NovelPlayer::goToSnapshot(NovelSaveData const& snapshot)
{
    std::string label;
    auto place = findLabel(snapshot.label, label);
    if (!place)
        return false;
    place_ = place;
    sheet_ = library_.book(place->book).sheet(place->sheet);
    label_ = label;
    waiting_ = Waiting::Nothing;
    resume(snapshot);
    return true;
}

bool NovelPlayer::rollback()
{
    if (backlogOpen() || history_.size() < 2)
        return false;
    // The last history entry is the line on screen, so the one before it is at size minus 2.
    return rollbackTo(history_.size() - 2);
}

bool NovelPlayer::rollbackTo(size_t index)
{
    if (!running_ || index + 1 >= history_.size() || save_load_->isOpen())
        return false;
    std::string label;
    // The label is checked before anything is taken off, so a refused rollback loses no lines.
    if (!findLabel(history_[index].label, label))
        return false;
    setSkip(false);
    setAuto(false);
    // The line rolled back to goes ahead too: showing it again takes it off.
    while (history_.size() > index) {
        // With lines A, B, C, D and index 1, D, C and B move ahead in that order and only A stays.
        // Showing B again puts it back in the history and takes it off the end, so C is the next
        // line forward.
        ahead_.push_back(std::move(history_.back()));
        history_.pop_back();
        if (!backlog_.empty())
            backlog_.pop_back();
    }
    // A copy is needed: showing the line pops this very entry from ahead_ while the resume is
    // still using the snapshot.
    NovelSaveData const target = ahead_.back();
    return goToSnapshot(target);
}

bool NovelPlayer::rollForward()
{
    if (!running_ || ahead_.empty() || backlogOpen() || save_load_->isOpen())
        return false;
    NovelSaveData const next = ahead_.back();
    if (goToSnapshot(next))
        return true;
    // If the next line's scenario cannot be found, the lines after it are given up as well, which
    // also fades the forward button at its next refresh.
    ahead_.clear();
    return false;
}

void NovelPlayer::tapBacklogLine(size_t index)
{
    if (!running_ || index + 1 >= history_.size())
        return;
    ask("この行まで戻りますか？", "Go back to this line?", [this, index] {
        closeBacklog();
        rollbackTo(index);
    });
}

void NovelPlayer::endScenario()
{
    if (backlog_view_->isOpen())
        backlog_view_->close();
    if (save_load_->isOpen())
        save_load_->close();
    if (running_)
        finish();
}

// Can be called when nothing plays, as jumpToLabel does for an unknown label; only the log line
// depends on a scenario having run. With the snapshot emptied, writeCurrentState refuses to save
// from here on.
void NovelPlayer::finish()
{
    bool const was_running = running_;
    running_ = false;
    waiting_ = Waiting::Nothing;
    saves_.setSnapshot({});
    typewriter_->clear();
    game_->setActive(false);
    auto_ = skip_ = false;
    endVoice();
    refreshButtons();
    prefs_.flush();
    releasePictures();
    if (was_running)
        log::info("Novel scenario ended: " + label_);
}

void NovelPlayer::runSteps()
{
    int guard = 0;
    while (running_ && waiting_ == Waiting::Nothing) {
        // Counts rows run without a pause in this one call. Two sheets that jump to each other
        // without a line or wait would otherwise hang the program.
        if (++guard > 100000) {
            problem("the scenario runs on without a line to show (a Jump loop?)");
            finish();
            return;
        }
        if (next_row_ >= sheet_.rows.size()) {
            finish();
            return;
        }
        // The next row is set before the step runs, because a Jump overwrites it; advancing
        // afterwards would skip the target's first row. The executing row is set before reading,
        // so that problems name it.
        exec_row_ = next_row_++;
        execute(readRow(sheet_.rows[exec_row_], content_, language_, [this](std::string const& m) { problem(m); }));
    }
}

void NovelPlayer::execute(novel::Step const& step)
{
    auto report = [this](std::string const& m) { problem(m); };
    std::visit(Overloaded{
                   [](novel::Skip const&) {},
                   [&](novel::Text const& text) { showLine(text); },
                   [&](novel::Background const& s) { stage_->background(s, fadeTime(s.fade), report); },
                   [&](novel::Sprite const& s) { stage_->sprite(s, fadeTime(s.fade), report); },
                   [&](novel::RemoveSprite const& s) { stage_->removeSprite(s.name, fadeTime(s.fade), report); },
                   [&](novel::Fade const& s) {
                       if (s.out) {
                           typewriter_->clear();
                           window_->setActive(false);
                       }
                       stage_->fade(s.out, fadeTime(s.seconds));
                       // A fade that takes no time sets no timer, and the loop goes straight on to
                       // the next row in the same call.
                       if (fadeTime(s.seconds) > 0) {
                           timer_ = s.seconds;
                           waiting_ = Waiting::Timer;
                       }
                   },
                   [&](novel::Wait const& s) {
                       if (fadeTime(s.seconds) > 0) {
                           timer_ = s.seconds;
                           waiting_ = Waiting::Timer;
                       }
                   },
                   [&](novel::Jump const& s) {
                       std::string target;
                       auto place = findLabel(s.label, target);
                       if (!place) {
                           problem("Jump to an unknown label " + s.label);
                           finish();
                           return;
                       }
                       // A Jump continues the same reading: the stage, backlog and history carry
                       // over, so the reader can roll back across it into the sheet before.
                       place_ = place;
                       sheet_ = library_.book(place->book).sheet(place->sheet);
                       label_ = target;
                       next_row_ = 1;
                   },
                   [](novel::Music const&) {},  // read where it is asked for (bookMusic)
                   [&](novel::Voice const& s) { playVoice(s.clip); },
                   [&](novel::Clear const&) {
                       typewriter_->clear();
                       name_tag_->setActive(false);
                       next_mark_->setActive(false);
                   },
               },
        step);
}

std::string NovelPlayer::speakerNameOf(std::string const& key)
{
    if (key.empty())
        return {};
    // When the speaker_name hook is set it replaces the table entirely; a key it does not know is
    // not looked up in the content. An unknown key is reported and shown as written, so the line
    // keeps a speaker.
    std::optional<std::string> name = speaker_name ? speaker_name(key, language_) : content_.speakerName(key, language_);
    if (name)
        return *name;
    problem("Name Not Found: " + key);
    return key;
}

// Shows a line for the first time, or with `again` rewrites the one on screen, for example after a
// language change. The second way adds no backlog entry, plays no sound or voice and leaves the
// read mark alone.
void NovelPlayer::showLine(novel::Text const& text, bool again)
{
    speaker_key_ = text.speaker_key;
    speaker_ = speakerNameOf(text.speaker_key);
    window_hidden_ = false;
    window_->setActive(true);
    name_tag_->setActive(!speaker_.empty());
    name_tag_->require<Label>("Text").setText(speaker_);
    typewriter_->setText(engine_, text.text, messageStyle());
    complete_for_ = 0;
    line_row_ = exec_row_;
    next_mark_->setActive(false);
    if (!again) {
        // Asked before the line is marked, since afterwards every line would count as read and
        // skipping would never stop at an unread one.
        line_was_read_ = prefs_.isRead(label_, line_row_);
        prefs_.markRead(label_, line_row_);
        backlog_.push_back({speaker_, plainText(text.text)});
        while (backlog_.size() > kBacklogLimit)
            backlog_.pop_front();
        // The picture taken for the menu shows an earlier line and must not end up in a save of
        // this one.
        menu_thumbnail_.reset();
        if (!run_to_end_ && !skip_)
            playSound("page");
        voiceNextLine();
    }
    if (again || run_to_end_ || prefs_.settings().text_speed <= 0 || (skip_ && skips(line_was_read_)))
        typewriter_->revealAll();
    waiting_ = Waiting::Line;

    NovelSaveData snapshot;
    snapshot.type = NovelSaveType::Auto;
    snapshot.has_data = true;
    snapshot.title = plainText(text.text);
    snapshot.speaker = speaker_;
    snapshot.unix_seconds = clock_->unixSeconds();
    snapshot.date = clock_->localNow();
    snapshot.label = label_;
    snapshot.row = line_row_;
    snapshot.visual = stage_->state();
    if (!again) {
        // Read on as far as the line rolled back from, or elsewhere, which leaves those lines.
        if (!ahead_.empty()) {
            NovelSaveData const& next = ahead_.back();
            // Labels are compared in their Japanese form, so a language change after a rollback
            // does not throw away the lines ahead: "main_001" and "main_001_en" count as the same
            // scenario.
            bool const same = next.row == line_row_
                && labelForLanguage(next.label, NovelLanguage::Japanese) == labelForLanguage(label_, NovelLanguage::Japanese);
            if (same)
                ahead_.pop_back();
            else
                ahead_.clear();
        }
        history_.push_back(snapshot);
        while (history_.size() > kBacklogLimit)
            history_.pop_front();
    } else if (!history_.empty()) {
        // A redisplay replaces the last entry instead of adding one, so the history keeps one
        // entry per line and follows the new text and label.
        history_.back() = snapshot;
    }
    saves_.setSnapshot(std::move(snapshot));
    refreshButtons();
}

// Reads the shown row again from the sheet now loaded, which may be the other language's. It does
// nothing unless a line is on screen and the sheet still has that row. Since showLine sets the
// window active, a hidden window comes back.
void NovelPlayer::redisplayLine()
{
    if (!running_ || waiting_ != Waiting::Line || line_row_ >= sheet_.rows.size())
        return;
    size_t const keep = exec_row_;
    // showLine takes the line's row from exec_row_, so it is pointed at the shown line for the
    // call and put back afterwards.
    exec_row_ = line_row_;
    auto step = readRow(sheet_.rows[line_row_], content_, language_, [](std::string const&) {});
    if (auto const* text = std::get_if<novel::Text>(&step))
        showLine(*text, true);
    exec_row_ = keep;
}

TextStyle NovelPlayer::messageStyle() const
{
    TextStyle style;
    style.font_size = prefs_.settings().text_size;
    style.color = {1, 0.98f, 0.94f, 1};
    style.line_spacing = 1.2f;
    return style;
}

std::string const& NovelPlayer::currentText() const
{
    return typewriter_->text();
}

bool NovelPlayer::lineComplete() const
{
    return waiting_ == Waiting::Line && typewriter_->complete();
}

// While one of these holds, typing, auto and skip stand still and the wheel is ignored. Timed
// waits and fades go on, because update() handles the timer before asking.
bool NovelPlayer::waitsForReader() const
{
    return backlogOpen() || save_load_->isOpen() || asking() || window_hidden_ || covered_ || prefsOpen();
}

void NovelPlayer::trackLongPress(double dt)
{
    Object* area = advance_area_.get();
    Button* press = area ? area->get<Button>() : nullptr;
    if (!press || !press->pressed() || !running_) {
        // A tap that ends a long press comes before this frame's update: it has been let go.
        held_ = 0;
        long_pressed_ = false;
        return;
    }
    held_ += dt;
    // Acts once per press. If the window was already hidden, the press is still marked, so letting
    // go does not bring the window back; that takes a fresh tap.
    if (held_ >= kLongPress && !long_pressed_) {
        long_pressed_ = true;
        if (!window_hidden_)
            hideWindow();
    }
}

void NovelPlayer::update(double dt)
{
    trackLongPress(dt);
    button_names_->update(dt);
    if (!running_)
        return;
    if (waiting_ == Waiting::Timer) {
        timer_ -= dt;
        // The small margin absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16
        // rather than zero, which would cost one more frame.
        if (timer_ > 1e-9)
            return;
        waiting_ = Waiting::Nothing;
        runSteps();
        return;
    }
    if (waiting_ != Waiting::Line || waitsForReader())
        return;
    if (!typewriter_->complete()) {
        typewriter_->type(dt, prefs_.settings().text_speed);
        if (!typewriter_->complete())
            return;
    }
    next_mark_->setActive(true);
    complete_for_ += dt;
    // A skip that meets an unread line stops there with the line fully shown. The check comes
    // before the advance below, so the unread line is not passed over.
    if (skip_ && !skips(line_was_read_)) {
        setSkip(false);
        notify("未読の文章でスキップを止めました", "Skip stopped: this line is unread");
    }
    // Auto counts only the time since the line was complete, and its wait depends on the length of
    // the text; skip and run-to-end move on in the frame the line completes.
    if (!(run_to_end_ || skip_ || (auto_ && complete_for_ >= prefs_.settings().autoWait(typewriter_->length()))))
        return;
    waiting_ = Waiting::Nothing;
    runSteps();
}

void NovelPlayer::advance()
{
    if (!running_ || waiting_ != Waiting::Line)
        return;
    if (skip_)
        setSkip(false);
    // A tap during typing only completes the line; the next one reads on.
    if (!typewriter_->complete()) {
        typewriter_->revealAll();
        return;
    }
    waiting_ = Waiting::Nothing;
    runSteps();
}

void NovelPlayer::setAuto(bool on)
{
    auto_ = on;
    // Counting starts afresh, so switching auto on over a line that has long been complete does
    // not turn it at once.
    complete_for_ = 0;
    refreshButtons();
}

void NovelPlayer::setSkip(bool on)
{
    skip_ = on;
    // An unread line is not revealed early unless skipping may pass it; it types out and update()
    // then ends the skip.
    if (on && waiting_ == Waiting::Line && skips(line_was_read_))
        typewriter_->revealAll();
    refreshButtons();
}

void NovelPlayer::refreshButtons()
{
    auto mark = [&](char const* path, bool on) {
        // Buttons are looked up with find, so a layout without one of them, or without an image on
        // it, is accepted.
        if (Object* button = root_->find(path))
            if (auto* image = button->get<Image>())
                image->color = on ? Color{0.78f, 0.45f, 0.25f, 0.95f} : Color{0.17f, 0.23f, 0.36f, 0.9f};
    };
    mark("Game/Window/Buttons/Auto", auto_);
    mark("Game/Window/Buttons/Skip", skip_);
    // Rolling back and forward look faded where there is no line to go to.
    auto usable = [&](char const* path, bool can) {
        if (Object* button = root_->find(path))
            if (auto* image = button->get<Image>())
                image->color.a = can ? 0.9f : 0.4f;
    };
    usable("Game/Window/Buttons/Rewind", running_ && history_.size() >= 2);
    usable("Game/Window/Buttons/Forward", running_ && !ahead_.empty());
}

void NovelPlayer::menuUsed()
{
    if (!prefs_.settings().auto_after_menu)
        setAuto(false);
}

void NovelPlayer::setCovered(bool covered)
{
    // Only the change from uncovered to covered counts as using a menu; repeated calls while
    // covered do not switch auto off again.
    if (covered && !covered_)
        menuUsed();
    covered_ = covered;
}

void NovelPlayer::hideWindow()
{
    if (!running_ || waiting_ != Waiting::Line || window_hidden_)
        return;
    window_hidden_ = true;
    window_->setActive(false);
}

void NovelPlayer::showWindow()
{
    if (!window_hidden_)
        return;
    window_hidden_ = false;
    window_->setActive(true);
}

void NovelPlayer::notify(std::string japanese, std::string english)
{
    Object& notice = *notice_.get();
    notice.require<Label>("Text").setText(language_ == NovelLanguage::English ? english : japanese);
    // Tweens of an earlier notice are ended before the opacity is reset, or its fade would carry
    // on over the new text.
    killTweens(engine_.tweens(), notice);
    notice.need<OpacityGroup>().setAlpha(1);
    notice.setActive(true);
    // Read for a moment, then faded away.
    engine_.tweens().delayedCall(notice.weak_from_this(), 1.2, [this, ref = ObjectRef(notice)] {
        if (Object* shown = ref.get())
            fadeOpacity(engine_.tweens(), *shown, 0, 0.4).onComplete([ref] {
                if (Object* gone = ref.get())
                    gone->setActive(false);
            });
    }, TimeMode::Scaled);
}

void NovelPlayer::pressQuickSave()
{
    if (!running_)
        return;
    if (quickSave())
        notify("クイックセーブしました", "Quick saved");
    else
        notify("クイックセーブできませんでした", "The quick save failed");
}

void NovelPlayer::pressQuickLoad()
{
    if (!running_)
        return;
    NovelSaveData const& save = saves_.slot(NovelSaveManager::kQuickSlot);
    // A save of this story made in the other language is accepted, since both labels are compared
    // in one form; a save from another label is refused with a notice.
    if (!save.has_data || labelForLanguage(save.label, NovelLanguage::Japanese) != labelForLanguage(label_, NovelLanguage::Japanese)) {
        notify("このお話のクイックセーブはありません", "No quick save in this story");
        return;
    }
    ask("クイックセーブから再開しますか？", "Resume from the quick save?", [this] { quickLoad(); });
}

Object& NovelPlayer::openPrefs(Object& parent, std::string_view layout)
{
    menuUsed();
    std::vector<LayoutProblem> problems;
    ObjectPtr made = layouts_.templateOf(layout, problems);
    for (auto const& p : problems)
        log::error(p.toString());
    if (!made)
        throw std::runtime_error("the reading preferences' layout " + std::string(layout) + " cannot be built");
    Object& panel = instantiate(*made, parent);
    // The name is the part after the last slash, so "Novel/Prefs" gives "Prefs". Without a slash,
    // rfind returns npos, adding one wraps to 0 and the whole string is used.
    panel.setName(std::string(layout.substr(layout.rfind('/') + 1)));
    panel.need<NovelPrefsPanel>().player = this;
    applyNovelTexts(panel, language_);
    // Panels already gone are dropped here, so the list does not grow with each opening.
    std::erase_if(prefs_panels_, [](ObjectRef const& p) { return !p.get(); });
    prefs_panels_.emplace_back(panel);
    return panel;
}

bool NovelPlayer::prefsOpen() const
{
    return std::any_of(prefs_panels_.begin(), prefs_panels_.end(), [](ObjectRef const& p) {
        Object const* panel = p.get();
        // A reference can still reach a panel that has been marked destroyed, and such a panel
        // must not keep the reader waiting.
        return panel && !panel->destroyed();
    });
}

bool NovelPlayer::wheel(Vec2 notches)
{
    if (!running_ || notches.y == 0 || waitsForReader())
        return false;
    // A positive notch goes back one line and a negative one forward. The result says whether the
    // wheel moved the reading.
    return notches.y > 0 ? rollback() : rollForward();
}

bool NovelPlayer::backlogOpen() const
{
    return backlog_view_->isOpen();
}

bool NovelPlayer::ownViewOpen() const
{
    return backlogOpen() || save_load_->isOpen() || prefsOpen();
}

void NovelPlayer::openBacklog()
{
    menuUsed();
    if (on_backlog_open)
        on_backlog_open();
    setSkip(false);
    backlog_view_->open();
}

void NovelPlayer::closeBacklog()
{
    backlog_view_->close();
}

TexturePtr NovelPlayer::captureThumbnail()
{
    // The scene as the reader sees it, without the player's own lists over it.
    std::vector<Object*> hidden;
    for (char const* path : {"Backlog", "SaveLoad"})
        if (Object* view = root_->find(path); view && view->activeSelf()) {
            view->setActive(false);
            hidden.push_back(view);
        }
    TexturePtr picture = engine_.captureScreen();
    // Only the views that were visible before the capture are shown again, so a closed list stays
    // closed.
    for (Object* view : hidden)
        view->setActive(true);
    return picture ? makeThumbnail(*picture, kNovelThumbnailWidth, kNovelThumbnailHeight) : nullptr;
}

bool NovelPlayer::writeCurrentState(size_t slot, std::string note)
{
    if (!saves_.snapshot().has_data)
        return false;
    // Works on a copy: the note, earlier lines, picture and time belong to this save, while the
    // held snapshot goes on serving later ones. Its title, row and stage state stay those of the
    // moment the line was shown.
    NovelSaveData save = saves_.snapshot();
    save.note = std::move(note);
    // A quick load brings back the backlog up to the line saved, as players of these games expect.
    if (slot == NovelSaveManager::kQuickSlot && !history_.empty())
        for (auto line = history_.begin(); line + 1 != history_.end(); ++line)
            save.earlier.push_back({line->speaker, line->title, line->label, line->row, line->visual});
    // The picture taken on pressing save is preferred, because by now a menu may cover the scene.
    // Without one, the screen is captured here.
    save.thumbnail = menu_thumbnail_ ? menu_thumbnail_ : captureThumbnail();
    save.unix_seconds = clock_->unixSeconds();
    save.date = clock_->localNow();
    return saves_.write(slot, std::move(save));
}

bool NovelPlayer::quickLoad()
{
    // Copied, because opening the save resets the manager's snapshot and shows a line; the data
    // read from must not change underneath.
    NovelSaveData const save = saves_.slot(NovelSaveManager::kQuickSlot);
    if (!save.has_data)
        return false;
    openSave(save);
    return true;
}

void NovelPlayer::pressSave()
{
    if (!running_)
        return;
    menuUsed();
    // Captured before the save screen opens, while the scene is still in view.
    menu_thumbnail_ = captureThumbnail();
    if (on_save)
        on_save();
    else
        openSaveList();
}

void NovelPlayer::pressMenu()
{
    menuUsed();
    if (on_menu)
        on_menu();
    else if (running_)
        openLoadList();
}

void NovelPlayer::pressBack()
{
    if (on_back)
        on_back();
    else if (running_)
        ask("このシーンを終了しますか？", "Leave this scene?", [this] { endScenario(); });
}

// There is one question at a time: asking again replaces the text and the pending action. The box
// is moved behind its siblings in order so that it is drawn over them.
void NovelPlayer::ask(std::string japanese, std::string english, std::function<void()> yes)
{
    Object& confirm = *confirm_.get();
    confirm.require<Label>("Box/Text").setText(language_ == NovelLanguage::English ? english : japanese);
    on_yes_ = std::move(yes);
    confirm.setAsLastSibling();
    confirm.setActive(true);
}

bool NovelPlayer::asking() const
{
    Object const* confirm = confirm_.get();
    return confirm && confirm->activeSelf();
}

void NovelPlayer::answer(bool yes)
{
    if (!asking())
        return;
    confirm_->setActive(false);
    // The action is moved out and the member emptied before it runs, because the action may itself
    // ask a question, whose new action would otherwise be wiped.
    auto const chosen = std::move(on_yes_);
    on_yes_ = {};
    if (yes && chosen)
        chosen();
}

void NovelPlayer::openSaveList()
{
    save_load_->openIn(NovelSaveLoadScreen::Mode::Save);
}

void NovelPlayer::openLoadList()
{
    save_load_->openIn(NovelSaveLoadScreen::Mode::Load);
}

// The topmost layer takes the key: first the question, then the preferences, then a hidden window,
// and only then the reading. Each of these returns even for keys it does not use, so nothing
// underneath reacts.
void NovelPlayer::handleKey(Key key)
{
    if (asking()) {
        if (key == Key::Escape)
            answer(false);
        return;
    }
    if (prefsOpen()) {
        if (key == Key::Escape)
            for (ObjectRef const& panel : prefs_panels_)
                if (Object* shown = panel.get())
                    shown->need<NovelPrefsPanel>().close();
        return;
    }
    if (window_hidden_) {
        if (key == Key::Enter || key == Key::Space || key == Key::Escape || key == Key::H)
            showWindow();
        return;
    }
    // Worked out before the first switch, so the shortcuts below judge the state in which the key
    // was pressed, not what that key has just opened or closed.
    bool const reading = running_ && !backlogOpen() && !save_load_->isOpen();
    switch (key) {
    case Key::Enter:
    case Key::Space:
        if (backlogOpen())
            closeBacklog();
        else if (!save_load_->isOpen() && title_->shown())
            title_->pressStart();
        else if (!save_load_->isOpen())
            advance();
        break;
    case Key::Escape:
        if (backlogOpen())
            closeBacklog();
        else if (save_load_->isOpen())
            save_load_->back();
        else if (running_)
            pressMenu();
        break;
    case Key::Up:
        if (reading)
            openBacklog();
        break;
    case Key::Left:
    case Key::PageUp:
        rollback();
        break;
    case Key::Right:
    case Key::PageDown:
        rollForward();
        break;
    default:
        break;
    }
    if (!reading)
        return;
    switch (key) {
    case Key::A: setAuto(!auto_); break;
    case Key::Tab: setSkip(!skip_); break;
    case Key::H: hideWindow(); break;
    case Key::F5: pressQuickSave(); break;
    case Key::F9: pressQuickLoad(); break;
    default: break;
    }
}

// Only the sheet and label are exchanged; the row numbers stay, which relies on both languages'
// sheets having matching rows. Without a sheet in the new language, the reading stays on the old
// one while the layout's texts still change.
void NovelPlayer::setLanguage(std::string_view name)
{
    NovelLanguage const language = novelLanguageFromName(name);
    if (language == language_)
        return;
    language_ = language;
    // A scenario being read moves to the same row of its sheet in the new language.
    if (running_) {
        std::string const other = labelForLanguage(label_, language_);
        if (auto place = library_.find(other); place && other != label_) {
            place_ = place;
            sheet_ = library_.book(place->book).sheet(place->sheet);
            label_ = other;
        }
    }
    updateText();
}

void NovelPlayer::updateText()
{
    refreshTexts();
    // Comes after the sheet has been exchanged, since the line's text is read from it again.
    redisplayLine();
    if (save_load_->isOpen())
        save_load_->refresh();
}

// Takes a button's handler name and its argument. The button-name check has to stay ahead of every
// branch, or ending a long press would also trigger the button.
void NovelPlayer::handleCall(std::string_view handler, std::string const& arg)
{
    // Letting go of an icon button whose name a long press showed.
    if (button_names_->takeRelease())
        return;
    if (handler == "advance") {
        // The tap that ends a long press, or the one that brings the window back, reads nothing.
        if (long_pressed_)
            long_pressed_ = false;
        else if (window_hidden_)
            showWindow();
        else
            advance();
    } else if (handler == "quickSave")
        pressQuickSave();
    else if (handler == "quickLoad")
        pressQuickLoad();
    else if (handler == "rollback")
        rollback();
    else if (handler == "rollForward")
        rollForward();
    else if (handler == "hideWindow")
        hideWindow();
    else if (handler == "openPrefs") {
        if (running_)
            openPrefs();
    } else if (handler == "tapBacklogLine") {
        // The index arrives as text. One that is not a number is ignored, and negatives are
        // refused before the cast, which would turn -1 into a huge index.
        if (auto index = parseInteger(arg); index && *index >= 0)
            tapBacklogLine(static_cast<size_t>(*index));
    } else if (handler == "openBacklog")
        openBacklog();
    else if (handler == "closeBacklog")
        closeBacklog();
    else if (handler == "toggleAuto")
        setAuto(!auto_);
    else if (handler == "toggleSkip")
        setSkip(!skip_);
    else if (handler == "save")
        pressSave();
    else if (handler == "menu")
        pressMenu();
    else if (handler == "back")
        pressBack();
    else if (handler == "previousPage") {
        save_load_->grid().previousPage();
        save_load_->refresh();
    } else if (handler == "nextPage") {
        save_load_->grid().nextPage();
        save_load_->refresh();
    } else if (handler == "saveLoadBack")
        save_load_->back();
    else if (handler == "confirmYes" || handler == "confirmNo")
        answer(handler == "confirmYes");
    else if (handler == "pressStart")
        title_->pressStart();
    else if (handler == "tapSlot") {
        // The same check as for a backlog line: a malformed or negative slot index does nothing.
        if (auto index = parseInteger(arg); index && *index >= 0)
            save_load_->tapSlot(static_cast<size_t>(*index));
    }
}

}
