#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace qm {

class U4_3_PopUpBuy;

// The item dialog: an item, or a set of an item and its side story, with its price and the
// balance, and the button that buys it.
class U4_3_PopUpItem : public BehaviourOf<U4_3_PopUpItem> {
public:
    static constexpr std::string_view kTypeName = "U4_3_PopUpItem";
    static inline const LocalizeString ownedPointsFmt{
        "※現在、<size=40>{0}</size>ポイントお持ちです", "*You have <size=40>{0}</size> points"};
    static inline const LocalizeString buyPointFmt{
        "<size=50>{0}</size>ポイントで購入しますか？", "Will you buy at <size=50>{0}</size> points?"};
    static inline const LocalizeString subStorySetFmt{
        "サブストーリー{0}が読めるようになります。", "You will be able to read sub story {0}."};
    static inline const LocalizeString refusedStr{
        "購入を記録できませんでした。ポイントは使われていません。", "The purchase could not be recorded. No points were spent."};

    ObjectPtr popup_buy;
    bool flg = false;
    StrItem item;
    std::string point = "0";
    int kbn = 0;
    int kbn2 = 1;
    bool set = false;
    std::function<void()> onSetBought;

    ObjectRef pointText;
    ObjectRef titleText;
    ObjectRef descText;
    ObjectRef subText;
    ObjectRef priceText;
    ObjectRef thumbImage;
    ObjectRef substoryObj;
    ObjectRef subMarkObj;

    void declare() override;
    void update(float) override;

    void init(StrItem const& _item, int _kbn, int _kbn2, bool _set);
    // The set of the side story `_item` (its row of the side-story table), bought from the
    // side-story screen; `bought` runs once the set is the player's, so that screen can show it
    // and say so (without it the shop's bought notice says so).
    void init3(std::string const& _str, StrItem const& _item, std::function<void()> bought = {});
    void buy();
    void close();

private:
    void showStoryNote(std::string const& story);
    void setDescription(StrItem const& row);
    void buyInShop();
    void buySetOfStory();
    U4_3_PopUpBuy* openNotice();
    void showRefusal();
};

}
