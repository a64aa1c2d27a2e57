#pragma once

#include "story/LogStory.h"
#include "story/TextStoryPage.h"

#include <optional>
#include <string>

namespace qm {

class NovelPlayer;

// What both reader screens take from the novel player: the books it indexed at start, its
// speaker-name table and the reader's text size.
class LogStoryBooks {
public:
    explicit LogStoryBooks(NovelPlayer* player) : player_(player) {}

    // The sheet's lines in the display language; a missing book, sheet or an empty sheet gives
    // nothing after a log line naming what was looked for. `sheet` picks the sheet in the book.
    template <class PickSheet>
    std::optional<std::vector<LogLine>> lines(std::string const& book_name, bool english, PickSheet&& pick) const
    {
        Book const* book = find(book_name);
        if (!book)
            return std::nullopt;
        std::optional<size_t> sheet = pick(*book);
        if (!sheet || *sheet >= book->sheetCount()) {
            missing(book_name, "has no such sheet");
            return std::nullopt;
        }
        return linesOf(book_name, book->sheet(*sheet), english);
    }

    float textSize() const;

    // The page of a chapter that cannot be read: one line saying so, and the end button.
    static TextStoryPage::Content unavailable(std::string title, std::string end_label, float text_size);

private:
    Book const* find(std::string const& book_name) const;
    std::optional<std::vector<LogLine>> linesOf(std::string const& book_name, BookSheet const& sheet, bool english) const;
    static void missing(std::string const& book_name, std::string const& what);

    NovelPlayer* player_;
};

}
