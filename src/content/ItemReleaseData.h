#pragma once

#include "content/StrItem.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

// One newly released item or side story.
struct ItemReleaseData {
    int32_t type = 0;  // item kind; -1 for a story
    std::chrono::local_seconds date{};  // release day at local midnight
    int32_t owner_id = 0;  // character 1..8, pair 1..4 for stories, -1 for no character
    std::string id;
    std::optional<StrItem> item;  // the item's row; none for stories and unknown ids
};

}
