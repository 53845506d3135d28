#include "game/frontend/integration_daily_rewards.h"

#include <string>

#include "engine/core/log.h"
#include "game/common/pref_keys.h"
#include "game/shell/stored_total.h"

using kits::rewards::DailyRewards;

void IntegrationDailyRewards::on_enable() {
    DailyRewards* rewards = DailyRewards::instance();
    if (!rewards) {
        engine::log_warning("IntegrationDailyRewards: no daily rewards in the loaded scenes; claims are not counted");
        return;
    }
    engine::Ref<IntegrationDailyRewards> self(this);
    listened_    = rewards;
    listener_id_ = rewards->add_listener([self](int day) {
        if (self) self->OnClaimPrizeDailyRewards(day);
    });
}

void IntegrationDailyRewards::on_disable() {
    if (listened_ && listener_id_ != 0) listened_->remove_listener(listener_id_);
    listened_    = {};
    listener_id_ = 0;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    DailyRewards* rewards = DailyRewards::instance();
    const auto    record  = rewards ? rewards->reward(day) : std::nullopt;
    if (!record) {
        engine::log_error("IntegrationDailyRewards: no daily reward for day " + std::to_string(day) + "; nothing added");
        return;
    }
    shell::add_to_stored_total(game::keys::kTotalScore, record->amount);
}
