// The back key (Escape, the phone's back, the right mouse button) on the real game scene: the top
// pop-up closes, else the current screen goes back through the header or its own back button.
#include "MenuFixture.h"

#include "core/Kyotu.h"
#include "room/U5_4.h"
#include "room/U5_5.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/ScrollView.h"

#include <gmock/gmock.h>

#include <cctype>
#include <functional>

namespace qm {
namespace {

using ::testing::ElementsAreArray;
using S = SCENE_ID;

// A room screen of its own (its layout binds its handlers) that writes down its header back,
// its own back button and the buttons a test adds.
template <class Screen>
class BackJournalScreen : public Screen {
public:
    explicit BackJournalScreen(std::vector<std::string>* journal) : journal_(journal) {}
    // The copy keeps the journal pointer, so every clone writes into the same list as its
    // original.
    std::unique_ptr<Component> clone() const override { return std::make_unique<BackJournalScreen>(*this); }
    void declare() override
    {
        // The screen's own handlers are bound first, then the two names the tests press are given
        // handlers that only write down.
        Screen::declare();
        this->handle("back", [this] { note(" own back"); });
        this->handle("infoClose", [this] { note(" info closed"); });
    }
    void backButton() override { note(".backButton"); }

private:
    // The caller supplies the separator, which tells the two ways back apart: "U5_5.backButton"
    // came through the virtual method, "U5_5 own back" through a button's handler.
    void note(std::string const& what) { journal_->push_back(std::string(this->typeName()) + what); }
    std::vector<std::string>* journal_;
};

// A pop-up's behaviour answering its buttons.
class JournalDialog : public BehaviourOf<JournalDialog> {
public:
    static constexpr std::string_view kTypeName = "JournalDialog";
    std::vector<std::string>* journal = nullptr;
    void declare() override
    {
        // Capturing the pointer by value is enough, since it points to a string literal that
        // outlives the handler.
        for (char const* answer : {"answerYes", "onCancel"})
            handle(answer, [this, answer] { journal->push_back(std::string("dialog ") + answer); });
    }
};

// Declared ahead because BackCase takes the fixture in its function, while the fixture needs
// BackCase as its parameter type.
class BackKeyTest;

// One situation: arrange sets it up on the running scene, journal lists the exact lines the key
// must cause, and menu_closes tells whether the common menu must have begun to close.
struct BackCase {
    char const* name;
    std::function<void(BackKeyTest&)> arrange;
    std::vector<std::string> journal;
    bool menu_closes = false;
};

// The using lines make the fixture's members public, so that the arrange functions, which are not
// members, can reach them.
class BackKeyTest : public testing::MenuFixture, public ::testing::WithParamInterface<BackCase> {
public:
    using MenuFixture::game;
    using MenuFixture::harness;
    using MenuFixture::header;
    using MenuFixture::seconds;
    using MenuFixture::showOnly;

    std::vector<std::string> journal;

    // The factories keep the address of journal, so the screens they make must not outlive this
    // fixture.
    void registerScreens(BehaviourRegistry& registry) override
    {
        registry.add("U5_4", [this] { return std::make_unique<BackJournalScreen<U5_4>>(&journal); });
        registry.add("U5_5", [this] { return std::make_unique<BackJournalScreen<U5_5>>(&journal); });
    }
    // A pop-up under the pop-up layer with one button bound to `handler`.
    Object& popUp(std::string const& handler)
    {
        auto popup = Object::create("Dialog");
        popup->add<JournalDialog>().journal = &journal;
        auto button = Object::create("Button");
        button->add<Image>();
        button->add<Button>().on_click = {handler, {}};
        popup->addChild(std::move(button));
        return harness.require("PopUpLayer").addChild(std::move(popup));
    }
    // A button under the screen bound to one of its handlers, before the screen's own buttons,
    // the header off.
    void addOwnButton(SCENE_ID id, std::string const& handler)
    {
        // With the header hidden, the key has no header back to press and must look for a button
        // on the screen.
        header().showTopMenu(false, false, false);
        auto button = Object::create(handler);
        button->add<Image>();
        button->add<Button>().on_click = {handler, {}};
        panel(id).addChild(std::move(button), 0);
    }
};

TEST_P(BackKeyTest, GoesToTheTopPopUpOrElseTheCurrentScreen)
{
    GetParam().arrange(*this);
    harness.key(Key::Escape);
    harness.step();
    EXPECT_THAT(journal, ElementsAreArray(GetParam().journal));
    // Looked up one frame after the key, while a closing menu is still fading out and so still in
    // the layer. With no menu there the expression is false, as most cases expect.
    Object* menu = harness.require("PopUpLayer").child("Kyotu");
    EXPECT_EQ(menu && !menu->need<Kyotu>().flg, GetParam().menu_closes);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The cases go from the plain screen to what can lie over it. A toast lets the key through to the
// screen, an open menu or a cancel button takes it, and a dialog that offers only "answerYes"
// swallows it: neither the dialog nor the screen behind may react. An active no_tap blocks it as
// well.
INSTANTIATE_TEST_SUITE_P(Where, BackKeyTest, ::testing::Values(
    BackCase{"the home screen, whose header has no back", [](BackKeyTest&) {}, {}},
    BackCase{"a screen with the header's back",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.header().showTopMenu(true, true, true);
            },
            {"U5_5.backButton"}},
    BackCase{"a screen without the header, with its own back button",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.addOwnButton(S::U5_5, "back");
            },
            {"U5_5 own back"}},
    BackCase{"a screen without the header, with a panel open over it",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.addOwnButton(S::U5_5, "infoClose");
            },
            {"U5_5 info closed"}},
    BackCase{"a screen without the header, with its own answer to the back key",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_4);
                test.header().showTopMenu(false, false, false);
            },
            {"U5_4.backButton"}},
    BackCase{"the common menu over a screen",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.header().showTopMenu(true, true, true);
                test.header().showKyotu();
                test.seconds(0.25);
            },
            {}, true},
    BackCase{"a toast over a screen",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.header().showTopMenu(true, true, true);
                instantiate(*test.game->commonToast, test.harness.require("PopUpLayer"));
            },
            {"U5_5.backButton"}},
    BackCase{"a dialog waiting for its answer",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.header().showTopMenu(true, true, true);
                test.popUp("answerYes");
            },
            {}},
    BackCase{"a dialog with a cancel button",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.header().showTopMenu(true, true, true);
                test.popUp("onCancel");
            },
            {"dialog onCancel"}},
    BackCase{"a transition under way",
            [](BackKeyTest& test) {
                test.showOnly(S::U5_5);
                test.header().showTopMenu(true, true, true);
                test.game->no_tap->setActive(true);
            },
            {}}),
    [](auto const& param_info) {
        // Test names may hold only letters, digits and underscores, so the description is
        // stripped: "a transition under way" becomes "atransitionunderway". Two descriptions must
        // therefore differ in more than spaces and punctuation. The cast is needed because isalnum
        // is undefined for negative values.
        std::string name;
        for (char const* c = param_info.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

}
}
