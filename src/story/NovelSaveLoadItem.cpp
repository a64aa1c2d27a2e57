/*
 * Fills one line of the save and load list from two sources: the novel layer's save data and the
 * game's own record in adv_save. Init stores the data and the index, wires the tap and calls
 * Refresh, which sets the plain texts and then lets showRecord lay the story's texts over them for
 * bookmark slots. That order matters, because showRecord reads back the text Refresh has set and
 * overrides the button's state.
 */
#include "story/NovelSaveLoadItem.h"

#include "content/StrManager.h"
#include "core/GameController.h"
#include "platform/base/Utf8.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/novel/NovelSaveManager.h"

#include <iomanip>
#include <sstream>

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

constexpr std::string_view kRecordParts[] = {"Title", "Kan", "Honbun", "Siori"};

}

void NovelSaveLoadItem::declare()
{
    field("sp", sp);
    field("sp2", sp2);
    field("text", text);
    field("no", no);
    field("date", date);
    field("captureImage", captureImage);
    field("button", button);
}

void NovelSaveLoadItem::Init(NovelSaveData save, std::function<void(NovelSaveLoadItem&)> ButtonClickedEvent, size_t index,
    bool isSave)
{
    data = std::move(save);
    index_ = index;
    // The callback holds a reference that is checked on each tap instead of a bare this, so a tap
    // arriving after the item is gone does nothing.
    button->need<Button>().on_click_callback = [ref = ComponentRef<NovelSaveLoadItem>(*this),
                                                   tapped = std::move(ButtonClickedEvent)] {
        if (NovelSaveLoadItem* item = ref.get(); item && tapped)
            tapped(*item);
    };
    Refresh(isSave);
    object().setSize({kWidth, kHeight});
    object().setName(std::to_string(index));
}

void NovelSaveLoadItem::setInteractable(bool on) { button->need<Button>().interactable = on; }

void NovelSaveLoadItem::Refresh(bool isSave)
{
    std::ostringstream number;
    // Pads with spaces to three places, so index 7 gives "No.  7" and 12 gives "No. 12".
    number << "No." << std::setw(3) << index_;
    no->need<Label>().setText(number.str());
    RawImage& picture = captureImage->need<RawImage>();
    picture.texture = data.has_data ? data.thumbnail : nullptr;
    captureImage->setActive(picture.texture != nullptr);
    if (data.has_data) {
        text->need<Label>().setText(data.title);
        date->need<Label>().setText(data.dateText());
        setInteractable(true);
    } else {
        text->need<Label>().setText(textEmpty.GetString());
        date->need<Label>().setText("");
        // An empty slot can be tapped only when saving, as it has nothing to load.
        setInteractable(isSave);
    }
    // Slots below the first bookmark are hidden, and those from kSlotCount on keep the plain
    // texts, since adv_save is read only for the range between.
    if (index_ < NovelSaveManager::kFirstBookmarkSlot)
        object().setActive(false);
    else if (index_ < NovelSaveManager::kSlotCount)
        showRecord(isSave);
    // Comes last so that it wins over the states set above: an autosave can be loaded but not
    // chosen as a place to save.
    if (data.type == NovelSaveType::Auto) {
        no->need<Label>().setText("Auto");
        if (isSave)
            setInteractable(false);
    }
}

void NovelSaveLoadItem::showRecord(bool isSave)
{
    // The record's cells are pair, kind, volume and chapter, and a pair of -1 marks an unused
    // slot. When the kind is not 1, the third cell is the side story's number. The first bookmark
    // slot reads entry 0.
    auto const& row = game().save_data->adv_save.at(index_ - NovelSaveManager::kFirstBookmarkSlot);
    int const pair = row[0];
    int const kind = row[1];
    bool const recorded = pair != -1;
    object().require<Image>("Bg").setSprite(recorded ? sp : sp2);
    for (std::string_view part : kRecordParts)
        object().require(part).setActive(recorded);
    object().require("Main").setActive(recorded && kind == 1);
    object().require("Sub").setActive(recorded && kind != 1);
    object().require("No").setActive(!recorded);
    // The line itself shows only where the record's texts do not.
    text->setActive(!recorded);
    if (!recorded) {
        setInteractable(isSave);
        return;
    }
    setInteractable(true);
    Label& title = object().require<Label>("Title");
    object().require<Label>("Kan").setText(kanText(pair, kind, row[2], row[3]));
    // The label's present text goes in as the fallback, so a chapter without a title leaves it
    // unchanged.
    title.setText(titleText(pair, kind, row[2], row[3], title.text()));
    // The line is quoted in the language it was read in; a bookmark made in the other language
    // shows only its story's texts, which follow the display language.
    bool const read_in_english = data.label.ends_with("_en");
    std::string const line = read_in_english == (game().getGengo() == 1) ? text->need<Label>().text() : "";
    // Cuts by characters, not bytes: the offset is that of a whole character, so a multi-byte
    // Japanese one is not split.
    object().require<Label>("Honbun").setText(line.substr(0, utf8::byteOffset(line, kHonbunLength)));
}

std::string NovelSaveLoadItem::kanText(int pair, int kind, int volume, std::optional<int> chapter)
{
    std::string story = StrManager::substoryFormat.GetString();
    // Without a chapter the text ends after the volume, with no slash.
    if (kind == 1)
        story = StrManager::getKanStr(volume) + (chapter ? "／" + StrManager::getWaStr(*chapter) : "");
    return StrManager::getPairName(*game().str_list, pair) + "　" + story;
}

std::string NovelSaveLoadItem::titleText(int pair, int kind, int volume, int chapter, std::string const& unchanged)
{
    if (kind == 1)
        return StrManager::getChapterTitle(*game().str_list, pair, volume, chapter).value_or(unchanged);
    return StrManager::getSubStoryNameFromSubList(*game().str_list, pair, volume);
}

}
