/*
 * Resolves a two-language text, fills in its values and writes it to the label. Layout fields wait
 * in two strings until localString first needs them, then move into local_string_, which is used
 * from then on.
 */
#include "content/LocalizedLabel.h"

#include "content/StrManager.h"
#include "platform/engine/Label.h"

namespace qm {

void LocalizedLabelBase::declare()
{
    field("ja", layout_ja_);
    field("en", layout_en_);
}

// The layout's fields are written after the component exists, so they become the text the
// first time it is asked for.
void LocalizedLabelBase::adoptLayoutText() const
{
    if (layout_ja_.empty() && layout_en_.empty())
        return;
    // The layout's text replaces the old one whole, so a language it omits doesn't keep an earlier
    // entry.
    local_string_.localStrings.clear();
    if (!layout_ja_.empty())
        local_string_.localStrings.push_back({LanguageType::Japanese, std::move(layout_ja_)});
    if (!layout_en_.empty())
        local_string_.localStrings.push_back({LanguageType::English, std::move(layout_en_)});
    // Moved-from strings have no guaranteed content; clearing them stops a second adoption.
    layout_ja_.clear();
    layout_en_.clear();
}

LocalizeString const& LocalizedLabelBase::localString() const
{
    adoptLayoutText();
    return local_string_;
}

void LocalizedLabelBase::setLocalString(LocalizeString text)
{
    // Otherwise pending layout text would overwrite this one at the next read.
    layout_ja_.clear();
    layout_en_.clear();
    local_string_ = std::move(text);
    if (attached() && object().live())
        UpdateText();
}

void LocalizedLabelBase::setFormatArgs(std::vector<std::string> args)
{
    format_args_ = std::move(args);
    if (attached() && object().live())
        UpdateText();
}

void LocalizedLabelBase::UpdateText()
{
    auto text = localString().GetString();
    if (!format_args_.empty())
        text = StrManager::format(text, format_args_);
    object().need<Label>().setText(std::move(text));
}

}
