#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The room editors' pop-ups. Each fades in over 0.25 s and takes taps once it has (`flg`);
// closing fades it out and destroys it. They serve every editor: the kind shown is the game
// controller's `select_item_kbn` (clothes, 7 to 9 the room items, 14 a friend).

// The purchase pop-up of an item not owned yet: the item alone at its own price or, where the
// item comes with a side story not owned, the set at the story's price. A purchase records the
// item in the owned list of its kind and tells the tile of the editor showing it (`setBuy`);
// a short balance opens the shop's not-enough-points notice over it.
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

    std::optional<StrItem> item;
    bool flg = false;
    bool setAvailable = false;
    int point = 0;
    int pointSet = 0;
    std::vector<ObjectRef> onlyItemObjs;
    std::vector<ObjectRef> setItemObjs;
    ObjectPtr popup_buy2;  // the shop's not-enough-points notice

    void declare() override;
    void update(float) override;

    // An item of kind `select_item_kbn`; mode 1: a setup.
    void init(StrItem const& row, int mode, bool set);
    // A friend not owned yet; `id` is its tile's name.
    void init5(StrItem const& row, std::string const& id, bool set);
    void buy();
    void buySet();
    void close();

private:
    void fill(StrItem const& row, int kind, int mode, bool set);
    void buyAs(bool asSet);
    void bought(bool asSet);
};

// The info pop-up of an owned item, with the way to read the side story it came with.
class U5_3_PupUpItem : public BehaviourOf<U5_3_PupUpItem> {
public:
    static constexpr std::string_view kTypeName = "U5_3_PupUpItem";

    std::optional<StrItem> item;
    bool flg = false;

    void declare() override;
    // An item of kind `select_item_kbn`; mode 1: a setup.
    void init(StrItem const& row, int mode, bool set);
    // A friend tile: `id` 1 to 8 a main character (a tile without a row), else the friend `row`.
    void init5(std::optional<StrItem> const& row, std::string const& id, bool set);
    // Reads the side story the item came with, in the reading mode of the record.
    void goStory();
    void close();

private:
    void showStoryLine(bool set);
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
