/*
 * Turns a sheet of a novel book into the lines of a text page. The lines template calls find, lets
 * its caller pick a sheet and passes that to linesOf; a step that fails logs what was looked for
 * and gives nothing. The player may be null: find and textSize allow for it, and linesOf is
 * reached only with a book, which only a player can supply.
 */
#include "story/LogStoryBooks.h"

#include "content/LocalizeString.h"
#include "platform/base/Log.h"
#include "platform/novel/NovelPlayer.h"
#include "platform/novel/NovelScript.h"

namespace qm {

namespace {

LocalizeString const unavailableText{"この章は読めません。", "This chapter is not available."};

}

Book const* LogStoryBooks::find(std::string const& book_name) const
{
    Book const* book = player_ ? player_->library().findBook(book_name) : nullptr;
    if (!book)
        missing(book_name, player_ ? "is not among the books" : "cannot be read without the novel player");
    return book;
}

std::optional<std::vector<LogLine>> LogStoryBooks::linesOf(
    std::string const& book_name, BookSheet const& sheet, bool english) const
{
    NovelLanguage const language = english ? NovelLanguage::English : NovelLanguage::Japanese;
    std::vector<std::string> unknown;
    std::vector<LogLine> lines = logLines(sheet, english,
        [this, language](std::string_view key) { return player_->content().speakerName(key, language); }, &unknown);
    for (std::string const& key : unknown)
        log::error("Name Not Found: " + key);
    // The music depends on the player's content, which logLines is not given, so it is added here
    // from each line's sheet row.
    for (LogLine& line : lines)
        line.music = musicBefore(sheet, line.row, player_->content(), language);
    if (lines.empty()) {
        missing(book_name, "sheet " + sheet.name + " has no line to show");
        return std::nullopt;
    }
    return lines;
}

void LogStoryBooks::missing(std::string const& book_name, std::string const& what)
{
    log::error("Text story: Novel/Story/" + book_name + ".book " + what);
}

// Without a player the size falls back to the default of NovelSettings.
float LogStoryBooks::textSize() const { return player_ ? player_->settings().text_size : NovelSettings{}.text_size; }

TextStoryPage::Content LogStoryBooks::unavailable(std::string title, std::string end_label, float text_size)
{
    return {std::move(title), {{0, unavailableText.GetString()}}, std::move(end_label), text_size};
}

}
