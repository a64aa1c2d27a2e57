#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qm {

// The screens. `None` as the `now` of a transition keeps the screen being left as it was.
enum class SCENE_ID : int32_t {
    None = 0,
    U1 = 1,
    U20 = 2,
    U2_1 = 3,
    U2_2 = 4,
    U2_3 = 5,
    U3_1 = 6,
    U3_2 = 7,
    U4_1 = 8,
    U4_2 = 9,
    U4_3 = 10,
    U5_1 = 11,
    U5_2 = 12,
    U5_3 = 13,
    U5_4 = 14,
    U5_5 = 15,
    U6 = 16,
    U7 = 17,
    U9 = 18,
};

// The registered screens, in the order the registry is filled (every id but None and U20).
inline constexpr std::array<SCENE_ID, 17> kRegisteredScenes{SCENE_ID::U1, SCENE_ID::U2_1, SCENE_ID::U2_2,
    SCENE_ID::U2_3, SCENE_ID::U3_1, SCENE_ID::U3_2, SCENE_ID::U4_1, SCENE_ID::U4_2, SCENE_ID::U4_3, SCENE_ID::U5_1,
    SCENE_ID::U5_2, SCENE_ID::U5_3, SCENE_ID::U5_4, SCENE_ID::U5_5, SCENE_ID::U6, SCENE_ID::U7, SCENE_ID::U9};

// "U2_1" for SCENE_ID::U2_1; a value outside the enumeration is written as its number. The
// panel object and its behaviour type carry the same name.
std::string sceneIdName(SCENE_ID id);

}
