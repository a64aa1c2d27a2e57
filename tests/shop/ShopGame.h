#pragma once

#include "../story/StoryGame.h"

#include "data/UtilPoint.h"
#include "platform/engine/Button.h"

#include <string>

namespace qm::testing {

// The real first start, and the shop reached from the home screen with taps.
class ShopGame : public StoryGame {
protected:
    static constexpr char const* kList = "U4_3/List/Viewport/Content";
    static constexpr char const* kContent = "U4_3/List/Viewport/Content/";

    SaveData& save() { return *game().save_data; }
    void setPoints(int buy, int free)
    {
        save().point_buy = buy;
        save().point_free = free;
    }
    std::string card(std::string const& name) { return kContent + name; }
    Object* popUp(std::string_view name) { return harness.require("PopUpLayer").child(name); }
    bool interactable(std::string const& path) { return harness.require(path).need<Button>().interactable; }

    void openShop() { tapAndSettle("U1/Pages/Viewport/Content/Menu/GoShop"); }
    // Home, a character, one of its kinds of garment.
    void openKind(int chara, std::string const& kind)
    {
        openShop();
        tapAndSettle("U4_1/Body/Chara" + std::to_string(chara));
        tapAndSettle("U4_2/Body/" + kind);
    }
    void openRoomKind(int chara, std::string const& kind)
    {
        openShop();
        tapAndSettle("U4_1/Body/Chara" + std::to_string(chara));
        tapAndSettle("U4_2/Body/Room");
        tapAndSettle("PopUpLayer/U4_2_Room/Bg/" + kind);
    }
    // A card's buy button, then the dialog's once it has faded in.
    void buy(std::string const& name)
    {
        tapAndSettle(card(name) + "/Buy");
        tapAndSettle("PopUpLayer/U4_3_PopUpItem/Bg/Buy");
    }
    std::vector<std::string> cardNames()
    {
        std::vector<std::string> names;
        for (ObjectPtr const& c : harness.require(kList).children())
            if (!c->destroyed() && !c->name().empty())
                names.push_back(c->name());
        return names;
    }
};

}
