#pragma once

#include "content/LocalizedLabel.h"

namespace qm {

// Switches a rich-text label by language; its texts may carry the label's markup
// ("<size=24>…</size>").
class LocalizationTextPro : public LocalizedLabel<LocalizationTextPro> {
public:
    static constexpr std::string_view kTypeName = "LocalizationTextPro";
};

}
