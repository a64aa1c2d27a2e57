#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "story/AdvMenu.h"

#include <optional>
#include <string_view>

namespace qm {

class NovelPlayer;

// The root of the novel layer (the controller's save_window). Once the novel player is there it
// answers the player's menu buttons through AdvMenu, its save button with the bookmark and
// favourite chooser, and its backlog button with the game's Sample; keeps the title bar above
// the player, and shows that bar exactly while the player's in-game view (mainGame) is shown and
// its message window is not hidden. While the game has something of its own over the player (the
// common menu, the settings), the player waits. Its child "SaveLoad" is the game's bookmark list
// (NovelSaveLoadView).
class NovelUi : public BehaviourOf<NovelUi> {
public:
    static constexpr std::string_view kTypeName = "NovelUi";

    NovelUi() = default;
    NovelUi(NovelUi const& other) : BehaviourOf<NovelUi>(other) {}

    ObjectRef mainGame;
    ObjectRef playLayer;

    void declare() override { field("playLayer", playLayer); }
    void update(float) override;

private:
    void connect(NovelPlayer& player);
    bool coveredByGame(NovelPlayer const& player) const;

    NovelPlayer* connected_ = nullptr;
    std::optional<AdvMenu> menu_;
};

}
