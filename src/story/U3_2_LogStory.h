#pragma once

#include "content/LocalizeString.h"
#include "content/UpdateText.h"
#include "core/ReadingMusic.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "story/TextStoryReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class TextStoryPage;

// A side story in text mode, on the side-story screen: the story as one page (the page
// "LogStory" below the screen) whose end button returns to the list, built again. The screen's
// parts it hides while the page shows are its fields: `tabRoot` (the tab row), `storyRoot` (the
// story list) and `titleText` (the screen title); the header is hidden as a whole.
//
// The side-story screen hands it stories through TextStoryReader (the story id) or
// startLogStory (number in its pair, id, title).
class U3_2_LogStory : public BehaviourOf<U3_2_LogStory>, public TextStoryReader, public ReadingMusic,
                      public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U3_2_LogStory";

    ObjectRef tabRoot;
    ObjectRef storyRoot;
    ObjectRef titleText;
    LocalizeString closeBtnStr{"閉じる", "Close"};

    void declare() override;

    // The side story `story_id` ("tosyo_sub_011") of the selected pair, titled as the story table has it.
    void StartTextStory(std::string const& story_id) override;
    // Side story `no` of the selected pair titled `str`; `name` (its id) is not needed.
    void startLogStory(int no, std::string const& name, std::string const& str);
    void nextLogStory();
    void CloseLogStoryScreen();
    void UpdateText() override;
    std::optional<std::string> readingMusic() const override;

    TextStoryPage& page() const;
    bool isOpen() const;

private:
    void build(std::optional<size_t> at_row);
    void showListParts(bool shown);

    int no_ = 0;
    std::string title_;
};

}
