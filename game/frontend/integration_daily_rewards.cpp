/*
 * Sets up the shared reward hookup for daily rewards, with kTotalScore as the total's key and
 * claim logging switched off.
 */
#include "game/frontend/integration_daily_rewards.h"

#include "game/common/pref_keys.h"

namespace {

constexpr RewardHookupKind kDailyHookup{
    .owner      = "IntegrationDailyRewards",
    .rewards    = "daily rewards",
    .one_reward = "daily reward for day",
    .total_key  = game::keys::kTotalScore,
    .log_claim  = false,
};

}  // namespace

IntegrationDailyRewards::IntegrationDailyRewards() : RewardHookup(kDailyHookup) {}
