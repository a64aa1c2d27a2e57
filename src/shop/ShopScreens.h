#pragma once

namespace qm {

class BehaviourRegistry;

// Registers the shop's screens, cards and dialogs under their names, after the core's defaults,
// so that they take the shop panels' places.
void registerShopScreens(BehaviourRegistry& registry);

}
