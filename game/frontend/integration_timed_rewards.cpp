/*
 * Sets up the shared reward hookup for timed rewards, with kMyRewardKey as the total's key and
 * claim logging switched on.
 */
#include "game/frontend/integration_timed_rewards.h"

#include "game/common/pref_keys.h"

namespace {

constexpr RewardHookupKind kTimedHookup{
    .owner      = "IntegrationTimedRewards",
    .rewards    = "timed rewards",
    .one_reward = "timed reward",
    .total_key  = game::keys::kMyRewardKey,
    .log_claim  = true,
};

}  // namespace

IntegrationTimedRewards::IntegrationTimedRewards() : RewardHookup(kTimedHookup) {}
