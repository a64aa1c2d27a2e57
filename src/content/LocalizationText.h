#pragma once

#include "content/LocalizedLabel.h"

namespace qm {

// Switches the text of a label by language: the component for plain texts. The label reads
// markup all the same, so the two text components differ only in name.
class LocalizationText : public LocalizedLabel<LocalizationText> {
public:
    static constexpr std::string_view kTypeName = "LocalizationText";
};

}
