/*
 * Drives one input field through a harness and checks its text, caret, visible label, focus and
 * events. Form builds a field with a text label and a placeholder, and puts a Recorder on the
 * root, which logs the field's change and submit handlers. Text events are sent to the harness and
 * take effect on the following step(); they reach the field only while it has the focus, which
 * tapping it or typing into it gives.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "TestBehaviours.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;

struct Form {
    std::unique_ptr<Harness> harness = makeHarness();
    InputField* field = nullptr;

    Form()
    {
        Object& root = harness->engine().root();
        root.add<Recorder>();
        Object& mail = addBox(root, "Mail", {0, 0, 400, 60});
        mail.add<Image>();
        field = &mail.add<InputField>();
        field->on_change = {"hit", "changed"};
        field->on_submit = {"hit", "submitted"};
        addBox(mail, "Text", {0, 0, 400, 60}).add<Label>();
        addBox(mail, "Placeholder", {0, 0, 400, 60}).add<Label>().setText("mail address");
        // Cleared last, so that a test's expected log holds nothing from building the form.
        Recorder::log().clear();
    }
};

TEST(InputField, TypingEditsAtTheCaretInCodePoints)
{
    Form f;
    f.harness->type("Mail", "ねこ");
    EXPECT_EQ(f.field->text(), "ねこ");
    // Two characters of three UTF-8 bytes each: the caret counts code points, not bytes, and
    // stands at 2.
    EXPECT_EQ(f.field->caret(), 2u);
    EXPECT_EQ(f.harness->labelText("Mail/Text"), "ねこ");
    EXPECT_FALSE(f.harness->isActive("Mail/Placeholder"));

    f.harness->key(Key::Left);
    f.harness->send(TextEvent{TextEvent::Kind::Commit, "a"});
    f.harness->step();
    EXPECT_EQ(f.field->text(), "ねaこ");
    f.harness->key(Key::Backspace);
    f.harness->key(Key::Backspace);
    EXPECT_EQ(f.field->text(), "こ");
    f.harness->key(Key::Backspace);
    EXPECT_EQ(f.field->text(), "こ") << "nothing before the caret";

    f.harness->submit();
    EXPECT_EQ(f.harness->engine().focusedField(), nullptr);
    // One change for the whole typed word, one for the "a" and one for each Backspace that removed
    // something. The third Backspace found the caret at 0 and reported nothing.
    EXPECT_THAT(Recorder::log(), ElementsAre(".hit:changed", ".hit:changed", ".hit:changed", ".hit:changed", ".hit:submitted"));
}

TEST(InputField, LimitCompositionAndPassword)
{
    Form f;
    f.field->character_limit = 3;
    f.harness->type("Mail", "あいうえお");
    // Text over the limit is cut to what fits rather than refused as a whole.
    EXPECT_EQ(f.field->text(), "あいう");
    f.harness->send(TextEvent{TextEvent::Kind::Commit, "x"});
    f.harness->step();
    EXPECT_EQ(f.field->text(), "あいう") << "full";

    f.field->setText("");
    // Text still being composed is only displayed. It enters text() with the commit, which
    // replaces the composition.
    f.harness->send(TextEvent{TextEvent::Kind::Composition, "か"});
    f.harness->step();
    EXPECT_EQ(f.field->text(), "");
    EXPECT_EQ(f.field->displayText(), "か");
    EXPECT_FALSE(f.harness->isActive("Mail/Placeholder")) << "composition shows instead of the placeholder";
    f.harness->send(TextEvent{TextEvent::Kind::Commit, "蚊"});
    f.harness->step();
    EXPECT_EQ(f.field->displayText(), "蚊");

    f.field->content_type = InputField::ContentType::Password;
    // The limit of 3 also applies to setText(), so "pw12" is stored as "pw1" and masked with three
    // stars.
    f.field->setText("pw12");
    EXPECT_EQ(f.harness->labelText("Mail/Text"), "***");
    EXPECT_EQ(f.field->text(), "pw1");
}

TEST(InputField, TypedTextIsShownAsTypedNeverAsMarkup)
{
    Form f;
    std::string typed = "<b>bold?</b> <size=90>x <color=red>";
    f.harness->type("Mail", typed);
    EXPECT_EQ(f.field->text(), typed);
    EXPECT_EQ(f.harness->labelText("Mail/Text"), typed);
    // The checks above need no font, so they run on any machine; only the layout below is skipped.
    if (!f.harness->engine().text().hasFont())
        GTEST_SKIP() << "no font on this machine";
    auto const& label = f.harness->require("Mail/Text").need<Label>();
    TextLayout layout = f.harness->engine().text().layout(label.text(), label.style(), {2000, 100});
    std::string shown;
    for (auto const& line : layout.lines)
        for (auto const& run : line.runs) {
            shown += run.text;
            EXPECT_FALSE(run.bold);
            EXPECT_FLOAT_EQ(run.font_size, label.style().font_size);
        }
    // Had the tags been parsed, they would be absent from the joined runs, and bold or size 90
    // would show up in the checks above.
    EXPECT_EQ(shown, typed);
}

TEST(InputField, TextGoesOnlyToAFocusedLiveField)
{
    Form f;
    f.harness->send(TextEvent{TextEvent::Kind::Commit, "lost"});
    f.harness->step();
    EXPECT_EQ(f.field->text(), "");
    f.harness->tap("Mail");
    f.harness->require("Mail").setActive(false);
    // Deactivating the object drops the focus at once, without a step in between.
    EXPECT_EQ(f.harness->engine().focusedField(), nullptr);
    f.harness->send(TextEvent{TextEvent::Kind::Commit, "lost"});
    f.harness->step();
    EXPECT_EQ(f.field->text(), "");
}

}
}
