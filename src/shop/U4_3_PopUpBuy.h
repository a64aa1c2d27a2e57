#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string>
#include <string_view>

namespace qm {

// The small dialogs of a purchase: the bought notice (on to the room, or to the set's side
// story), the not-enough-points notice, and the shop's chooser of room-item kinds.
class U4_3_PopUpBuy : public BehaviourOf<U4_3_PopUpBuy> {
public:
    static constexpr std::string_view kTypeName = "U4_3_PopUpBuy";
    static inline const LocalizeString pointLackStr{"ポイントが不足しています。", "There is not enough points"};
    static inline const LocalizeString boughtStr{"購入しました！", "You purchased!"};
    static inline const LocalizeString clothStr{"着替えをする", "Ch. Cloth"};
    static inline const LocalizeString roomStr{"模様替えをする", "Ch. Room"};
    static inline const LocalizeString friendStr{"友達を呼ぶ", "Friend"};

    bool flg = false;
    // Who opened the not-enough notice: 2 the tip confirmation, 3 the side-story screen, 1 the
    // room editors' item dialog, else the shop's item dialog (closed with the notice).
    int kbn = 0;
    StrItem item;
    bool set = false;

    ObjectRef interiorButton;
    ObjectRef petButton;
    ObjectRef bgButton;
    ObjectRef friendButton;
    ObjectRef bgObj;
    ObjectRef bgObj2;
    ObjectRef subObj;
    ObjectRef titleText;
    ObjectRef titleText2;
    ObjectRef transitionText;
    ObjectRef roomButton;
    ObjectRef storyButton;

    void declare() override;

    // The label of the way to the room for a bought item of kind name `kind` (its PARA1): to
    // invite a friend, to redecorate, or to dress up.
    static LocalizeString const& transitionFor(std::string_view kind);

    void init(StrItem const& _item, bool _set);
    void init2();
    void init3(int _kbn);
    // The not-enough layout with another message.
    void initMessage(std::string const& text);
    void init4();
    void close();
    void close2();
    void goRoom();
    void goStory();
    void goU4_3(int _kbn);
};

}
