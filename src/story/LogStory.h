#pragma once

#include "platform/novel/Book.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The scenario books as the text-mode reader reads them: which book and sheet hold a chapter or
// a side story, and which rows of a sheet become lines of the page.

// Quotation marks of one language; an opener and the closer at the same position belong together.
struct QuotationMarks {
    std::vector<std::string_view> openers;
    std::vector<std::string_view> closers;

    static QuotationMarks const& of(bool english);

    // Position of the one-character text among the openers (closers), or -1.
    int CheckQuotationPreSymbol(std::string_view value) const;
    int CheckQuotationPostSymbol(std::string_view value) const;
};

// One line of the page: the sheet row it came from and what it shows, and the music its book
// asks for there (as the novel player plays it: empty for silence, nothing where the sheet has
// named none yet).
struct LogLine {
    size_t row = 0;
    std::string text;
    std::optional<std::string> music = std::nullopt;
};

// The display name of a speaker key; nothing when the name table has no row for it.
using SpeakerNames = std::function<std::optional<std::string>(std::string_view key)>;

// The rows of a sheet that carry text, as lines: narration as it stands, speech as the speaker's
// name, an ideographic space and the text, its quotation marks completed. Row 0 (the header),
// rows without the text cells, blank, comment ("//"), cue ("@") and fade rows are left out.
// A speaker key without a name shows itself and is added to `unknown_keys`.
std::vector<LogLine> logLines(BookSheet const& sheet, bool english, SpeakerNames const& names,
    std::vector<std::string>* unknown_keys = nullptr);

// The book's name below the story folder ("kashi/kashi_main_002_en"), as the novel library
// names it. `file` is the book's file name without language suffix.
std::string storyBookName(int pair, std::string const& file, bool english);
// The main-story book of a volume ("kashi_main_002") and the side-story book of side story `no`
// ("tosyo_sub_002" for 11..20) of a pair; without language suffix.
std::string mainBookFile(int pair, int volume);
std::string sideBookFile(int pair, int no);

// The first sheet whose name carries `no`: the name split at "_", the last part (Japanese) or
// the part before the last (English) read as a decimal number.
std::optional<size_t> findSideSheet(Book const& book, int no, bool english);

}
