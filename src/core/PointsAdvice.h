#pragma once

#include "content/LocalizeString.h"
#include "data/RewardTable.h"
#include "platform/engine/Behaviour.h"

#include <string>
#include <string_view>

namespace qm {

// The part of every not-enough-points notice (Common/PointsAdvice) that tells how points are
// earned, with the amounts of the reward table, and leads straight to the main story.
class PointsAdvice : public BehaviourOf<PointsAdvice> {
public:
    static constexpr std::string_view kTypeName = "PointsAdvice";
    static inline const LocalizeString goMainStr{"メインストーリーを読む", "Read the main story"};

    void declare() override;
    void onEnable() override;

    // How points are earned, in the display language; an amount of 0 is left out.
    static std::string howToEarn(RewardTable const& table);
    // Every pop-up goes, the notice among them, and the main story's pair choice comes.
    void goMainStory();
};

}
