/*
 * Shows a side story as a text page over the list screen. A story arrives by id or by number and
 * title; startLogStory keeps the number and title, and build hides the list parts and header,
 * finds the sheet and opens the page. The end button records the story as finished and sets the
 * list up again, while closing just brings the hidden parts back.
 */
#include "story/U3_2_LogStory.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "content/TextParse.h"
#include "content/Util.h"
#include "core/GameController.h"
#include "core/Soundtrack.h"
#include "core/ReadingRewardNotice.h"
#include "core/TopMenu.h"
#include "platform/base/Log.h"
#include "story/LogStoryBooks.h"
#include "story/StoryLaunch.h"
#include "story/TextStoryPage.h"

#include <vector>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

bool english() { return game().getGengo() == 1; }

// The number after the id's second "_": 11 for "tosyo_sub_011".
std::optional<int32_t> storyNumber(std::string_view id)
{
    size_t const first = id.find('_');
    // With fewer than two underscores `second` is npos, and the id has no number.
    size_t const second = first == std::string_view::npos ? first : id.find('_', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    // In "tosyo_sub_011" the second "_" is at 9, so the text starts at 10. With no third "_" the
    // length is huge and substr cuts it at the end, leaving "011".
    return parseInt(id.substr(second + 1, id.find('_', second + 1) - second - 1));
}

}

void U3_2_LogStory::declare()
{
    field("tabRoot", tabRoot);
    field("storyRoot", storyRoot);
    field("titleText", titleText);
}

TextStoryPage& U3_2_LogStory::page() const { return object().require("LogStory").need<TextStoryPage>(); }

bool U3_2_LogStory::isOpen() const { return page().isOpen(); }

std::optional<std::string> U3_2_LogStory::readingMusic() const
{
    return page().readingMusic(Soundtrack::pairTheme(game().select_char_no));
}

void U3_2_LogStory::showListParts(bool shown)
{
    // Parts that were not assigned are skipped. build hides and both exits show, so each way out
    // must come through here or the header stays off.
    for (ObjectRef const& part : {tabRoot, storyRoot, titleText})
        if (part)
            part->setActive(shown);
    if (Object* header = game().top_menu.get())
        header->setActive(shown);
}

void U3_2_LogStory::StartTextStory(std::string const& story_id)
{
    std::optional<int32_t> const no = storyNumber(story_id);
    if (!no)
        log::error("Text story: " + story_id + " is not a side story id");
    // Without a number, 0 is passed on, for which build opens the "unavailable" page.
    startLogStory(no.value_or(0), story_id, Util::getIdToSubStoryName(*game().str_list, story_id, game().getGengo()));
}

void U3_2_LogStory::startLogStory(int no, std::string const&, std::string const& str)
{
    no_ = no;
    title_ = str;
    build(std::nullopt);
}

void U3_2_LogStory::build(std::optional<size_t> at_row)
{
    GameController& g = game();
    showListParts(false);
    TextStoryPage& p = page();
    p.on_close = [this] { CloseLogStoryScreen(); };
    LogStoryBooks const books(StoryLaunch::of(g).Engine());
    std::optional<std::vector<LogLine>> lines;
    // The sheet is searched for by story number in the book, not taken by position as for main
    // chapters. Numbers below 1 skip the search.
    if (no_ > 0)
        lines = books.lines(storyBookName(g.select_char_no, sideBookFile(g.select_char_no, no_), english()), english(),
            [this](Book const& book) { return findSideSheet(book, no_, english()); });
    if (lines) {
        p.on_next = [this] { nextLogStory(); };
        p.open({title_, std::move(*lines), closeBtnStr.GetString(), books.textSize()}, at_row);
    } else {
        // With no text to read the end button merely closes, so endOfSideStory is not called.
        p.on_next = [this] { CloseLogStoryScreen(); };
        p.open(LogStoryBooks::unavailable(title_, closeBtnStr.GetString(), books.textSize()));
    }
}

void U3_2_LogStory::nextLogStory()
{
    GameController& g = game();
    page().close();
    endOfSideStory(g, StrManager::calcSubStoryID(g.select_char_no, no_));
    // The header is made active again before its menu is shown and faded in below.
    showListParts(true);
    TopMenu& header = g.top_menu->need<TopMenu>();
    header.showTopMenu(true, true, true);
    header.fadeMenu(true, true, true, 1, Const::FADE_TIME_DEF);
    header.showSubTitle(false);
    // Runs the list screen's commonScene, after endOfSideStory has done its work.
    g.GetScene(SCENE_ID::U3_2).startScene();
}

void U3_2_LogStory::CloseLogStoryScreen()
{
    // Unlike nextLogStory, this neither records an end nor sets the list up again.
    page().close();
    showListParts(true);
}

void U3_2_LogStory::UpdateText()
{
    // Rebuilds just an open page, from the stored number and title, at the row now on top.
    if (isOpen())
        build(page().topRow());
}

}
