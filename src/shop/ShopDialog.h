#pragma once

#include "core/PopUp.h"
#include "core/SceneId.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

// The story side's reading of a side story just bought, a behaviour on the controller's object
// (the story launch): in text mode on the side-story screen's page, else in the novel player.
class BoughtStoryReader {
public:
    virtual ~BoughtStoryReader() = default;
    // Whether it can be read now.
    virtual bool sideStoryReadable() const = 0;
    // Reads `story` from the screen `from` (the shop's item list, a room editor): in text mode
    // `from` changes to the side-story screen with the story's page open.
    virtual void readBoughtSideStory(std::string const& story, SCENE_ID from) = 0;
};

// Destroys the dialog of that name in the pop-up layer, when there is one.
void destroyPopUp(std::string_view name);

// A set's side story can be read from the shop: in the novel player, or in text mode on the
// side-story screen's page.
bool sideStoryReadable();
// Selects the bought side story `story` for reading: its pair and number, and the character
// shown to come back to. Returns its title in the display language.
std::string selectSideStory(std::string const& story);
// Reads the side story `story` from the shop and hides the item list.
void readSideStoryFromShop(std::string const& story);

// The balance, "<size=24>" + price + " <size=20>Points" and the other point texts.
std::string priceLabel(std::string const& price);

}
