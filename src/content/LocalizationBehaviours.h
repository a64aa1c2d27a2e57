#pragma once

namespace qm {

class BehaviourRegistry;

// Registers the language-switching components under their names, so that layouts can use
// them: LocalizationText, LocalizationTextPro, LocalizationImage, LocalizationObject.
void registerLocalizationBehaviours(BehaviourRegistry& registry);

}
