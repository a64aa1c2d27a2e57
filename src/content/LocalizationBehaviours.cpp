/*
 * Ties four component classes to the type names that layouts write. Each key is read from the
 * class's own kTypeName, so changing that constant also changes what layouts must say.
 */
#include "content/LocalizationBehaviours.h"

#include "content/LocalizationImage.h"
#include "content/LocalizationObject.h"
#include "content/LocalizationText.h"
#include "content/LocalizationTextPro.h"

namespace qm {

void registerLocalizationBehaviours(BehaviourRegistry& registry)
{
    registry.add<LocalizationText>(std::string(LocalizationText::kTypeName));
    registry.add<LocalizationTextPro>(std::string(LocalizationTextPro::kTypeName));
    registry.add<LocalizationImage>(std::string(LocalizationImage::kTypeName));
    registry.add<LocalizationObject>(std::string(LocalizationObject::kTypeName));
}

}
