/*
 * Builds a scrolling page of text lines by copying template items, and converts between the scroll
 * position and sheet rows. Opening clears the old items, adds one per line with the end button
 * last, lays them out and only then scrolls. Each line's row is kept as its item's name, which the
 * scrolling and lookup code parses back into a number. The same row is the key under which the
 * line's music is stored, so the track can follow the reading position.
 */
#include "story/TextStoryPage.h"

#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/VerticalLayout.h"

#include <algorithm>
#include <string>

namespace qm {

namespace {

// Room above and below a line's text inside its item.
constexpr float kLinePadding = 60;

bool shownItem(Object const& item) { return item.activeSelf() && !item.destroyed(); }

}

void TextStoryPage::declare()
{
    handle("CloseLogStoryScreen", [this] {
        if (on_close)
            on_close();
    });
    handle("goNextStory", [this] {
        if (on_next)
            on_next();
    });
}

void TextStoryPage::findParts()
{
    // The scroll reference doubles as the mark that the parts were already looked up.
    if (scroll_)
        return;
    Object& self = object();
    title_ = self.require("TitleBar/Title");
    scroll_ = self.require("Scroll");
    line_template_ = self.require("Templates/LineItem");
    end_template_ = self.require("Templates/EndButton");
}

ScrollView& TextStoryPage::scroll() const { return scroll_->need<ScrollView>(); }

Object& TextStoryPage::content() const { return *scroll().content(); }

void TextStoryPage::ResetLogScreen()
{
    findParts();
    music_.clear();
    for (auto const& child : content().children())
        destroy(*child);
}

void TextStoryPage::addLine(LogLine const& line, float text_size)
{
    Object& item = instantiate(*line_template_, content());
    item.setName(std::to_string(line.row));
    item.setActive(true);
    auto& label = item.require<Label>("Text");
    // Font size and text go in before the height is measured, because the item's height derives
    // from both: text 90 high gives an item of 150.
    label.setFontSize(text_size);
    label.setText(line.text);
    // The label spans the item less its padding, so its width is known before it is measured;
    // its picture is only made once it is drawn, in view.
    item.setSize({item.size().x, label.preferredHeight() + kLinePadding});
}

void TextStoryPage::open(Content const& page, std::optional<size_t> at_row)
{
    findParts();
    ResetLogScreen();
    title_->need<Label>().setText(page.title);
    for (LogLine const& line : page.lines) {
        addLine(line, page.text_size);
        music_[line.row] = line.music;
    }
    Object& end = instantiate(*end_template_, content());
    end.setActive(true);
    end.require<Label>("Text").setText(page.end_label);
    object().setActive(true);
    // The layout must run before any scrolling, since scrollToRow works from the items' positions
    // and the scroll range.
    content().need<VerticalLayout>().apply();
    scroll().stopMovement();
    scroll().setVerticalNormalizedPosition(1);
    if (at_row)
        scrollToRow(*at_row);
}

void TextStoryPage::close()
{
    findParts();
    object().setActive(false);
    ResetLogScreen();
}

void TextStoryPage::scrollToRow(size_t row)
{
    float const range = scroll().scrollRange().y;
    // A page that fits its view has nothing to scroll, and the division by the range below needs
    // it above zero.
    if (range <= 0)
        return;
    for (auto const& item : content().children()) {
        // The last child is the end button, whose name is no row number, so std::stoul must not
        // reach it.
        if (!shownItem(*item) || item.get() == content().children().back().get())
            continue;
        // Rows may have gaps: asked for 12 with items 10 and 15, the page goes to 15. When no line
        // is that far down, it stays at the top.
        if (std::stoul(item->name()) < row)
            continue;
        // Items hang from the content's top edge: their top lies at -y below it.
        float const from_top = -(item->localPosition().y + (1 - item->rect().pivot.y) * item->size().y);
        scroll().setVerticalNormalizedPosition(1 - std::clamp(from_top / range, 0.f, 1.f));
        return;
    }
}

std::optional<size_t> TextStoryPage::topRow() const
{
    // Before the parts are found there is no scroll view to ask, and a const method cannot look
    // them up.
    if (!scroll_ || !isOpen())
        return std::nullopt;
    float const range = scroll().scrollRange().y;
    float const offset = (1 - scroll().verticalNormalizedPosition()) * range;
    auto const& items = content().children();
    for (auto const& item : items) {
        if (!shownItem(*item) || item == items.back())
            continue;
        float const top = -(item->localPosition().y + (1 - item->rect().pivot.y) * item->size().y);
        // The first item whose bottom edge lies below the offset counts, even when its upper part
        // is scrolled away: top 200 and height 100 still match at offset 250.
        if (top + item->size().y > offset)
            return std::stoul(item->name());
    }
    return std::nullopt;
}

std::optional<size_t> TextStoryPage::readRow() const
{
    if (!scroll_ || !isOpen())
        return std::nullopt;
    Object const* view = scroll().viewport();
    if (!view)
        return std::nullopt;
    // The point read runs from the view's top edge, at the page's top, to its bottom edge, at the
    // page's end, so that the last lines are reached too.
    float const position = std::clamp(scroll().verticalNormalizedPosition(), 0.f, 1.f);
    // With a range of 1000 and a view 600 high, the point is 0 at the top, 800 halfway and 1600 at
    // the end.
    float const point = (1 - position) * (scroll().scrollRange().y + view->size().y);
    std::optional<size_t> row;
    auto const& items = content().children();
    for (auto const& item : items) {
        if (!shownItem(*item) || item == items.back())
            continue;
        float const top = -(item->localPosition().y + (1 - item->rect().pivot.y) * item->size().y);
        // Later items overwrite earlier ones, leaving the last line that begins at or above the
        // point. The first line is taken regardless, so a gap above it still yields a row.
        if (top <= point || !row)
            row = std::stoul(item->name());
    }
    return row;
}

std::optional<std::string> TextStoryPage::readingMusic(std::string const& theme) const
{
    if (!isOpen())
        return std::nullopt;
    std::optional<size_t> const row = readRow();
    auto const line = row ? music_.find(*row) : music_.end();
    // An empty string is a value here and is returned as silence; only a missing value falls back
    // to the theme.
    if (line == music_.end() || !line->second)
        return theme;
    return line->second;
}

}
