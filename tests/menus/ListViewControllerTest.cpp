/*
 * Drives a list controller in a headless harness and checks its effect on the object tree, the
 * scroll view and the error log. The fixture parses a list and an item from inline JSON, hands the
 * item over as the template and runs one frame. The tests then create, add, clear, select and
 * press items and read the outcome back through the content object. Where an expectation depends
 * on layout or pointer handling, the harness is stepped first, since sizes and positions settle in
 * a frame.
 */
#include "core/ListViewController.h"

#include "core/TopMenu.h"
#include "platform/base/Log.h"
#include "platform/engine/Button.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/VerticalLayout.h"
#include "platform/headless/Harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace qm {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A vertical list 400 high: scroll view, viewport, content with a vertical layout, and an item
// template 100 high with a toggle.
class ListViewControllerTest : public ::testing::Test {
protected:
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
    ListViewController* list = nullptr;
    // Receives Error lines only, so a test can compare it with the exact list of errors it
    // expects.
    std::vector<std::string> errors;

    // Behaviours are registered before the parse because the layout names one by type, and the
    // list is looked up once the tree hangs under the engine root, where require searches.
    void SetUp() override
    {
        log::setStderrEnabled(false);
        sink_ = log::addSink([this](log::Level level, std::string_view line) {
            if (level == log::Level::Error)
                errors.emplace_back(line);
        });
        registerMenuBehaviours(harness.behaviours());
        LayoutResult built = harness.layouts().parse(R"({
            "name": "List", "rect": {"size": [600, 400]},
            "components": {"ScrollView": {}},
            "behaviour": {"type": "ListViewController", "scrollType": 1},
            "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                    "size": [0, 0]}, "components": {"VerticalLayout": {}}}]}]
        })", "List");
        ASSERT_TRUE(built.ok()) << built.report();
        harness.engine().root().addChild(built.root);
        // The template is scaled by 2 while a test expects created items at scale 1, so the
        // controller has to reset the scale rather than pass it on.
        LayoutResult item = harness.layouts().parse(R"({
            "name": "Item", "rect": {"size": [600, 100], "scale": [2, 2]}, "components": {"Toggle": {}}
        })", "Item");
        ASSERT_TRUE(item.ok()) << item.report();
        list = &harness.require("List").need<ListViewController>();
        list->setItemTemplate(item.root);
        harness.step();
    }
    void TearDown() override
    {
        // The sink's lambda captures this fixture, so it has to go before the fixture is
        // destroyed.
        log::removeSink(sink_);
        log::setStderrEnabled(true);
    }

    Object& content() { return harness.require("List/Viewport/Content"); }

private:
    int sink_ = 0;
};

TEST_F(ListViewControllerTest, CreateItemsReplacesTheListAndCallsBackInOrder)
{
    std::vector<int> indexes;
    // A count of zero makes no item and never calls back.
    list->CreateItems(0, [&](Object&, int index) { indexes.push_back(index); });
    EXPECT_TRUE(indexes.empty());
    EXPECT_EQ(content().childCount(), 0u);

    list->CreateItems(3, [&](Object& item, int index) {
        indexes.push_back(index);
        item.setName("First" + std::to_string(index));
    });
    // Copied before the second call replaces the items: these handles outlive their objects, and
    // alive() tells that the objects are gone.
    std::vector<ObjectRef> first = list->Items();
    list->CreateItems(3, [&](Object& item, int index) {
        // The old items are gone from the content before the first new one is made.
        if (index == 0) {
            // The new item is already in the content when its callback runs. Were the three old
            // ones removed only at the end of the frame, the count here would be 4.
            EXPECT_EQ(content().childCount(), 1u);
        }
        indexes.push_back(index);
        item.setName("Second" + std::to_string(index));
    });
    EXPECT_THAT(indexes, ElementsAre(0, 1, 2, 0, 1, 2));
    ASSERT_EQ(content().childCount(), 3u);
    ASSERT_EQ(list->Items().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(content().child(i)->name(), "Second" + std::to_string(i));
        EXPECT_EQ(list->Items()[i].get(), content().child(i));
        EXPECT_FALSE(first[i].alive());
        EXPECT_EQ(content().child(i)->rect().scale, (Vec2{1, 1}));
    }
    // The callback is optional; the three items still give way to two.
    list->CreateItems(2, nullptr);
    EXPECT_EQ(content().childCount(), 2u);
}

TEST_F(ListViewControllerTest, AddItemAppendsAndHandsOnTheCallersObject)
{
    list->CreateItems(1, nullptr);
    Object* handed = nullptr;
    Object& marker = harness.require("List");
    // The caller's object is only passed through to the callback, so an existing object with a
    // known address is enough to compare.
    list->AddItem(&marker, [&](Object& item, Object* itemObj) {
        handed = itemObj;
        item.setName("Added");
    });
    // Neither an object nor a callback is needed to append: one created item plus two added ones
    // make the 3 expected below.
    list->AddItem(nullptr, nullptr);
    EXPECT_EQ(handed, &marker);
    ASSERT_EQ(list->Items().size(), 3u);
    EXPECT_EQ(content().child(1)->name(), "Added");
}

TEST_F(ListViewControllerTest, ClearItemsEmptiesTheContentAndStopsTheScroll)
{
    // Eight items of 100 make 800 of content in a view 400 high, so it cannot fit once the layout
    // has run in the next step.
    list->CreateItems(8, nullptr);
    harness.step();
    EXPECT_FALSE(list->ContentFits());
    // A speed other than zero, so that the zero read after ClearItems shows that clearing stopped
    // the scroll.
    list->GetScrollView()->setVelocity({0, 900});
    std::vector<ObjectRef> old = list->Items();
    list->ClearItems();
    EXPECT_TRUE(list->Items().empty());
    EXPECT_EQ(content().childCount(), 0u);
    EXPECT_EQ(list->GetScrollView()->velocity(), (Vec2{0, 0}));
    for (auto const& item : old)
        EXPECT_FALSE(item.alive());
    // The content gets its new height in a frame, so the fit is asked only after a step.
    harness.step();
    EXPECT_TRUE(list->ContentFits());
}

TEST_F(ListViewControllerTest, SelectItemSwitchesOnThatItemsToggle)
{
    list->CreateItems(3, nullptr);
    list->SelectItem(1);
    // child also takes a name, and a bare 0 is a null pointer constant too; the explicit type
    // makes it an index.
    EXPECT_FALSE(content().child(size_t{0})->need<Toggle>().isOn());
    EXPECT_TRUE(content().child(1)->need<Toggle>().isOn());
    // Three items have indexes 0 to 2, so 3 is the first one out of range; it is logged as an
    // error.
    list->SelectItem(3);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("no item 3")));
}

TEST_F(ListViewControllerTest, AnItemScrolledOutOfViewTakesNoPress)
{
    // 600 of items in a view 400 high: the last two lie below it.
    list->CreateItems(6, [](Object& item, int index) { item.setName("Item" + std::to_string(index)); });
    harness.step();
    Object& last = *content().child(5);
    // The last item spans 500 to 600 from the top of the content, so its centre lies 150 below the
    // lower edge of the view.
    Rect const where = last.worldRect();
    Vec2 const centre{where.x + where.w / 2, where.y + where.h / 2};
    // Guards the premise: a point off the canvas would hit nothing anyway and prove nothing about
    // the viewport.
    ASSERT_TRUE((Rect{0, 0, 750, 1334}.contains(centre))) << "the item lies over the canvas, below the list";
    EXPECT_THAT(harness.whyNotTappable(last.path()), HasSubstr("outside its viewport"));

    harness.pointer(PointerEvent::Kind::Down, centre);
    harness.pointer(PointerEvent::Kind::Up, centre);
    harness.step();
    EXPECT_FALSE(last.need<Toggle>().isOn()) << "a press where the item is drawn nowhere";

    // Position 0 is the lower end of the scroll range, where the last item is in view.
    list->GetScrollView()->setVerticalNormalizedPosition(0);
    harness.step();
    harness.tap(last.path());
    EXPECT_TRUE(last.need<Toggle>().isOn()) << "scrolled into view, the item takes the tap";
}

TEST_F(ListViewControllerTest, PropertiesComeFromTheScrollViewOnFirstUse)
{
    EXPECT_EQ(list->ScrollType(), ListViewController::Type::Vertical);
    EXPECT_TRUE(list->IsStopScroolWithAllInnner());
    EXPECT_EQ(list->Content(), &content());
    EXPECT_EQ(list->ScrollViewRect(), &harness.require("List"));
    EXPECT_EQ(list->PositionGroup(), content().get<VerticalLayout>());
    EXPECT_TRUE(errors.empty());

    Object& bare = harness.engine().root().addChild(harness.require("List").clone());
    bare.setName("Bare");
    // Taking the old content out lets the path lookup find the plain object added next under the
    // same name, which has no layout component.
    ObjectPtr laid_out = bare.require("Viewport/Content").detach();
    bare.require("Viewport").addChild(Object::create("Content"));
    // The clone's controller looks up its own content here, finds no layout and returns null with
    // a single error.
    EXPECT_EQ(bare.need<ListViewController>().PositionGroup(), nullptr);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("has no vertical layout")));
}

}
}
