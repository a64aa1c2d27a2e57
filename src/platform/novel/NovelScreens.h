#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/novel/NovelViews.h"

namespace qm {

class NovelPlayer;

// The lines shown so far, newest at the bottom, in a scrolling list built when it opens.
class NovelBacklogView : public NovelViewBase {
public:
    NovelBacklogView(Object& panel, NovelPlayer& player) : NovelViewBase(panel), player_(player) {}

protected:
    void onOpen() override;
    void onClose() override;

private:
    NovelPlayer& player_;
};

// The player's own save and load list over the paged grid: the two autosaves, then the
// bookmarks, four to a page. Saving writes the tapped bookmark slot; loading opens the tapped
// save. The game's save list builds on the same view base and grid instead.
class NovelSaveLoadScreen : public NovelViewBase {
public:
    enum class Mode { Save, Load };

    NovelSaveLoadScreen(Object& panel, NovelPlayer& player);

    void openIn(Mode mode, NovelViewBase* previous = nullptr);
    Mode mode() const { return mode_; }
    NovelGrid& grid() { return grid_; }
    void tapSlot(size_t index);
    // Redraws the current page (after a save).
    void refresh();

protected:
    void onOpen() override;
    void onClose() override;

private:
    void fillSlot(size_t index, Object& cell);

    NovelPlayer& player_;
    NovelGrid grid_;
    Mode mode_ = Mode::Load;
};

// The player's title view. Until its start is pressed the reader is at its title; the game
// presses start itself shortly after start-up.
class NovelTitleView {
public:
    explicit NovelTitleView(Object& panel) : panel_(panel) {}

    void show();
    void pressStart();
    bool started() const { return started_; }
    bool shown() const;
    std::function<void()> on_start;

private:
    ObjectRef panel_;
    bool started_ = false;
};

}
