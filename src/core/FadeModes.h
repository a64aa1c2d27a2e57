#pragma once

#include "core/SceneId.h"

namespace qm {

// The panel switch a full-screen fade makes in the room and shop modes.
struct FadeSwitch {
    enum class Header { Off, On, OnWithButtons };
    enum class Entry { SetKigae, CommonScene, StartScene, BackScene };

    int mode;
    SCENE_ID hide;
    SCENE_ID show;
    Header header;
    Entry entry;
    bool unload;  // release the assets nothing references any more
};

// Null for a mode without a switch: the overlay then only fades in and out.
FadeSwitch const* findFadeSwitch(int mode);

}
