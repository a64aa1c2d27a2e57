#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <optional>
#include <string_view>
#include <vector>

namespace qm {

// The room editors' pop-ups. Each fades in over 0.25 s and takes taps once it has (`flg`);
// closing fades it out and destroys it.

// The purchase pop-up of an item not owned yet: the item alone at its own price or, where the
// item comes with a side story not owned, the set at the story's price.
class U5_3_PupUpItem2 : public BehaviourOf<U5_3_PupUpItem2> {
public:
    static constexpr std::string_view kTypeName = "U5_3_PupUpItem2";
    static inline const LocalizeString subStorySetFmt{
        "サブストーリー{0}が読めるようになります。", "You will be able to read sub story {0}."};
    static inline const LocalizeString ownedPointsFmt{
        "※現在、<size=40>{0}</size>ポイントお持ちです", "*You have <size=40>{0}</size> points"};
    static inline const LocalizeString buyPointFmt{
        "<size=50>{0}</size>ポイントで購入しますか？", "Will you buy at <size=50>{0}</size> points?"};
    static inline const LocalizeString pointFmt{"{0}<size=60%> ポイント", "{0}<size=60%> Points"};
    static inline const LocalizeString notEnoughStr{"ポイントが足りません", "You do not have enough points"};

    std::optional<StrItem> item;
    bool flg = false;
    bool setAvailable = false;
    int point = 0;
    int pointSet = 0;
    std::vector<ObjectRef> onlyItemObjs;
    std::vector<ObjectRef> setItemObjs;

    void declare() override;
    void update(float) override;

    // mode 1: a setup.
    void init(StrItem const& row, int mode, bool set);
    void buy();
    void buySet();
    void close();

private:
    void bought(bool asSet);
    // The balance is short: said in place of the question.
    void notEnough();
};

// The info pop-up of an owned item, with the way to read the side story it came with.
class U5_3_PupUpItem : public BehaviourOf<U5_3_PupUpItem> {
public:
    static constexpr std::string_view kTypeName = "U5_3_PupUpItem";

    std::optional<StrItem> item;
    bool flg = false;

    void declare() override;
    void init(StrItem const& row, int mode, bool set);
    void goStory();
    void close();
};

// The editors' save check: the outfit is already in the record; it offers the way back.
class U5_3_PopUpCheck : public BehaviourOf<U5_3_PopUpCheck> {
public:
    static constexpr std::string_view kTypeName = "U5_3_PopUpCheck";

    bool flg = false;

    void declare() override;
    void init();
    void cancel() { close(); }
    void close();
    void goRoom();
};

}
