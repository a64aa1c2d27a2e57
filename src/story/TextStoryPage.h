#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "story/LogStory.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class ScrollView;

// The text-mode reader's page (layout "Story/TextPage"): a title bar with the close button, and
// a scroll list of the chapter's lines, top to bottom, ending in one button. Every line is an
// item named by its sheet row and sized to the height its text needs; only the items in view
// are drawn. The screen that owns the page fills it and decides what its buttons do.
class TextStoryPage : public BehaviourOf<TextStoryPage> {
public:
    static constexpr std::string_view kTypeName = "TextStoryPage";

    // The title bar's back button and the button at the end of the list.
    std::function<void()> on_close;
    std::function<void()> on_next;

    struct Content {
        std::string title;
        std::vector<LogLine> lines;
        std::string end_label;
        float text_size = 30;
    };

    void declare() override;

    // Builds the page and shows it at its top, or at the line of `at_row` (the first line from
    // that row on) when given.
    void open(Content const& content, std::optional<size_t> at_row = std::nullopt);
    // Hides the page and takes its items away.
    void close();
    bool isOpen() const { return object().activeSelf(); }
    // Every line and the end button taken away.
    void ResetLogScreen();

    // The sheet row of the first line that shows at the top of the view.
    std::optional<size_t> topRow() const;
    // The sheet row of the line being read: the one at the view's top edge at the page's top, at
    // its bottom edge at the page's end, and between them as far down as the page is scrolled.
    std::optional<size_t> readRow() const;
    // While the page is open, the music for the line being read: the track its book asks for
    // there (empty for silence), or `theme` where the book names none.
    std::optional<std::string> readingMusic(std::string const& theme) const;

    ScrollView& scroll() const;
    Object& content() const;

private:
    void findParts();
    void addLine(LogLine const& line, float text_size);
    void scrollToRow(size_t row);

    ObjectRef title_;
    ObjectRef scroll_;
    ObjectRef line_template_;
    ObjectRef end_template_;
    std::map<size_t, std::optional<std::string>> music_;
};

}
