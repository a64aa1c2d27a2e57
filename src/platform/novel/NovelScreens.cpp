/*
 * Fills and drives the backlog, the save and load list and the title panel from the player's
 * state. Rows and slots are copies of layout templates, and each carries its index as text in its
 * button's argument, which leads back to the backlog entry or save it stands for. In the save list
 * the mode decides both which buttons fillSlot enables and what tapSlot does, so the two must keep
 * the same rules. The grid needs its fill callback from onOpen before refresh can draw a page.
 */
#include "platform/novel/NovelScreens.h"

#include <algorithm>

#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layout.h"
#include "platform/engine/OpacityGroup.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/VerticalLayout.h"
#include "platform/base/Log.h"
#include "platform/novel/NovelPlayer.h"

namespace qm {

namespace {

// Layout problems are logged, not thrown, and the result may be null: callers test it and leave
// their list or cell unfilled.
ObjectPtr templateOf(NovelPlayer& player, std::string_view name)
{
    std::vector<LayoutProblem> problems;
    ObjectPtr made = player.layouts().templateOf(name, problems);
    for (auto const& problem : problems)
        log::error(problem.toString());
    return made;
}

}

namespace {

constexpr float kMinLineHeight = 88;

}

void NovelBacklogView::onOpen()
{
    Object& list = panel()->require("List");
    Object& content = list.require("Viewport/Content");
    ObjectPtr line = templateOf(player_, "Novel/BacklogLine");
    if (!line)
        return;
    // The same width sizes the row and measures its text, so the measured height fits the wrapping
    // in the row.
    float const width = content.size().x;
    size_t index = 0;
    for (auto const& entry : player_.backlog()) {
        Object& item = instantiate(*line, content);
        // A tap asks to roll back to the line.
        item.need<Button>().on_click.arg = std::to_string(index++);
        item.require<Label>("Name").setText(entry.speaker);
        auto& text = item.require<Label>("Text");
        text.setText(entry.text);
        // A speaker's name takes 36 units above the text. Narration has no name, so the name
        // object is hidden and the text keeps the whole row.
        float const name_height = entry.speaker.empty() ? 0.f : 36.f;
        item.require("Name").setActive(!entry.speaker.empty());
        Object& text_object = item.require("Text");
        text_object.rect().position = {0, -name_height};
        text_object.rect().size = {0, -name_height};
        item.setSize({width, 0});
        float const height = player_.engine().text().preferredHeight(entry.text, text.style(), width);
        // Each row is a tap that rolls the story back: a one-line row is as tall as a finger.
        item.setSize({width, std::max(height + name_height, kMinLineHeight)});
    }
    // The rows must have their final heights before they are stacked, and the stacking must be
    // done before the scroll position is set, since that position is relative to the content's
    // height.
    content.need<VerticalLayout>().apply();
    auto& scroll = list.need<ScrollView>();
    scroll.stopMovement();
    scroll.setVerticalNormalizedPosition(0);
}

void NovelBacklogView::onClose()
{
    Object& content = panel()->require("List/Viewport/Content");
    // A copy of the child list, so that destroying rows cannot disturb the loop.
    auto const children = content.children();
    for (auto const& child : children) {
        // Under the new name a row can no longer be found by its old one, even if it outlives this
        // call.
        child->setName("~gone");
        destroy(*child);
    }
}

NovelSaveLoadScreen::NovelSaveLoadScreen(Object& panel, NovelPlayer& player)
    : NovelViewBase(panel), player_(player), grid_(panel.require("Grid"), 1, 4)
{
}

void NovelSaveLoadScreen::openIn(Mode mode, NovelViewBase* previous)
{
    // Stored before anything is drawn, because onOpen and fillSlot read it.
    mode_ = mode;
    if (isOpen())
        refresh();
    else
        open(previous);
}

void NovelSaveLoadScreen::onOpen()
{
    panel()->require("SaveTitle").setActive(mode_ == Mode::Save);
    panel()->require("LoadTitle").setActive(mode_ == Mode::Load);
    // Seven slots at four to a page make two pages, slots 0 to 3 and 4 to 6. The quick save has
    // index 7 and so is not listed.
    grid_.setup(NovelSaveManager::kSlotCount, [this](size_t index, Object& cell) { fillSlot(index, cell); });
    refresh();
}

void NovelSaveLoadScreen::onClose()
{
    grid_.clear();
}

void NovelSaveLoadScreen::refresh()
{
    grid_.showPage(grid_.page());
    panel()->require<Label>("Page").setText(std::to_string(grid_.page() + 1) + " / " + std::to_string(grid_.pageCount()));
    // Paging stops at the first and the last page, and its buttons show it.
    auto enable = [this](char const* path, bool on) {
        Object& button = panel()->require(path);
        button.need<Button>().interactable = on;
        button.need<OpacityGroup>().setAlpha(on ? 1.f : 0.35f);
    };
    // Pages count from 0. With two pages, page 0 has Prev off and Next on (1 < 2), and page 1 the
    // reverse.
    enable("Prev", grid_.page() > 0);
    enable("Next", grid_.page() + 1 < grid_.pageCount());
}

void NovelSaveLoadScreen::fillSlot(size_t index, Object& cell)
{
    ObjectPtr slot = templateOf(player_, "Novel/SaveSlot");
    if (!slot)
        return;
    Object& item = instantiate(*slot, cell);
    NovelSaveData const& save = player_.saves().slot(index);
    bool const is_auto = index < NovelSaveManager::kFirstBookmarkSlot;
    bool const english = player_.language() == NovelLanguage::English;
    // Bookmarks are numbered from 1 for the reader: slot 2 shows as "No.1" and slot 6 as "No.5".
    std::string number = is_auto ? (index == NovelSaveManager::kAutoMainSlot ? (english ? "Auto (Main Story)" : "オート（メインストーリー）")
                                                                             : (english ? "Auto (Side Story)" : "オート（サブストーリー）"))
                                 : "No." + std::to_string(index - NovelSaveManager::kFirstBookmarkSlot + 1);
    item.require<Label>("No").setText(number);
    item.require<Label>("Date").setText(save.has_data ? save.dateText() : "");
    std::string text = save.has_data ? save.title : (english ? "No data" : "データなし");
    if (save.has_data && !save.speaker.empty())
        text = save.speaker + "　" + text;
    item.require<Label>("Text").setText(text);
    item.require<RawImage>("Thumb").texture = save.thumbnail;
    item.require("Thumb").setActive(save.thumbnail != nullptr);
    auto& button = item.need<Button>();
    button.on_click.arg = std::to_string(index);
    // Saving allows every bookmark, empty or not, but no autosave. Loading allows whatever holds
    // data, autosaves included.
    button.interactable = mode_ == Mode::Save ? !is_auto : save.has_data;
}

void NovelSaveLoadScreen::tapSlot(size_t index)
{
    // The manager also keeps the quick save at index 7, which slot() would accept, so the limit of
    // this list is checked here.
    if (index >= NovelSaveManager::kSlotCount)
        return;
    if (mode_ == Mode::Save) {
        if (index < NovelSaveManager::kFirstBookmarkSlot)
            return;
        // Holds its own copy of the index, so it can run after tapSlot has returned, once the
        // question is answered.
        auto write = [this, index] {
            player_.writeCurrentState(index);
            refresh();
        };
        if (player_.saves().slot(index).has_data)
            player_.ask("このセーブに上書きしますか？", "Overwrite this save?", write);
        else
            write();
        return;
    }
    // A copy, not the reference slot() gives, so the save stays the same whatever closing the view
    // or its handler does to the slots.
    NovelSaveData const save = player_.saves().slot(index);
    if (!save.has_data)
        return;
    close();
    // A handler, when set, takes the place of the player's own openSave; the two are never both
    // run.
    if (player_.on_open_save)
        player_.on_open_save(save);
    else
        player_.openSave(save);
}

void NovelTitleView::show()
{
    if (Object* panel = panel_.get()) {
        panel->setActive(true);
        panel->setAsLastSibling();
    }
}

bool NovelTitleView::shown() const
{
    Object* panel = panel_.get();
    return panel && panel->activeSelf();
}

void NovelTitleView::pressStart()
{
    if (Object* panel = panel_.get())
        panel->setActive(false);
    bool const first = !started_;
    // Set before the callback runs, so a press made from inside on_start cannot start twice. Later
    // presses, after show() has brought the panel back, only hide it.
    started_ = true;
    if (first && on_start)
        on_start();
}

}
