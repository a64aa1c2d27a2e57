#pragma once

#include "content/LocalizeString.h"
#include "content/StrItem.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace qm {

// The purchase of one side story with points: its price, the balance, and "buy" or "close".
// Its labels are "Bg/Name" (the question with the price) and "Bg/Point" (the balance).
class U3_PopUpBuyTan : public BehaviourOf<U3_PopUpBuyTan> {
public:
    static constexpr std::string_view kTypeName = "U3_PopUpBuyTan";

    LocalizeString ownedPointsFmt{"※現在、<size=40>{0}</size>ポイントお持ちです", "*You have <size=40>{0}</size> points"};
    LocalizeString buyPointFmt{"<size=50>{0}</size>ポイントで購入しますか？", "Will you buy at <size=50>{0}</size> points?"};
    // Taps are taken once the fade-in is over, and no more once the dialog closes.
    bool flg = false;
    std::string w_name;
    StrItem item;
    int point = 0;

    void declare() override;
    void start() override { showBalance(); }
    void update(float) override { showBalance(); }

    void init(std::string const& name, StrItem const& row);
    void ok();
    void close();

private:
    void showBalance();
    // Whether the story's price could be read; a story without one is not sold.
    bool priced_ = false;
};

// The notice that the balance does not cover a price (or, with `message`, another reason nothing
// was bought); it closes by its button.
class U3_PopUpPointNo : public BehaviourOf<U3_PopUpPointNo> {
public:
    static constexpr std::string_view kTypeName = "U3_PopUpPointNo";

    bool flg = false;

    void declare() override;
    void init();
    void init(LocalizeString const& message);
    void close();
};

}
