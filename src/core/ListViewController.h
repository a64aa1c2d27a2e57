#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <functional>
#include <string_view>
#include <vector>

namespace qm {

class ScrollView;
class VerticalLayout;

// Fills the scroll view on its object with copies of one item template and hands each copy to
// the caller to fill in.
class ListViewController : public BehaviourOf<ListViewController> {
public:
    static constexpr std::string_view kTypeName = "ListViewController";

    enum class Type { Horizontal = 0, Vertical = 1 };

    ListViewController() = default;
    ListViewController(ListViewController const& other);

    void declare() override;

    using CreateCallback = std::function<void(Object& item, int index)>;
    using AddCallback = std::function<void(Object& item, Object* itemObj)>;

    // Removes every item, then makes itemCount copies in order, calling back after each one.
    void CreateItems(int itemCount, CreateCallback const& callbackCreateItem);
    void AddItem(Object* itemObj, AddCallback const& callbackAddItem);
    void SelectItem(int index);
    void ClearItems();

    Type ScrollType() const { return scrollType == 0 ? Type::Horizontal : Type::Vertical; }
    Object* Content();
    ScrollView* GetScrollView();
    Object* ScrollViewRect();
    // The content's vertical layout; an error line and null when the content has none.
    VerticalLayout* PositionGroup();
    std::vector<ObjectRef> const& Items() const { return items; }
    bool IsStopScroolWithAllInnner() const { return isStopScroolWithAllInnner; }
    ObjectPtr const& ItemTemplate() const { return itemTemplate; }
    void setItemTemplate(ObjectPtr value) { itemTemplate = std::move(value); }

    // The content is no larger than the view along the scroll axis.
    bool ContentFits();

private:
    Object& createOne();

    int scrollType = 1;  // as the layout gives it: 0 horizontal, 1 vertical
    ObjectPtr itemTemplate;
    ObjectRef content;
    VerticalLayout* positionGroup = nullptr;
    ScrollView* scrollView = nullptr;
    bool isStopScroolWithAllInnner = true;
    std::vector<ObjectRef> items;
};

}
