/*
 * Fills the volume list for the pair in select_char_no by copying a button template once per
 * volume. Entering, coming back and a text update all rebuild the list through commonScene,
 * whereas Restore keeps the buttons and only puts the shared selection and header back. A tapped
 * button finds its way here through U2_2_story, which ends in goU2_3 to store the volume and
 * change the scene.
 */
#include "story/U2_2.h"

#include "content/Const.h"
#include "content/StrManager.h"
#include "core/GameController.h"
#include "core/TopMenu.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/ScrollView.h"
#include "story/MainStoryHeader.h"
#include "story/U2_2_story.h"

#include <string>
#include <vector>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }


}

void U2_2::findParts()
{
    // contentTransform is assigned last, so once it is set both parts are known.
    if (contentTransform)
        return;
    story_select_button = object().require("Body/ButtonTemplate");
    contentTransform = object().require("Body/List/Viewport/Content");
}

// An unknown pair has no volumes, which leaves commonScene with an empty list of height 0.
int U2_2::volumes(int pair) { return pair >= 1 && pair <= 4 ? kVolumes[static_cast<size_t>(pair - 1)] : 0; }

void U2_2::commonScene()
{
    findParts();
    game().top_menu->need<TopMenu>().showAutoSaveButton(false);
    Object& content = *contentTransform;
    // The old buttons are gathered first, so destroying them does not depend on the child list
    // staying unchanged during the loop.
    std::vector<Object*> old;
    for (auto const& child : content.children())
        old.push_back(child.get());
    for (Object* child : old)
        destroy(*child);
    int const p = game().select_char_no;
    // Kept for Restore, as select_char_no is shared through the game controller and may have
    // changed by then.
    current_char_no = p;
    setPairSubTitle(p);

    bool const english = game().getGengo() == 1;
    Str const& str = *game().str_list;
    int const count = volumes(p);
    for (int v = 1; v <= count; ++v) {
        Object& button = instantiate(*story_select_button, content);
        // The name is the button's volume number, which U2_2_story parses, so it must be set
        // before SetReleaseInfo is called.
        button.setName(std::to_string(v));
        button.setActive(true);
        // Pair 3 has five volumes: its buttons lie at 0, -200, -400, -600 and -800, and the
        // content becomes 1000 high.
        button.setLocalPosition({0, -kButtonSpacing * static_cast<float>(v - 1)});
        std::string const title
            = english ? StrManager::getStoryEnglishName(str, p, 1, v) : StrManager::getStoryJPName(str, p, 1, v);
        button.require<Label>("Text").setText("<size=24>" + StrManager::getKanStr(v) + "：<size=34>" + title);
        // The book picture is optional in the template, unlike the text. Volume 3 of pair 2 uses
        // book_2_3.
        if (Object* book = button.find("Book"))
            book->need<Image>().setSprite("UI/Story/book_" + std::to_string(p) + "_" + std::to_string(v));
        // This has to follow the title, because an announced volume replaces that text with its
        // release month.
        button.need<U2_2_story>().SetReleaseInfo();
    }
    content.setSize({content.size().x, kButtonSpacing * static_cast<float>(count)});
    // A list built again starts at its first volume.
    auto& list = object().require<ScrollView>("Body/List");
    list.stopMovement();
    list.setVerticalNormalizedPosition(1);

    game().ShowBg(true);
    showMainStoryHeader();
}

void U2_2::Restore()
{
    Scene::Restore();
    // The list is not rebuilt here, so its buttons still belong to current_char_no and the
    // selection must match them.
    game().select_char_no = current_char_no;
    game().select_story_kbn = 1;
    game().ShowBg(true);
    game().top_menu->need<TopMenu>().showAutoSaveButton(false);
    showMainStoryHeader();
    setPairSubTitle(current_char_no);
}

void U2_2::backButton() { game().changeScene(-1, SCENE_ID::U2_2, SCENE_ID::U2_1, -1); }

void U2_2::goU2_3(int no)
{
    TopMenu& top = game().top_menu->need<TopMenu>();
    top.fadeMenu(true, true, true, 0, Const::FADE_TIME_DEF);
    top.fadeSubTitle(0, Const::FADE_TIME_DEF);
    // U2_3 reads the volume number as it starts, so it is stored before the scene change.
    game().select_story_no = no;
    game().changeScene(1, SCENE_ID::U2_2, SCENE_ID::U2_3, -1);
}

}
