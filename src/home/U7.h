#pragma once

#include "core/BackKey.h"
#include "core/Scene.h"
#include "core/TopMenu.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

class BehaviourRegistry;
struct GameEnvironment;

// The settings: the language and reading-mode pop-up, the data-transfer screen, the documents,
// the legal-notice and credits panels, the reading preferences and the pages of the game's web
// site. One instance lies
// over the screens; the other, marked fromReading, inside the novel layer for use while reading.
class U7 : public SceneOf<U7>, public SettingsScene, public BackAction {
public:
    static constexpr std::string_view kTypeName = "U7";

    explicit U7(GameEnvironment& environment) : environment_(&environment) {}

    bool flg = false;
    ObjectPtr gengo_popup;
    ObjectPtr hikitugi_popup;
    ObjectPtr view_popup;
    ObjectRef speciallawview_popup;
    ObjectRef credits_popup;
    bool fromReading = false;

    void declare() override;

    void init() override;
    void backButton() override;
    void select(int no);
    void hikitugi();
    void view(int no);
    // The novel player's reading preferences, over the settings.
    void readingPrefs();
    void ShowSpecialLaw(bool visible);
    void ShowCredits(bool visible);
    // The back key: the legal-notice or credits panel closes, else the settings.
    void onBack() override;

private:
    Object& popUpParent() const;

    GameEnvironment* environment_;
};

// The address of web page `no` (7 about, 8 top, 9 contact) of the site below `site_root` in
// the language `gengo`; empty for another number or without a root.
std::string webPageUrl(std::string_view site_root, int no, int gengo);

// Registers the settings, the language pop-up, the document viewer and the data-transfer screen
// with its result pop-up under their names.
void registerSettingsScreens(BehaviourRegistry& registry, GameEnvironment& environment);

}
