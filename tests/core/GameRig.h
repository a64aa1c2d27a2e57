#pragma once

#include "core/GameController.h"
#include "platform/db/EmbeddedDatabase.h"
#include "platform/headless/Harness.h"
#include "platform/services/MemoryPreferenceStore.h"

#include <string>

namespace qm::testing {

// What every test of the real game scene starts from: stores in memory, the embedded online
// database in memory with the real seed, the game's environment over them with a fixed
// installation id, and the headless harness over the built pictures and the real layouts. As a
// base of a fixture it outlives the fixture's own members, the engine included in that.
struct GameRig {
    GameRig() { environment.database = &database; }

    EmbeddedDatabase database{std::nullopt, QM_SOURCE_DIR "/assets/online/seed.json"};
    MemoryPreferenceStore preferences;
    MemoryProtectedStore secrets;
    GameEnvironment environment{preferences, secrets,
        SavePlatform{"Other", [] { return std::string("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9"); }, {}}};
    Harness harness{{QM_BUILD_DIR "/resources", QM_SOURCE_DIR "/assets/layouts", nullptr}};
};

}
