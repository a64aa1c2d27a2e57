#pragma once

namespace qm {

class GameController;

// The novel player's menu buttons as the game answers them: back leaves the story, the menu
// button (and Escape) opens the common menu over the novel layer.
class AdvMenu {
public:
    explicit AdvMenu(GameController& game) : game_(game) {}

    void backButtonClicked();
    // Opens the common menu over the novel layer; closes it when it is already open there.
    // Despite its name it ends nothing.
    void endSinario();

private:
    GameController& game_;
};

}
