#pragma once

#include "core/SceneId.h"
#include "core/TopMenu.h"
#include "shop/ShopDialog.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/novel/NovelSave.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

class GameController;
class NovelPlayer;

// Starting, resuming and ending stories in the novel player, on the game controller's object:
// it hands the player a chapter's or side story's label (or a saved game), watches every frame
// for the scenario to end, and then sends the player on: to the next chapter, back to a list,
// or back to the save list. On the way it keeps the autosave position and the progress of the
// main story in the player record. The story state lives in the controller's fields
// (select_*, stop_flg, backFlag, load_flg, story_go_kbn, last_char_no, sinario_name).
//
// It is the header's story side from the moment it starts.
class StoryLaunch : public BehaviourOf<StoryLaunch>, public StorySide, public BoughtStoryReader {
public:
    static constexpr std::string_view kTypeName = "StoryLaunch";

    StoryLaunch() = default;
    StoryLaunch(StoryLaunch const& other) : BehaviourOf<StoryLaunch>(other) {}

    // The story launch of the running game (on the controller's object).
    static StoryLaunch& of(GameController& game);

    void start() override;

    // By kind: 2 the side story `label`, 1 the main-story chapter `label`, any other nothing.
    void startStory(std::string const& label);
    // The main story's "Start" label.
    void startStory();
    // Ends whatever plays, waits 0.1 s, then startStory(label).
    void StartStoryAsync(std::string const& label) override;
    bool sideStoryReadable() const override;
    void readBoughtSideStory(std::string const& story, SCENE_ID from) override;
    // Ends whatever plays, waits 0.1 s; for a save-list item (index 2 or more) takes the
    // selection from its row of the record's save table; then loadStory(loadData).
    void LoadStoryAsnyc(NovelSaveData loadData, int save_item_index);
    void loadStory(NovelSaveData const& loadData);
    void NextMainStory(std::string const& current, bool fromSave);
    // The chapter after a main-story id: its running number (the part after the second "_")
    // one up, "kashi_main_010" to "kashi_main_011"; nothing when the id has no running number.
    static std::optional<std::string> nextMainStoryId(std::string const& current, int* running_number = nullptr);
    void endScenario() override;
    void StopReadingAndBack();
    // In Japanese the selected pair's title tag is taken out of the title.
    void setSinarioName(std::string const& str) override;
    bool IsEndingStory(std::string const& storyID) const;
    // The novel player reads its saves again (before its backlog opens).
    void Sample();
    // The novel player, found on first use and kept; null in a run without stories.
    NovelPlayer* Engine();

    // The story side of the header.
    void SaveAutoMain() override;
    void SaveAutoSub() override;
    void ShowAutoSaveButton(bool visible) override;
    bool saveLoadViewActive() const override;
    void DeleteAllSaves() override;

    // The save list's reopening after a story left from it (mode, fromReading); set by the save
    // list when it is there.
    std::function<void(int mode, bool fromReading)> showLoadWindow;

    // The four reading routines.
    Routine startMainStory(std::string label, bool fromNovelSave);
    Routine startSubStory(std::string label);
    Routine loadMainStory(NovelSaveData loadData);
    Routine loadSubStory(NovelSaveData loadData);

private:
    Routine CoStartStory(std::string label);
    Routine CoLoadStory(NovelSaveData loadData, int save_item_index);
    void run(std::string_view name, Routine routine);

    std::string mainStoryTitle() const;
    std::string labelToPlay(std::string const& label) const;
    // The record's main or side autosave position from the selection.
    void setMainAutoPosition();
    void setSubAutoPosition();
    void setAutoPosition(int32_t& pair, int32_t& kan, int32_t& sho, int32_t& kbn);
    void showTitle(std::string const& title);
    // Fades the list panel the story was started from, then hides it and the common background.
    void hideListPanel(SCENE_ID list);
    Routine waitForScenarioEnd();
    // The side story `id` from its title on: `play` hands it to the player; `resumed`: from a save.
    Routine readSubStory(std::function<void(NovelPlayer&)> play, NovelPlayer& player, bool resumed, std::string id);
    // Null, with a log line naming `what`, in a run without a novel player.
    NovelPlayer* playerFor(std::string const& what);
    // The autosave marker once a main or side story's scenario has ended (the autosave itself
    // was written when the story was left); false when the player went to the other kind of
    // story meanwhile, whose routine then acts instead.
    bool endMainReading();
    bool endSubReading();
    // Both: the reading is over; for a story of kind `kbn` its autosave marker keeps whether it
    // was left early, and the autosave button follows it.
    bool endReading(int kbn, bool& marker);
    // What follows a story read: `ran_out` when it ran to its end, `left` when the reader left it by
    // its back button; nothing when another story was started instead.
    void afterReading(std::function<void()> const& ran_out, std::function<void()> const& left);
    // A main chapter that ran to its end: the next chapter, or `after_last` after the last one.
    void continueMainStory(std::string const& label, bool fromSave, void (StoryLaunch::*after_last)());
    // The player's main-story progress: "1" at the volume's index.
    void markVolumeRead();

    void restoreVolumeListAfterLastChapter();
    void restoreAfterResumedLastChapter();
    void returnAfterMainBack(bool fromNovelSave);
    void returnAfterResumedMainBack();
    void returnAfterSubEnd();
    void returnAfterSubBack();
    void returnAfterResumedSubEnd();
    void returnAfterResumedSubBack();
    void reopenSaveList(int mode);

    // The header at once with its title, back and info at full opacity.
    void showHeaderAtOnce();
    // The header with all its parts fading in.
    void showHeaderWithAllParts();
    void fadeHeaderOut();

    GameController& game() const;
    TopMenu& header() const;

    // The kind of the story handed to the player last: 1 main, 2 side.
    int reading_kbn_ = 0;
};

}
