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
class U2_3;

// The main story in text mode, on the volume screen: the chapter `U2_3::current_story_id` as
// one page (the page "LogStory" below the screen), whose end button opens the next chapter
// (the next volume's book past a volume's last) or, after an ending chapter and in debug builds,
// closes it.
class U2_3_LogStory : public BehaviourOf<U2_3_LogStory>, public TextStoryReader, public ReadingMusic,
                      public UpdateTextTarget {
public:
    static constexpr std::string_view kTypeName = "U2_3_LogStory";

    LocalizeString closeBtnStr{"閉じる", "Close"};
    LocalizeString nextBtnStr{"次の章を読む", "Next Chapter"};

    void StartTextStory(std::string const& story_id) override;
    void startLogStory(std::string const& file_name, int kan_no, int syo_no);
    void nextLogStory();
    void CloseLogStoryScreen();
    void UpdateText() override;
    std::optional<std::string> readingMusic() const override;

    TextStoryPage& page() const;
    bool isOpen() const;

private:
    U2_3& screen() const;
    // The volume screen as it was before the page opened.
    void showVolumeParts();
    void hideVolumeParts();
    std::string endLabel() const;
    void build(std::optional<size_t> at_row);

    std::string file_name_;
    int kan_no_ = 0;
    int syo_no_ = 0;
};

}
