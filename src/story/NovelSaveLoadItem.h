#pragma once

#include "content/LocalizeString.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/novel/NovelSave.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// One slot of the game's save and load list: its number, the save's picture, line and date, and
// for a bookmark the story the record names (pair and volume or side story, the chapter's title,
// the first 20 characters of the line). Items 0 and 1 are the autosaves and stay hidden.
class NovelSaveLoadItem : public BehaviourOf<NovelSaveLoadItem> {
public:
    static constexpr std::string_view kTypeName = "NovelSaveLoadItem";
    static constexpr float kWidth = 678;
    static constexpr float kHeight = 220;
    // "Honbun" shows at most this many characters of the line.
    static constexpr size_t kHonbunLength = 20;

    // Background sprites of a slot with and without a record.
    std::string sp;
    std::string sp2;
    LocalizeString textEmpty{"データがありません", "No data"};
    ObjectRef text;
    ObjectRef no;
    ObjectRef date;
    ObjectRef captureImage;
    ObjectRef button;
    NovelSaveData data;
    size_t index_ = 0;

    void declare() override;

    void Init(NovelSaveData save, std::function<void(NovelSaveLoadItem&)> ButtonClickedEvent, size_t index, bool isSave);
    void Refresh(bool isSave);

    // "Kan" of a bookmark or favourite record: the pair, an ideographic space, then for a main
    // story the volume (and "／" and the chapter, when given), else "Sub Story".
    static std::string kanText(int pair, int kind, int volume, std::optional<int> chapter);
    // "Title" of a bookmark record: the chapter's title or the side story's.
    static std::string titleText(int pair, int kind, int volume, int chapter, std::string const& unchanged);

private:
    void showRecord(bool isSave);
    void setInteractable(bool on);
};

}
