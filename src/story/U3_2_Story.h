#pragma once

#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

class SaveData;
class Str;

// A side story of the side-story list. Its object is named by the story's id; its parts are
// found below it: "Title", "Desc", "NewMark" (with "Text"), "Mi" (while not owned: "Mi/Buy"
// with the price on "Mi/Buy/Text", and "Mi/Set") and "Yomu" (the read button once owned).
class U3_2_Story : public BehaviourOf<U3_2_Story> {
public:
    static constexpr std::string_view kTypeName = "U3_2_Story";
    // Days after its release a story not owned keeps its NEW mark.
    static constexpr int kNewDays = 10;

    StrItem item;
    ObjectRef newMarkObj;
    ObjectRef releaseDateText;
    ObjectRef miObj;
    ObjectRef yomuObj;
    ObjectRef setObj;
    ObjectRef titleText;
    ObjectRef descText;
    ObjectRef priceText;

    void declare() override;

    // Keeps the row and shows the NEW mark of a story not owned released kNewDays ago or later.
    void init(StrItem const& row);
    // Owned: the read button; not owned: the price, the buy button and, when offered, the set.
    void showOwnership(bool owned, bool set_offered);
    void goStory();
    void buyTan();
    // The shop's item dialog for the story's set: its item and the story together.
    void buySet();

    // Whether the story's set is offered beside it: it has a set price and its item is one the
    // player does not own yet.
    static bool offersSet(StrItem const& row, Str const& str, SaveData const& record);
};

}
