/*
 * Holds the panel switches as a table keyed by fade mode, and looks one up for the code that
 * carries it out.
 */
#include "core/FadeModes.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {

using S = SCENE_ID;
using H = FadeSwitch::Header;
using E = FadeSwitch::Entry;

// The size must equal the number of rows: missing rows would be zero-filled and answer to mode 0.
// Mode 4142, for example, hides U4_1, shows U4_2 with the header on and calls startScene.
constexpr std::array<FadeSwitch, 20> kSwitches{{
    {1, S::U5_1, S::U5_2, H::Off, E::SetKigae, true},
    {2, S::U5_2, S::U5_1, H::OnWithButtons, E::CommonScene, false},
    {3, S::U5_2, S::U5_3, H::Off, E::StartScene, false},
    {4, S::U5_2, S::U5_4, H::Off, E::StartScene, false},
    {5, S::U5_2, S::U5_5, H::Off, E::StartScene, false},
    {6, S::U5_3, S::U5_2, H::Off, E::SetKigae, false},
    {7, S::U5_4, S::U5_2, H::Off, E::SetKigae, true},
    {8, S::U5_5, S::U5_2, H::Off, E::SetKigae, false},
    {9, S::U5_3, S::U5_4, H::Off, E::StartScene, false},
    {10, S::U5_3, S::U5_5, H::Off, E::StartScene, false},
    {11, S::U5_4, S::U5_3, H::Off, E::StartScene, true},
    {12, S::U5_4, S::U5_5, H::Off, E::StartScene, true},
    {13, S::U5_5, S::U5_3, H::Off, E::StartScene, false},
    {14, S::U5_5, S::U5_4, H::Off, E::StartScene, false},
    {15, S::U4_3, S::U5_2, H::Off, E::SetKigae, false},
    {16, S::U3_2, S::U5_1, H::On, E::StartScene, false},
    {91, S::U9, S::U1, H::On, E::StartScene, false},
    {4142, S::U4_1, S::U4_2, H::On, E::StartScene, false},
    {4241, S::U4_2, S::U4_1, H::On, E::StartScene, false},
    {4342, S::U4_3, S::U4_2, H::On, E::BackScene, false},
}};

}

FadeSwitch const* findFadeSwitch(int mode)
{
    // The first match wins, so a mode may appear once only. The pointer refers to static data and
    // stays valid.
    auto found = std::find_if(kSwitches.begin(), kSwitches.end(), [mode](FadeSwitch const& s) { return s.mode == mode; });
    return found == kSwitches.end() ? nullptr : &*found;
}

}
