#pragma once
// Adds every timed-reward claim of the rewards kit to the running total "MY_REWARD_KEY", logging
// the claim's unit and amount. Listens only while enabled. The total is not coins and nothing else
// reads it.
#include "game/frontend/reward_hookup.h"
#include "kits/rewards/timed_rewards.h"

class IntegrationTimedRewards : public RewardHookup<kits::rewards::TimedRewards> {
public:
    IntegrationTimedRewards();

    void OnClaimPrizeTimedRewards(int index) { add_claim(index); }
};
