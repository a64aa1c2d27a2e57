#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

class BehaviourRegistry;
class OpacityGroup;

// What the header asks of the settings panel (the registered one and the novel layer's own).
class SettingsScene {
public:
    virtual ~SettingsScene() = default;
    virtual void init() = 0;
};

// What the menus and the controller ask of the story side: the two autosaves and ending the
// scenario being played when a story is left through the common menu, the autosave button of the
// story screens, whether the novel layer's save and load view is open, deleting every save of the
// novel engine (the debug reset), and a story start behind the novel fade (its side-story title,
// then the start). The story layer hands it to the header.
class StorySide {
public:
    virtual ~StorySide() = default;
    virtual void SaveAutoMain() = 0;
    virtual void SaveAutoSub() = 0;
    virtual void endScenario() = 0;
    virtual void ShowAutoSaveButton(bool visible) = 0;
    virtual bool saveLoadViewActive() const = 0;
    virtual void DeleteAllSaves() = 0;
    virtual void setSinarioName(std::string const& str) = 0;
    virtual void StartStoryAsync(std::string const& label) = 0;
};

// The one screen header, on the scene's "TopMenu" object: a title (a text, or the game's title
// picture), a three-part subtitle, a back button passed on to the current screen, and the info
// button that opens the common menu. Screens set it up in their commonScene.
class TopMenu : public BehaviourOf<TopMenu> {
public:
    static constexpr std::string_view kTypeName = "TopMenu";

    // Scene settings.
    ObjectPtr kyotu;
    ObjectRef u7Reading;

    // Found below the header when it starts.
    OpacityGroup* infoCgp = nullptr;
    OpacityGroup* backCgp = nullptr;
    OpacityGroup* textCgp = nullptr;
    ObjectRef subTitleObj;

    // Set by the story layer. Until it is, there is no autosave button and no story to leave.
    StorySide* story = nullptr;
    // The story screens' autosave button, when a story side is connected.
    void showAutoSaveButton(bool visible);

    TopMenu() = default;
    TopMenu(TopMenu const& other);

    void declare() override;
    void start() override;

    void showTopMenu(bool flg, bool back, bool info);
    void showSubTitle(bool flg);
    void fadeMenu(bool text, bool back, bool info, float f, float t);
    void fadeSubTitle(float f, float t);
    // "@" shows the title picture; any other text, the empty one included, shows the text.
    void setMenuTitle(std::string const& str);
    // The third part and the divider are shown only in Japanese.
    void setSubTitle(std::string const& str1, std::string const& str2, std::string const& str3);
    void backButton();

    // The common menu over the screens, or over the novel layer while a story is read. Both
    // return the new copy.
    Object& showKyotu();
    Object& ShowKyotuNovelLayer();
    void showU7();
    void showU7FromReading();

private:
    void findParts();
    Object& openKyotu(Object& parent, bool fromReading);
    void fadePart(std::string_view path, float f, float t);
    static void initSettings(Object* panel, std::string_view what);

    bool parts_found_ = false;
};

// Registers the header, the common menu, the list view and the swipe detector under their
// names, so that layouts can use them.
void registerMenuBehaviours(BehaviourRegistry& registry);

}
