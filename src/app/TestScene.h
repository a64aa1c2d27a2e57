#pragma once

namespace qm {

class BehaviourRegistry;

// Behaviours the test scenes under assets/layouts/test use.
void registerTestSceneBehaviours(BehaviourRegistry& registry);

}
