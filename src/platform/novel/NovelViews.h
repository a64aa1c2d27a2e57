#pragma once

#include <cstddef>
#include <functional>

#include "platform/engine/Object.h"

namespace qm {

// A full-screen view of the player (save and load lists, the backlog): opened from a previous
// view or from the game, closed, or left with back, which closes it and reopens the view it was
// opened from. Subclasses fill it in onOpen and let go of what they made in onClose.
class NovelViewBase {
public:
    explicit NovelViewBase(Object& panel) : panel_(panel) {}
    virtual ~NovelViewBase() = default;
    NovelViewBase(NovelViewBase const&) = delete;
    NovelViewBase& operator=(NovelViewBase const&) = delete;

    void open(NovelViewBase* previous = nullptr);
    void close();
    void back();
    bool isOpen() const { return open_; }
    Object* panel() const { return panel_.get(); }

protected:
    virtual void onOpen() {}
    virtual void onClose() {}

private:
    ObjectRef panel_;
    NovelViewBase* previous_ = nullptr;
    bool open_ = false;
};

// Items laid out in pages of columns x rows cells inside an area object. Only the current
// page's items exist: each is made by the factory inside its cell (an object sized and placed
// for it, named "Cell<index>") when its page is shown.
class NovelGrid {
public:
    using Factory = std::function<void(size_t index, Object& cell)>;

    NovelGrid(Object& area, size_t columns, size_t rows);

    void setup(size_t count, Factory factory);
    void clear();
    size_t count() const { return count_; }
    size_t perPage() const { return columns_ * rows_; }
    size_t pageCount() const { return count_ == 0 ? 1 : (count_ + perPage() - 1) / perPage(); }
    size_t page() const { return page_; }
    // Clamped to the pages there are.
    void showPage(size_t page);
    void nextPage() { showPage(page_ + 1); }
    void previousPage() { showPage(page_ == 0 ? 0 : page_ - 1); }
    // The cell of an item on the current page; null otherwise.
    Object* cell(size_t index) const;

private:
    ObjectRef area_;
    size_t columns_;
    size_t rows_;
    size_t count_ = 0;
    size_t page_ = 0;
    Factory factory_;
};

}
