#pragma once
// Adds every timed-reward claim of the rewards kit to the running total "MY_REWARD_KEY". Listens
// only while enabled. The total is not coins and nothing else reads it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kits/rewards/timed_rewards.h"

class IntegrationTimedRewards : public engine::Component {
public:
    void on_enable() override;
    void on_disable() override;

    void OnClaimPrizeTimedRewards(int index);

private:
    engine::Ref<kits::rewards::TimedRewards> listened_;         // the instance the listener was added to
    int                                      listener_id_ = 0;  // 0: not listening
};
