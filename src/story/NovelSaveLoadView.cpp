/*
 * Builds the save list afresh each time it opens and sends taps on to a question or straight to a
 * load. OpenSave and OpenLoad meet in open, which fixes the mode before the view opens, because
 * OnOpen hands that mode to each item. The nested View passes the open and close events back to
 * OnOpen and OnClose. Writing and loading then go through the novel player's slots together with
 * the matching rows of adv_save, which hold the selection a bookmark belongs to.
 */
#include "story/NovelSaveLoadView.h"

#include "core/BookmarkRows.h"
#include "core/GameController.h"
#include "core/PopUp.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/novel/NovelPlayer.h"
#include "story/NovelSaveLoadItem.h"
#include "story/SaveLoadWindow.h"
#include "story/SaveSlots.h"
#include "story/StoryLaunch.h"
#include "story/U9_LoadPopUp.h"
#include "story/U9_SioriPopUp2.h"

namespace qm {

namespace {

GameController& game() { return *GameController::Instance; }

bool shown(SCENE_ID id) { return game().GetScene(id).object().activeSelf(); }

}

class NovelSaveLoadView::View : public NovelViewBase {
public:
    View(Object& panel, NovelSaveLoadView& owner) : NovelViewBase(panel), owner_(owner) {}

protected:
    void onOpen() override { owner_.OnOpen(); }
    void onClose() override { owner_.OnClose(); }

private:
    NovelSaveLoadView& owner_;
};

// view_ and gridPage are left out on purpose: the view refers to its owner and the grid stands on
// the owner's gridArea, so a copy sharing them would drive the first object's list. Mode, page and
// isInit start at their defaults.
NovelSaveLoadView::NovelSaveLoadView(NovelSaveLoadView const& other)
    : BehaviourOf<NovelSaveLoadView>(other), item(other.item), siori_popup2(other.siori_popup2),
      loadpopup(other.loadpopup), saveRoot(other.saveRoot), loadRoot(other.loadRoot), topObj(other.topObj),
      sceneTitleText(other.sceneTitleText), gridArea(other.gridArea)
{
}

void NovelSaveLoadView::declare()
{
    field("item", item);
    field("siori_popup2", siori_popup2);
    field("loadpopup", loadpopup);
    field("saveRoot", saveRoot);
    field("loadRoot", loadRoot);
    field("topObj", topObj);
    field("sceneTitleText", sceneTitleText);
    field("gridArea", gridArea);
    handle("back", [this] { OnTapBack(); });
}

NovelPlayer* NovelSaveLoadView::player() const { return game().novelPlayer(); }

void NovelSaveLoadView::OpenSave(NovelViewBase* prev) { open(true, prev); }

void NovelSaveLoadView::OpenLoad(NovelViewBase* prev) { open(false, prev); }

void NovelSaveLoadView::open(bool save, NovelViewBase* prev)
{
    // Set before view_->open below, since OnOpen passes isSave to every item it builds.
    isSave = save;
    saveRoot->setActive(isSave);
    loadRoot->setActive(!isSave);
    if (!view_) {
        view_ = std::make_shared<View>(object(), *this);
        // All seven items on one page: the hidden autosaves leave no gap above the bookmarks.
        gridPage = std::make_shared<NovelGrid>(*gridArea, 1, NovelSaveManager::kSlotCount);
    }
    // A list already open is closed first, so that OnClose stores its page and OnOpen builds the
    // items again for the new mode.
    if (view_->isOpen())
        view_->close();
    view_->open(prev);
}

bool NovelSaveLoadView::isOpen() const { return view_ && view_->isOpen(); }

void NovelSaveLoadView::close()
{
    if (view_)
        view_->close();
}

void NovelSaveLoadView::back()
{
    if (view_)
        view_->back();
}

// The novel player indexes its books when it is made, so the list is built at once: it never
// waits for the player's start.
void NovelSaveLoadView::OnOpen()
{
    // While this is false onBack does nothing. It stays false when the build fails below; the back
    // button calls OnTapBack directly and does not depend on it.
    isInit = false;
    // Cleared before the checks, so a failed build leaves an empty list and not the items of the
    // last opening.
    gridPage->clear();
    NovelPlayer* novel = player();
    if (!novel || !item) {
        log::error("The bookmark list cannot be built: " + std::string(novel ? "no slot template" : "no novel player"));
        return;
    }
    NovelSaveManager const& saves = novel->saves();
    // Pointers into the player's slots, which the cell callback below keeps by copy: the slots
    // must stay in place as long as the grid may build cells.
    std::vector<NovelSaveData const*> list;
    if (saves.autoSaveMainEnabled())
        list.push_back(&saves.slot(NovelSaveManager::kAutoMainSlot));
    if (saves.autoSaveSubEnabled())
        list.push_back(&saves.slot(NovelSaveManager::kAutoSubSlot));
    for (size_t i = 0; i < NovelSaveManager::kBookmarkCount; ++i)
        list.push_back(&saves.slot(NovelSaveManager::kFirstBookmarkSlot + i));
    gridPage->setup(list.size(), [this, list](size_t index, Object& cell) {
        Object& copy = instantiate(*item, cell);
        if (auto* slot = copy.get<NovelSaveLoadItem>())
            slot->Init(*list.at(index), [this](NovelSaveLoadItem& tapped) { OnTap(tapped); }, index, isSave);
        // An item that hides itself takes its cell with it.
        cell.setActive(copy.activeSelf());
    });
    // Opens at the page OnClose stored, or page 0 the first time.
    CreateItems(lastPage);
    isInit = true;
}

void NovelSaveLoadView::OnClose()
{
    lastPage = gridPage->page();
    gridPage->clear();
    isInit = false;
}

void NovelSaveLoadView::CreateItems(size_t page) { gridPage->showPage(page); }

// Relies on the item copy being the first child of its cell, as OnOpen makes it. Null before the
// first opening, for a cell that is not there or is empty, and for a copy without the slot
// behaviour.
NovelSaveLoadItem* NovelSaveLoadView::GetItem(size_t index) const
{
    Object* cell = gridPage ? gridPage->cell(index) : nullptr;
    Object* copy = cell && cell->childCount() > 0 ? cell->child(size_t{0}) : nullptr;
    return copy ? copy->get<NovelSaveLoadItem>() : nullptr;
}

void NovelSaveLoadView::onBack()
{
    if (isInit)
        OnTapBack();
}

void NovelSaveLoadView::OnTap(NovelSaveLoadItem& tapped)
{
    GameController& g = game();
    size_t const index = tapped.index_;
    // Saving only asks here, and an empty slot is as good as a full one; the writing is done by
    // advSave.
    if (isSave) {
        if (auto* question = openPopUp<U9_SioriPopUp2>(siori_popup2, *g.save_window, "bookmark question"))
            question->init(index);
        return;
    }
    // The empty slot is sorted out first and silently; only a slot with a record can bring up the
    // toast of refuseUnknownStory.
    if (!tapped.data.has_data || refuseUnknownStory(g, index))
        return;
    bool const autosave = index < NovelSaveManager::kFirstBookmarkSlot;
    if (autosave && shown(SCENE_ID::U2_2)) {
        // advLoad leaves the selection alone for an autosave, so it is taken from the autosave
        // record first. The launch then picks main or side story by it.
        selectMainAutoSave(g);
        advLoad(index);
        g.GetScene(SCENE_ID::U2_2).object().setActive(false);
    } else if (autosave && shown(SCENE_ID::U3_2)) {
        selectSubAutoSave(g);
        advLoad(index);
        g.GetScene(SCENE_ID::U3_2).object().setActive(false);
    } else if (auto* question = U9_LoadPopUp::open(loadpopup, *g.save_window)) {
        question->init(index);
    }
}

void NovelSaveLoadView::OnTapBack()
{
    GameController& g = game();
    // With sinario_flg set the view the list was opened after comes back and only the bar goes.
    // Otherwise the list is closed for good and leaveSaveList settles the next screen.
    if (g.sinario_flg) {
        back();
        closeSaveLoadWindow(g);
        return;
    }
    closeSaveLoadWindow2(g);
    leaveSaveList(g);
}

void NovelSaveLoadView::advSave(size_t index)
{
    NovelPlayer* novel = player();
    std::string note;
    // The note is made from the save table's row, so that row must already describe the story
    // being saved. Slot 2 uses row 0, slot 6 row 4; at() throws for a row the table lacks.
    if (index >= NovelSaveManager::kFirstBookmarkSlot)
        note = bookmarkNote(game().save_data->adv_save.at(index - NovelSaveManager::kFirstBookmarkSlot));
    if (!novel || !novel->writeCurrentState(index, std::move(note)))
        log::error("The bookmark " + std::to_string(index) + " was not written");
    // Done after a failed write too, so the item shows what the slot really holds.
    refreshItem(index);
}

void NovelSaveLoadView::refreshItem(size_t index)
{
    NovelPlayer* novel = player();
    if (NovelSaveLoadItem* slot = GetItem(index)) {
        slot->data = novel ? novel->saves().slot(index) : NovelSaveData{};
        slot->Refresh(isSave);
    }
}

void NovelSaveLoadView::advLoad(size_t index)
{
    GameController& g = game();
    if (index >= NovelSaveManager::kFirstBookmarkSlot) {
        auto const& row = g.save_data->adv_save.at(index - NovelSaveManager::kFirstBookmarkSlot);
        // A row holds pair, kind, volume and chapter in this order. The selection must be complete
        // before the load, which chooses its routine by the kind.
        g.select_char_no = row[0];
        g.select_story_kbn = row[1];
        g.select_story_no = row[2];
        g.select_sinario_no = row[3];
    }
    close();
    // Qualified because the member of the same name hides the free function.
    qm::advLoad(g, index);
}

void NovelSaveLoadView::advLoadFromCommonMenu(size_t index)
{
    close();
    if (NovelPlayer* novel = player())
        StoryLaunch::of(game()).LoadStoryAsnyc(novel->saves().slot(index), static_cast<int>(index));
}

}
