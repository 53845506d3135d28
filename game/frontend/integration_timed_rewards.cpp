#include "game/frontend/integration_timed_rewards.h"

#include <string>

#include "engine/core/log.h"
#include "game/common/pref_keys.h"
#include "game/shell/stored_total.h"

using kits::rewards::TimedRewards;

void IntegrationTimedRewards::on_enable() {
    TimedRewards* rewards = TimedRewards::instance();
    if (!rewards) {
        engine::log_warning("IntegrationTimedRewards: no timed rewards in the loaded scenes; claims are not counted");
        return;
    }
    engine::Ref<IntegrationTimedRewards> self(this);
    listened_    = rewards;
    listener_id_ = rewards->add_listener([self](int index) {
        if (self) self->OnClaimPrizeTimedRewards(index);
    });
}

void IntegrationTimedRewards::on_disable() {
    if (listened_ && listener_id_ != 0) listened_->remove_listener(listener_id_);
    listened_    = {};
    listener_id_ = 0;
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    TimedRewards* rewards = TimedRewards::instance();
    const auto    record  = rewards ? rewards->reward(index) : std::nullopt;
    if (!record) {
        engine::log_error("IntegrationTimedRewards: no timed reward " + std::to_string(index) + "; nothing added");
        return;
    }
    engine::log_info(record->unit);
    engine::log_info(std::to_string(record->amount));
    shell::add_to_stored_total(game::keys::kMyRewardKey, record->amount);
}
