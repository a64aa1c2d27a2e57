#pragma once

#include "content/LocalizeString.h"
#include "content/UpdateText.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <vector>

namespace qm {

// What the two text-switching components share: a two-language text shown in the label of
// their object, fetched again whenever the object is shown (which includes its creation) and
// on the refresh request.
//
// A layout gives the text with the fields "ja" and "en":
//     "behaviour": {"type": "LocalizationText", "ja": "お知らせ", "en": "News"}
// A language left out or empty has no entry, so the other one is shown in both languages.
class LocalizedLabelBase : public Behaviour, public UpdateTextTarget {
public:
    LocalizeString const& localString() const;
    // Replaces the text (and whatever the layout gave) and shows it at once when live.
    void setLocalString(LocalizeString text);
    // Values for the text's "{0}", "{1}" … (a balance, a date), kept for every later refresh,
    // so a layout can hold the two-language pattern and code only the values. Shown at once
    // when live.
    void setFormatArgs(std::vector<std::string> args);

    void declare() override;
    void onEnable() override { UpdateText(); }
    // Sets the label on this object; a missing label throws LookupError naming the object.
    void UpdateText() override;

protected:
    LocalizedLabelBase() = default;
    LocalizedLabelBase(LocalizedLabelBase const&) = default;

private:
    void adoptLayoutText() const;

    mutable LocalizeString local_string_;
    mutable std::string layout_ja_;
    mutable std::string layout_en_;
    std::vector<std::string> format_args_;
};

template <class Derived>
class LocalizedLabel : public LocalizedLabelBase {
public:
    std::string_view typeName() const override { return Derived::kTypeName; }
    std::unique_ptr<Component> clone() const override
    {
        return std::make_unique<Derived>(static_cast<Derived const&>(*this));
    }
};

}
