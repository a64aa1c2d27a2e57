/*
 * Hands clipboard and browser requests to SDL, logging a warning and returning false when a
 * request to set or open fails.
 */
#include "platform/sdl/SdlSystemServices.h"

#include <SDL.h>

#include <string>

#include "platform/base/Log.h"

namespace qm {

std::string SdlSystemServices::getClipboard()
{
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocated the text, so it is freed here once the copy is made.
    SDL_free(text);
    return result;
}

bool SdlSystemServices::setClipboard(std::string_view text)
{
    // SDL needs a terminating zero, which a string_view does not promise.
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        log::warning(std::string("Cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlSystemServices::openUrl(std::string_view url)
{
    if (!isOpenableUrl(url)) {
        log::warning("Refused to open an address that is not http or https");
        return false;
    }
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        log::warning(std::string("Cannot open the browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

}
