#pragma once

#include "content/LocalizeString.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <string_view>

namespace qm {

// The tip card of the item list: opens the choice of a tip.
class U4_3_Tip : public BehaviourOf<U4_3_Tip> {
public:
    static constexpr std::string_view kTypeName = "U4_3_Tip";
    ObjectPtr tip_popup;

    void declare() override;
    void showTipWindow();
};

// The choice of the tip's amount, with the balance; the amounts are the arguments of its buttons.
class U4_3_PopUpTip : public BehaviourOf<U4_3_PopUpTip> {
public:
    static constexpr std::string_view kTypeName = "U4_3_PopUpTip";
    static inline const LocalizeString currentPointStrFmt{"現在<size=50>{0}</size>ポイント", "{0} Points"};
    ObjectPtr tip_ok;
    bool flg = false;

    void declare() override;
    void update(float) override;
    void init();
    void selectItem(int _cnt);
    void close();
};

// The confirmation of a tip of `point` points.
class U4_3_PopUpTipOk : public BehaviourOf<U4_3_PopUpTipOk> {
public:
    static constexpr std::string_view kTypeName = "U4_3_PopUpTipOk";
    static inline const LocalizeString confirmFmt{
        "<size=50>{0}</size>ポイントのチップを贈りますか？", "Give a tip of <size=50>{0}</size> points?"};
    ObjectPtr thanks;
    ObjectPtr point_no;
    ObjectRef text;
    bool flg = false;
    int point = 0;

    void declare() override;
    void init(int _point);
    void ok();
    void close();
};

// The thanks for a tip.
class U4_3_TipThanks : public BehaviourOf<U4_3_TipThanks> {
public:
    static constexpr std::string_view kTypeName = "U4_3_TipThanks";
    bool flg = false;

    void declare() override;
    void init();
    void close();
};

}
