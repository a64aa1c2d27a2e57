/*
 * Switches between full-screen views and fills pages of grid cells. Opening a view closes the one
 * it came from and remembers it for back; the link is a plain pointer, so the earlier view must
 * outlive its use. The grid's setup empties the area and stores the count and factory; new cells
 * appear only once showPage runs.
 */
#include "platform/novel/NovelViews.h"

#include <algorithm>

namespace qm {

void NovelViewBase::open(NovelViewBase* previous)
{
    Object* object = panel_.get();
    if (!object)
        return;
    if (previous && previous != this) {
        previous_ = previous;
        if (previous->isOpen())
            previous->close();
    }
    object->setActive(true);
    object->setAsLastSibling();
    open_ = true;
    onOpen();
}

void NovelViewBase::close()
{
    if (!open_)
        return;
    // Cleared before onClose, so a nested close() returns at once instead of running onClose
    // again.
    open_ = false;
    onClose();
    if (Object* object = panel_.get())
        object->setActive(false);
}

void NovelViewBase::back()
{
    close();
    NovelViewBase* previous = previous_;
    previous_ = nullptr;
    // Called without an argument, open() leaves the earlier view's own previous_ alone, so a
    // further back still finds its way.
    if (previous)
        previous->open();
}

NovelGrid::NovelGrid(Object& area, size_t columns, size_t rows)
    : area_(area), columns_(std::max<size_t>(columns, 1)), rows_(std::max<size_t>(rows, 1))
{
}

void NovelGrid::setup(size_t count, Factory factory)
{
    clear();
    count_ = count;
    factory_ = std::move(factory);
}

void NovelGrid::clear()
{
    if (Object* area = area_.get()) {
        auto const children = area->children();
        for (auto const& child : children) {
            child->setName("~gone");
            destroy(*child);
        }
    }
    page_ = 0;
}

void NovelGrid::showPage(size_t page)
{
    Object* area = area_.get();
    if (!area)
        return;
    auto const children = area->children();
    for (auto const& child : children) {
        // The new name keeps cell() from finding an old cell, should it still hang under the area.
        child->setName("~gone");
        destroy(*child);
    }
    // pageCount() is at least 1, so the subtraction can't wrap. With 25 items at 12 a page, page 9
    // becomes 2 and shows item 24 alone.
    page_ = std::min(page, pageCount() - 1);
    Vec2 const size = area->size();
    Vec2 const cell_size{size.x / static_cast<float>(columns_), size.y / static_cast<float>(rows_)};
    size_t const first = page_ * perPage();
    for (size_t index = first; index < std::min(count_, first + perPage()); ++index) {
        size_t const at = index - first;
        auto cell = Object::create("Cell" + std::to_string(index));
        cell->rect().anchor_min = cell->rect().anchor_max = {0, 1};
        cell->rect().pivot = {0, 1};
        cell->rect().size = cell_size;
        cell->rect().position = {cell_size.x * static_cast<float>(at % columns_),
            -cell_size.y * static_cast<float>(at / columns_)};
        Object& added = area->addChild(std::move(cell));
        if (factory_)
            factory_(index, added);
    }
}

Object* NovelGrid::cell(size_t index) const
{
    Object* area = area_.get();
    return area ? area->child("Cell" + std::to_string(index)) : nullptr;
}

}
