#pragma once

#include "core/BackKey.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/novel/NovelViews.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace qm {

class NovelPlayer;
class NovelSaveLoadItem;

// The game's bookmark list in the novel layer (the panel "SaveLoad" of the save window), over
// the novel player's saves: items 0 and 1 the autosaves (built, never shown), 2 to 6 the five
// bookmarks. In save mode a tap asks whether to bookmark the story being read there; in load
// mode whether to read on from the bookmark. Its top bar (topObj) has the title and the back
// button; the back key and the right mouse button act as that button once the list is built.
class NovelSaveLoadView : public BehaviourOf<NovelSaveLoadView>, public BackAction {
public:
    static constexpr std::string_view kTypeName = "NovelSaveLoadView";

    NovelSaveLoadView() = default;
    // A copy has its own list, built when it opens.
    NovelSaveLoadView(NovelSaveLoadView const& other);

    ObjectPtr item;
    ObjectPtr siori_popup2;
    ObjectPtr loadpopup;
    ObjectRef saveRoot;
    ObjectRef loadRoot;
    ObjectRef topObj;
    ObjectRef sceneTitleText;
    ObjectRef gridArea;
    bool isSave = false;
    bool isInit = false;
    size_t lastPage = 0;

    void declare() override;
    void onBack() override;

    // Opens the list for saving or for reading, after the view `prev` (closed meanwhile, and
    // opened again by back).
    void OpenSave(NovelViewBase* prev = nullptr);
    void OpenLoad(NovelViewBase* prev = nullptr);
    bool isOpen() const;
    void close();
    // Closes the list and reopens the view it was opened after, if any.
    void back();
    void CreateItems(size_t page);
    NovelSaveLoadItem* GetItem(size_t index) const;

    void OnTap(NovelSaveLoadItem& tapped);
    void OnTapBack();

    // The story being read into the item's slot.
    void advSave(size_t index);
    // The item shown again from its slot as it now stands.
    void refreshItem(size_t index);
    // Resumes the item's save: a bookmark with the selection its record names, an autosave with
    // the selection as it stands.
    void advLoad(size_t index);
    // Resumes the item's save after the story being read has ended.
    void advLoadFromCommonMenu(size_t index);

private:
    class View;
    void OnOpen();
    void OnClose();
    void open(bool save, NovelViewBase* prev);
    NovelPlayer* player() const;

    std::shared_ptr<View> view_;
    std::shared_ptr<NovelGrid> gridPage;
};

}
