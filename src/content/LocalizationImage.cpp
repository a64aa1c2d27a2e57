/*
 * Picks one of two resource paths by display language and puts it in the image beside this
 * component.
 */
#include "content/LocalizationImage.h"

#include "content/LocalizeString.h"
#include "platform/base/Log.h"
#include "platform/engine/Image.h"

namespace qm {

void LocalizationImage::declare()
{
    field("japaneseSprite", japaneseSprite);
    field("englishSprite", englishSprite);
}

void LocalizationImage::UpdateText()
{
    auto& image = object().need<Image>();
    auto const& sprite = displayLanguage() == LanguageType::English ? englishSprite : japaneseSprite;
    // Being enabled again with the language unchanged ends here, without setting the picture
    // twice.
    if (image.sprite() == sprite)
        return;
    if (!image.setSprite(sprite))
        log::warning("LocalizationImage: no picture \"" + sprite + "\" for " + object().path());
}

}
