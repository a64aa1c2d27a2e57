/*
 * Turns a screen id into its enumerator's name, as text.
 */
#include "core/SceneId.h"

namespace qm {

std::string sceneIdName(SCENE_ID id)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new id missing here.
    switch (id) {
    case SCENE_ID::None: return "None";
    case SCENE_ID::U1: return "U1";
    case SCENE_ID::U20: return "U20";
    case SCENE_ID::U2_1: return "U2_1";
    case SCENE_ID::U2_2: return "U2_2";
    case SCENE_ID::U2_3: return "U2_3";
    case SCENE_ID::U3_1: return "U3_1";
    case SCENE_ID::U3_2: return "U3_2";
    case SCENE_ID::U4_1: return "U4_1";
    case SCENE_ID::U4_2: return "U4_2";
    case SCENE_ID::U4_3: return "U4_3";
    case SCENE_ID::U5_1: return "U5_1";
    case SCENE_ID::U5_2: return "U5_2";
    case SCENE_ID::U5_3: return "U5_3";
    case SCENE_ID::U5_4: return "U5_4";
    case SCENE_ID::U5_5: return "U5_5";
    case SCENE_ID::U6: return "U6";
    case SCENE_ID::U7: return "U7";
    case SCENE_ID::U9: return "U9";
    }
    // Reached by a value without a case, which is given as its number: 12345 would become "12345",
    // so the result is never empty.
    return std::to_string(static_cast<int32_t>(id));
}

}
