#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

struct GameEnvironment;
class U20;

// The terms of use over the title at the first start: the two documents, the agreement toggle,
// the start button, covered while the toggle is off, and the language switch ("Bg/Gengo"), so
// that a player reads the terms in their own language before accepting them. Accepting keeps "init_kbn" at once and
// closes the title.
class KiyakuPopUp : public BehaviourOf<KiyakuPopUp> {
public:
    static constexpr std::string_view kTypeName = "KiyakuPopUp";

    explicit KiyakuPopUp(GameEnvironment& environment) : environment_(&environment) {}

    bool flg = false;
    ObjectPtr view_popup;

    void declare() override;
    void update(float) override;

    // Fills the texts and fades in; `title` is closed once the terms are accepted.
    void open(U20& title);
    void Kiyaku() { openDocument(1); }
    void Policy() { openDocument(2); }
    void startGame();
    void changeGengo();
    void close();

private:
    void fillTexts();
    void openDocument(int no);
    bool agreed() const;

    GameEnvironment* environment_;
    ComponentRef<U20> title_;
};

}
