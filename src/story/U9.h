#pragma once

#include "core/BackKey.h"
#include "core/Scene.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The favourite stories: ten slots, each remembering a volume of a pair's main story or a side
// story. Opened for saving from inside a story (a tap asks whether to keep the story being read
// there) or for reading (a tap on a filled slot asks whether to read it from its start). Its
// slots are placed under "Story/Viewport/Content"; its own top bar has the title and the back
// button, which the back key presses.
class U9 : public SceneOf<U9>, public BackAction {
public:
    static constexpr std::string_view kTypeName = "U9";
    static constexpr int kSlots = 10;

    bool flg = false;
    ObjectPtr item;
    ObjectPtr popup2;
    ObjectPtr loadpopup;

    void declare() override;
    void onBack() override { BackToTop(); }

    void setItem(bool save);
    void close();
    void BackToTop();
    void popUp2(int no);
    bool getFlg() const { return flg; }
    // The slot of that number; null when the list is not built.
    Object* slot(int no) const;

private:
    Object& content() const;
};

}
