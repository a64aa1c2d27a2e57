#pragma once

#include "../story/StoryGame.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "room/U5_2.h"

#include <string>

namespace qm::testing {

// The real first start, then the room screens as the player reaches them.
class RoomGame : public StoryGame {
protected:
    static constexpr char const* kHost = "U5_2/Room/Chara/";

    // Home, the room's choice of character, the room of `chara`.
    void openRoomList() { tapAndSettle("U1/Pages/Viewport/Content/Menu/GoRoom"); }
    void openRoom(int chara)
    {
        openRoomList();
        tapAndSettle("U5_1/Charas/Chara" + std::to_string(chara));
    }
    // Home, the room of `chara`, the menu, the dress-up editor.
    void openEditor(int chara = 1)
    {
        openRoom(chara);
        tapAndSettle("U5_2/Menu/Handle");
        tapAndSettle("U5_2/Menu/Kigae");
        ASSERT_TRUE(shown("U5_3"));
    }
    // The picture an image of the room shows; "hidden" when it shows none.
    std::string picture(std::string const& path)
    {
        Object& image = harness.require(path);
        return image.activeInHierarchy() ? image.need<Image>().sprite() : "hidden";
    }
    StringList& outfit(int chara) { return game().save_data->kisekae[static_cast<size_t>(chara - 1)]; }
    float menuY() { return harness.require("U5_2/Menu").localPosition().y; }
    // Picks a tile of an editor's list as a player does, on its picture, scrolled into reach: the
    // strip under the picture of an owned item opens the item's pop-up instead.
    void pickTile(std::string const& list, std::string const& tile)
    {
        std::string const picture = harness.engine().find(tile + "/Select") ? tile + "/Select" : tile;
        scrollToReach(list, picture);
        harness.tap(picture);
        frame();
    }
    // Turns the mouse wheel over a list until `path` in it can be tapped (down, then up).
    void scrollToReach(std::string const& list, std::string const& path)
    {
        for (float notches : {-1.f, 1.f})
            for (int i = 0; i < 40 && !harness.whyNotTappable(path).empty(); ++i) {
                Vec2 const at = harness.engine().pointer().tapPoint(harness.require(list));
                harness.send(WheelEvent{at, {0, notches}});
                frame();
            }
    }
};

}
