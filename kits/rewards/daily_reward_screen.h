#pragma once
// The kit's own daily-reward screen: one text per day of the list (the reward, and whether the
// day is claimed or is today's), and a claim button that is clickable while today's reward is
// still to be claimed. A claim through the screen also adds the amount to the store's
// "TotalScore" (read with default 0, write, flush).
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "kits/rewards/daily_rewards.h"
#include "kits/rewards/reward_screen.h"

namespace kits::rewards {

class DailyRewardScreen : public RewardScreen<DailyRewards> {
public:
    std::vector<engine::Ref<engine::Text>> day_texts;    // one per day of the list, day 0 first
    engine::Ref<engine::Text>              status_text;  // optional: what the button would do

    static constexpr const char* kTotalScoreKey = "TotalScore";

    // Claims today's reward; false when nothing is claimable.
    bool claim() override;
    void refresh() override;

    // The text of one day: its number from 1, the reward, and its state.
    static std::string day_text(int day, const RewardRecord& reward, bool claimed, bool today);
};

}  // namespace kits::rewards
