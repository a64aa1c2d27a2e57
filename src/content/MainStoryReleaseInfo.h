#pragma once

#include "content/Const.h"

#include <cstdint>
#include <string>

namespace qm {

// A coming main-story volume, from the scene settings.
struct MainStoryReleaseInfo {
    Pair pair = Pair::Kashi;
    int32_t number = 0;  // volume
    std::string date;  // "yyyy/MM" or "yyyy/M"
};

}
