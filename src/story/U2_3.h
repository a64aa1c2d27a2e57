#pragma once

#include "content/UpdateText.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <array>
#include <string>
#include <string_view>

namespace qm {

class TextStoryReader;

// One volume of the main story: its titles and book, and the read button that starts its first
// chapter (in debug builds a button per chapter instead). Its parts are found below the panel:
// "Body/Titles/Title1" to "Title3", "Body/Book", "Body/ReadButton", "Body/VolList" with the
// chapter buttons "Chapters/Chapter1" to "Chapter10".
class U2_3 : public SceneOf<U2_3>, public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U2_3";
    static constexpr size_t kChapterButtons = 10;

    ObjectRef title1;
    ObjectRef title2;
    ObjectRef title3;
    ObjectRef bookObj;
    ObjectRef readButtonObj;
    ObjectRef volListObj;
    ObjectRef testObjRoot;
    std::array<ObjectRef, kChapterButtons> testObjs;
    int current_char_no = 0;
    std::string current_story_id;
    bool fromSave = false;

    void declare() override;

    void startScene() override { commonScene(); }
    void backScene() override { commonScene(); }
    void Restore() override;
    void commonScene() override;
    void UpdateText() override;
    // The header is hidden here: the phone's back key and Escape take the screen's own back.
    void backButton() override { backTest(); }

    void goNovel();
    void test(int no);
    void SetCurrentStoryID(std::string id) { current_story_id = std::move(id); }
    void StartTextStory();
    void backTest();
    // Text mode with a text reader: chapters are read as a page.
    bool readsAsText() const;
    // The reader of text mode, a behaviour on the panel; without one every chapter is read in
    // the novel player.
    TextStoryReader* textReader() const;
    // Finds the panel's parts the first time it is asked: a favourite read as text opens the
    // page before the screen was ever shown.
    void findParts();

private:
    void showTitles();
    void labelChapters();
    // The id as the analytics report names it: with "_en" in English.
    std::string loggedId() const;
};

}
