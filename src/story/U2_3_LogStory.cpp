/*
 * Lays a main story chapter as a text page over the volume screen. StartTextStory resolves an id
 * to volume and chapter, startLogStory stores them with the book file, and build hides the volume
 * parts and opens the page with its two callbacks. Closing restores the volume screen; the end
 * button first records the chapter's end, then goes on to the next id or returns. The current id
 * is kept in U2_3 on the same object and has to match the open chapter, since endLabel and
 * nextLogStory work from it.
 */
#include "story/U2_3_LogStory.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/StringTable.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/Soundtrack.h"
#include "core/ReadingRewardNotice.h"
#include "platform/base/Log.h"
#include "story/LogStoryBooks.h"
#include "story/StoryLaunch.h"
#include "story/TextStoryPage.h"
#include "story/U2_3.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

bool english() { return game().getGengo() == 1; }

}

U2_3& U2_3_LogStory::screen() const { return object().need<U2_3>(); }

TextStoryPage& U2_3_LogStory::page() const { return object().require<TextStoryPage>("LogStory"); }

bool U2_3_LogStory::isOpen() const { return page().isOpen(); }

std::optional<std::string> U2_3_LogStory::readingMusic() const
{
    return page().readingMusic(Soundtrack::pairTheme(game().select_char_no));
}

void U2_3_LogStory::hideVolumeParts()
{
    U2_3& s = screen();
    s.findParts();
    s.bookObj->setActive(false);
    s.testObjRoot->setActive(false);
    s.readButtonObj->setActive(false);
    object().require("Body/TopBar").setActive(false);
}

void U2_3_LogStory::showVolumeParts()
{
    object().require("Body/TopBar").setActive(true);
    // The volume the last page belonged to, with its read button (or chapter list).
    screen().commonScene();
    // commonScene does not touch this root, so the chapter buttons hidden by hideVolumeParts would
    // stay invisible without this line.
    screen().testObjRoot->setActive(true);
}

void U2_3_LogStory::StartTextStory(std::string const& story_id)
{
    GameController& g = game();
    StrItem const* row = Util::getIdToStrItem(g.str_list->Story, story_id);
    // Both stay empty when the row is missing or its text is not a number, and either one missing
    // stops the lookup below.
    std::optional<int32_t> const volume = row ? parseInt(row->PARA1) : std::nullopt;
    std::optional<int32_t> const chapter = row ? parseInt(row->PARA2) : std::nullopt;
    if (!volume || !chapter) {
        log::error("Text story: the story table has no volume and chapter for " + story_id);
        // The empty file name makes build open the "unavailable" page, which can still be closed;
        // the controller's selection stays as it was.
        startLogStory({}, 0, 0);
        return;
    }
    // The controller follows the page: after reading on from volume 2 into 3, showVolumeParts
    // brings up volume 3.
    g.select_story_no = *volume;
    g.select_sinario_no = *chapter;
    startLogStory(mainBookFile(g.select_char_no, *volume), *volume, *chapter);
}

void U2_3_LogStory::startLogStory(std::string const& file_name, int kan_no, int syo_no)
{
    file_name_ = file_name;
    kan_no_ = kan_no;
    syo_no_ = syo_no;
    build(std::nullopt);
}

std::string U2_3_LogStory::endLabel() const
{
    GameController& g = game();
    // The same two conditions make nextLogStory return to the volume screen instead of opening
    // another chapter.
    bool const last = g.isDebug || StoryLaunch::of(g).IsEndingStory(screen().current_story_id);
    return last ? closeBtnStr.GetString() : nextBtnStr.GetString();
}

void U2_3_LogStory::build(std::optional<size_t> at_row)
{
    GameController& g = game();
    hideVolumeParts();
    TextStoryPage& p = page();
    p.on_close = [this] { CloseLogStoryScreen(); };
    p.on_next = [this] { nextLogStory(); };
    // Entry 0 is used for a pair outside 1 to 4, which keeps the index in range.
    auto const pair = static_cast<size_t>(g.select_char_no >= 1 && g.select_char_no <= 4 ? g.select_char_no : 0);
    std::string const title = StringTable::Instance().pairNames[pair].GetString() + " " + StrManager::getKanStr(kan_no_)
        + " " + StrManager::getShouStr(syo_no_);
    LogStoryBooks const books(StoryLaunch::of(g).Engine());
    std::optional<std::vector<LogLine>> lines;
    // Sheets are picked by position, counted from 0: chapter 5 is sheet 4. Without a file name
    // `lines` stays empty.
    if (!file_name_.empty())
        lines = books.lines(storyBookName(g.select_char_no, file_name_, english()), english(),
            [this](Book const&) { return std::optional<size_t>(static_cast<size_t>(syo_no_ - 1)); });
    if (lines) {
        p.open({title, std::move(*lines), endLabel(), books.textSize()}, at_row);
    } else {
        // Replaces the callback set above, so that the end button of a page without text closes it
        // and does not record a chapter as finished.
        p.on_next = [this] { CloseLogStoryScreen(); };
        p.open(LogStoryBooks::unavailable(title, closeBtnStr.GetString(), books.textSize()));
    }
}

void U2_3_LogStory::nextLogStory()
{
    GameController& g = game();
    U2_3& s = screen();
    page().close();
    // Uses the stored numbers, so it must run before StartTextStory overwrites them with those of
    // the next chapter.
    endOfMainChapter(g, g.select_char_no, kan_no_, syo_no_);
    std::string const current = s.current_story_id;
    if (g.isDebug) {
        showVolumeParts();
        return;
    }
    if (current.empty()) {
        log::error("current story id error");
        showVolumeParts();
        return;
    }
    std::optional<std::string> const next = StoryLaunch::nextMainStoryId(current);
    bool const ending = StoryLaunch::of(g).IsEndingStory(current);
    if (!next || ending || !Util::getIdToStrItem(g.str_list->Story, *next)) {
        // The order matters: showVolumeParts runs commonScene, which switches the menu off, and
        // backTest then fades it for the way out.
        showVolumeParts();
        s.backTest();
    } else {
        // Set before the page is built, because endLabel reads it to choose between "Close" and
        // "Next Chapter".
        s.current_story_id = *next;
        StartTextStory(*next);
    }
    if (next)
        log::info("Reading Next Main Story: " + *next);
}

void U2_3_LogStory::CloseLogStoryScreen()
{
    // Leaving this way skips endOfMainChapter, unlike the end button.
    page().close();
    showVolumeParts();
}

void U2_3_LogStory::UpdateText()
{
    // A closed page is left alone, since build would open it. The top row is passed on to keep the
    // reading position.
    if (isOpen())
        build(page().topRow());
}

}
