#pragma once
// Adds every daily-reward claim of the rewards kit to the running total "TotalScore". Listens
// only while enabled. The total is not coins and nothing else reads it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "kits/rewards/daily_rewards.h"

class IntegrationDailyRewards : public engine::Component {
public:
    void on_enable() override;
    void on_disable() override;

    void OnClaimPrizeDailyRewards(int day);

private:
    engine::Ref<kits::rewards::DailyRewards> listened_;         // the instance the listener was added to
    int                                      listener_id_ = 0;  // 0: not listening
};
