#pragma once
// Adds every daily-reward claim of the rewards kit to the running total "TotalScore". Listens
// only while enabled. The total is not coins and nothing else reads it.
#include "game/frontend/reward_hookup.h"
#include "kits/rewards/daily_rewards.h"

class IntegrationDailyRewards : public RewardHookup<kits::rewards::DailyRewards> {
public:
    IntegrationDailyRewards();

    void OnClaimPrizeDailyRewards(int day) { add_claim(day); }
};
