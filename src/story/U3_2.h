#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <array>
#include <string>
#include <string_view>

namespace qm {

class U3_2_LogStory;

// The side stories of the selected pair in three categories, one tab each: bought ones with
// their read button, the others with their price. Its parts are found below the panel:
// "Body/Title" (the pair's name), the tabs "Body/Tabs/Tab1" to "Tab3" (each with "Text"), the
// list "Body/List" and the item template "Body/ItemTemplate".
class U3_2 : public SceneOf<U3_2>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U3_2";
    // The categories of the tabs, by sub_kbn (any value past the second is the third).
    static constexpr std::array<std::string_view, 3> kCategories{"日常", "お出掛け", "シリアス"};

    ObjectRef story_select_button;
    ObjectRef contentTransform;
    ObjectRef tabRoot;
    ObjectRef storyRoot;
    ObjectRef titleText;
    std::array<ObjectRef, 3> tabImages;
    std::array<ObjectRef, 3> tabTexts;
    // Pop-up templates: the side autosave question, the single purchase, the set purchase (none
    // until the shop offers it: the set button then stays hidden) and the not-enough notice.
    ObjectPtr autosavePopup;
    ObjectPtr tan_popup;
    ObjectPtr set_popup;
    ObjectPtr point_no_pop_up;
    ObjectPtr buy_ok_pop_up;  // the notice after a purchase (U5_3_PopUpBuy)
    LocalizeString buyStoryPointStr{"{0}ポイントで購入", "Purchase at {0} Points"};
    int sub_kbn = 0;
    int current_char_no = 0;
    bool fromSave = false;

    void declare() override;

    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void UpdateText() override { commonScene(); }
    void Restore() override;
    void commonScene() override;
    void backButton() override;

    void changeKbn(int no);
    void setTitle(int no);
    void showAutosavePopup(int no, std::string const& name, std::string const& str);
    // The read button of the listed story `str` (the purchase-done pop-up's read button).
    void goStory(std::string_view str);
    // After a purchase: the record saved, and the story's items show their read button.
    void buyStory(std::string_view name);
    // The notice that the story `id` of row `row` was bought (`set`: with its item), then
    // buyStory.
    void showBought(std::string const& id, StrItem const& row, bool set);
    // Reads the side story `id` numbered `no` titled `title` in the text reader.
    void startLogStory(int no, std::string const& id, std::string const& title);
    bool readsAsText() const;
    // The text-mode page on this screen; null without one (every story is then read in the
    // novel player).
    U3_2_LogStory* textReader() const;

    // The category text of a tab.
    static std::string_view category(int kbn);

private:
    void findParts();
    void colourTabs();
    // Every free story of the shown category owned (in memory; saved with the next save).
    void ownFreeStories(std::string_view prefix, std::string_view category);
    void listStories(std::string_view prefix, std::string_view category);
};

}
