#pragma once

#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

// The notice that a side story has been bought, over the side-story list: the way to read it
// and, when an item came with it, the way to the room to use the item (labelled as the shop's
// bought notice labels it).
class U5_3_PopUpBuy : public BehaviourOf<U5_3_PopUpBuy> {
public:
    static constexpr std::string_view kTypeName = "U5_3_PopUpBuy";
    bool flg = false;
    std::string w_name;
    int mode = 3;
    StrItem setItem;
    ObjectRef setObj;
    ObjectRef nonSetObj;
    ObjectRef setButtonText;

    void declare() override;

    // `story` was bought with the `Sub` row `row`; `set`: together with its item.
    void init3(std::string const& story, StrItem const& row, bool set);
    // Reads the story bought from the side-story list.
    void goStory3();
    // On to the room's choice of character.
    void goRoom();
    void close();
};

}
