#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace qm {

// Markup that shows `text` exactly as it stands: every "<" is followed by a closing tag with
// nothing open, which the text engine drops, so no tag can form.
std::string literalMarkup(std::string_view text);

// A one-line text field. A tap focuses it; the engine then hands it the backend's TextEvents
// and editing keys. It shows its text in the Label at `text_path` (relative to its object) and
// `placeholder` text in the Label at `placeholder_path` while empty.
class InputField : public ComponentOf<InputField> {
public:
    static constexpr std::string_view kTypeName = "InputField";
    static constexpr uint32_t kKindBit = ComponentKinds::InputField;

    enum class ContentType { Standard, Password };

    bool interactable = true;
    int character_limit = 0;  // code points; 0 means none
    ContentType content_type = ContentType::Standard;
    std::string text_path = "Text";
    std::string placeholder_path = "Placeholder";
    HandlerBinding on_change;  // after every edit
    HandlerBinding on_submit;  // Enter or the IME's submit; focus is lost
    HandlerBinding on_end_edit;

    std::string const& text() const { return text_; }
    // Replaces the text (cut to the limit); the caret goes to the end. No change handler fires.
    void setText(std::string text);
    size_t caret() const { return caret_; }  // code points from the start
    void setCaret(size_t caret);
    std::string const& composition() const { return composition_; }

    bool focused() const;
    void focus();
    void blur();

    // Applies one event as if typed while focused.
    void handleText(TextEvent const& event);
    void handleKey(KeyEvent const& event);

    // The text as displayed: masked for passwords, with the composition at the caret.
    std::string displayText() const;
    // displayText() as markup for the label: what the player typed is shown as typed, never
    // read as tags.
    std::string displayMarkup() const { return literalMarkup(displayText()); }

    bool isInteractable() const override;
    bool handlesPress() const override { return true; }
    bool raycastTarget() const override { return true; }
    void onTap(PointerInfo const&) override;
    void onEnable() override;
    void onDisable() override;

    void refreshLabels();

private:
    void edited();

    std::string text_;
    std::string composition_;
    size_t caret_ = 0;
};

}
