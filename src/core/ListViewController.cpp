/*
 * Keeps a scroll view's content filled with copies of one template. CreateItems and AddItem both
 * go through createOne, which puts a copy under the content and records it in `items`, the list
 * SelectItem indexes. The scroll view, content and layout are looked up on first use and then
 * kept, so the methods can be called in any order once the template is set. ClearItems empties the
 * content and the list together.
 */
#include "core/ListViewController.h"

#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/VerticalLayout.h"

namespace qm {

// The looked-up scroll view, content and layout and the item list are left out: they refer to the
// source's own objects, so the copy finds its own.
ListViewController::ListViewController(ListViewController const& other)
    : BehaviourOf<ListViewController>(other)
    , scrollType(other.scrollType)
    , itemTemplate(other.itemTemplate)
    , isStopScroolWithAllInnner(other.isStopScroolWithAllInnner)
{
}

void ListViewController::declare()
{
    field("scrollType", scrollType);
    field("itemTemplate", itemTemplate);
}

ScrollView* ListViewController::GetScrollView()
{
    if (!scrollView)
        scrollView = &object().need<ScrollView>();
    return scrollView;
}

Object* ListViewController::ScrollViewRect() { return &object(); }

Object* ListViewController::Content()
{
    if (!content) {
        Object* found = GetScrollView()->content();
        if (!found)
            throw LookupError("the list view \"" + object().path() + "\" has no content");
        content = *found;
    }
    return content.get();
}

VerticalLayout* ListViewController::PositionGroup()
{
    // A missing layout is not remembered, so the search and its error line come again on the next
    // call.
    if (!positionGroup) {
        positionGroup = Content()->get<VerticalLayout>();
        if (!positionGroup)
            log::error("The content of the list view \"" + object().path() + "\" has no vertical layout");
    }
    return positionGroup;
}

Object& ListViewController::createOne()
{
    if (!itemTemplate)
        throw LookupError("the list view \"" + object().path() + "\" has no item template");
    Object& copy = instantiate(*itemTemplate, *Content());
    copy.setLocalPosition({0, 0});
    copy.rect().scale = {1, 1};
    items.emplace_back(copy);
    return copy;
}

void ListViewController::CreateItems(int itemCount, CreateCallback const& callbackCreateItem)
{
    // Clearing first makes index 0 of the callback also index 0 of `items`. A count of zero or
    // less just leaves the list empty.
    ClearItems();
    for (int index = 0; index < itemCount; ++index) {
        Object& copy = createOne();
        if (callbackCreateItem)
            callbackCreateItem(copy, index);
    }
}

void ListViewController::AddItem(Object* itemObj, AddCallback const& callbackAddItem)
{
    Object& copy = createOne();
    if (callbackAddItem)
        callbackAddItem(copy, itemObj);
}

void ListViewController::SelectItem(int index)
{
    // The last test catches an item whose object has been destroyed while its reference stayed in
    // the list.
    if (index < 0 || static_cast<size_t>(index) >= items.size() || !items[static_cast<size_t>(index)]) {
        log::error("The list view \"" + object().path() + "\" has no item " + std::to_string(index));
        return;
    }
    Object& item = *items[static_cast<size_t>(index)];
    if (auto* toggle = item.getInChildren<Toggle>())
        toggle->setIsOn(true);
    else
        log::error("Item " + std::to_string(index) + " of the list view \"" + object().path() + "\" has no toggle");
}

void ListViewController::ClearItems()
{
    items.clear();
    Object& parent = *Content();
    // A snapshot is needed because detaching changes the parent's own child list. It takes in each
    // child of the content, also those createOne did not make, so nothing lasting can be kept
    // there.
    std::vector<ObjectPtr> children(parent.children().begin(), parent.children().end());
    for (ObjectPtr const& child : children)
        child->setActive(false);
    // Once detached, the old items no longer count as children of the content when new copies are
    // added.
    for (ObjectPtr const& child : children)
        child->detach();
    for (ObjectPtr const& child : children)
        destroy(*child);
    GetScrollView()->stopMovement();
}

bool ListViewController::ContentFits()
{
    // Only the scroll axis counts, and equality fits: vertical content 400 high fits a view 400
    // high, while 401 does not.
    Vec2 const content_size = Content()->size();
    Vec2 const view_size = object().size();
    if (ScrollType() == Type::Vertical)
        return content_size.y <= view_size.y;
    return content_size.x <= view_size.x;
}

}
