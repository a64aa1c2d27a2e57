/*
 * Edits one line of UTF-8 text with a caret counted in code points, which is turned into a byte
 * offset only where the string is cut or joined. Typing and deleting end in edited(), which
 * refreshes the labels before the change handler runs. Composition text is held apart from the
 * committed text and joined to it only for display. The engine holds the focus as one field
 * pointer, so the field asks it whether it is focused.
 */
#include "platform/engine/InputField.h"

#include "platform/base/Utf8.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Label.h"
#include "platform/engine/Object.h"
#include "platform/engine/OpacityGroup.h"

namespace qm {

namespace {

// Keeps text as typed, cut after `limit` code points.
std::string cutToCodePoints(std::string const& s, size_t limit)
{
    return s.substr(0, utf8::byteOffset(s, limit));
}

}

std::string literalMarkup(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        // "a<b" becomes "a<</b>b".
        if (c == '<')
            out += "</b>";
    }
    return out;
}

void InputField::setText(std::string text)
{
    if (character_limit > 0)
        text = cutToCodePoints(text, static_cast<size_t>(character_limit));
    text_ = std::move(text);
    caret_ = utf8::codePointCount(text_);
    composition_.clear();
    refreshLabels();
}

void InputField::setCaret(size_t caret)
{
    // Clamping here lets the Right key pass caret_ + 1 without checking for the end of the text.
    caret_ = std::min(caret, utf8::codePointCount(text_));
}

bool InputField::focused() const
{
    Engine* e = engine();
    return e && e->focusedField() == this;
}

void InputField::focus()
{
    if (Engine* e = engine())
        e->setFocusedField(this);
}

void InputField::blur()
{
    if (!focused())
        return;
    // Unfinished composition is dropped, not committed, before the labels are refreshed and
    // on_end_edit runs.
    composition_.clear();
    engine()->setFocusedField(nullptr);
    refreshLabels();
    fireBinding(on_end_edit, object());
}

void InputField::handleText(TextEvent const& event)
{
    switch (event.kind) {
    case TextEvent::Kind::Commit: {
        composition_.clear();
        std::string insert = event.text;
        if (character_limit > 0) {
            // The min keeps the unsigned subtraction from wrapping when the text is already over
            // the limit. With a limit of 10 and 8 code points present, room is 2.
            size_t room = static_cast<size_t>(character_limit) - std::min(utf8::codePointCount(text_), static_cast<size_t>(character_limit));
            insert = cutToCodePoints(insert, room);
        }
        if (insert.empty()) {
            refreshLabels();
            return;
        }
        text_.insert(utf8::byteOffset(text_, caret_), insert);
        caret_ += utf8::codePointCount(insert);
        edited();
        return;
    }
    case TextEvent::Kind::Composition:
        composition_ = event.text;
        refreshLabels();
        return;
    case TextEvent::Kind::Backspace:
        handleKey(KeyEvent{Key::Backspace});
        return;
    case TextEvent::Kind::Submit: {
        // The submit handler may drop the last other owner of this object; holding it here keeps
        // it alive for blur().
        auto keep = object().shared_from_this();
        fireBinding(on_submit, object());
        blur();
        return;
    }
    }
}

void InputField::handleKey(KeyEvent const& event)
{
    switch (event.key) {
    case Key::Backspace:
        // During composition Backspace leaves the committed text alone.
        if (!composition_.empty() || caret_ == 0)
            return;
        {
            // Both ends are byte offsets, so a two-byte character such as "é" goes as a whole.
            size_t from = utf8::byteOffset(text_, caret_ - 1);
            size_t to = utf8::byteOffset(text_, caret_);
            text_.erase(from, to - from);
            --caret_;
        }
        edited();
        return;
    case Key::Left:
        if (caret_ > 0)
            --caret_;
        refreshLabels();
        return;
    case Key::Right:
        setCaret(caret_ + 1);
        refreshLabels();
        return;
    case Key::Enter:
        handleText(TextEvent{TextEvent::Kind::Submit, {}});
        return;
    case Key::Escape:
        blur();
        return;
    default:
        return;
    }
}

std::string InputField::displayText() const
{
    std::string shown;
    if (content_type == ContentType::Password)
        shown.assign(utf8::codePointCount(text_), '*');
    else
        shown = text_;
    // The mask has one byte per code point, so there the caret is already the byte offset.
    if (!composition_.empty())
        shown.insert(content_type == ContentType::Password ? caret_ : utf8::byteOffset(text_, caret_), composition_);
    return shown;
}

bool InputField::isInteractable() const
{
    return interactable && groupsAllowInteraction(object());
}

void InputField::onTap(PointerInfo const&)
{
    if (isInteractable())
        focus();
}

void InputField::onEnable()
{
    refreshLabels();
}

void InputField::onDisable()
{
    // Focus is cleared directly and not through blur(), so disabling a field does not fire
    // on_end_edit.
    if (Engine* e = engine(); e && e->focusedField() == this)
        e->setFocusedField(nullptr);
    composition_.clear();
}

void InputField::refreshLabels()
{
    if (!attached())
        return;
    bool empty = text_.empty() && composition_.empty();
    if (auto* text = object().find(text_path)) {
        if (auto* label = text->get<Label>())
            label->setText(displayMarkup());
    }
    if (auto* placeholder = object().find(placeholder_path); placeholder && !placeholder_path.empty())
        placeholder->setActive(empty);
}

void InputField::edited()
{
    refreshLabels();
    fireBinding(on_change, object());
}

}
