#pragma once
// The kit's own timed-reward screen for one entry of the timed rewards: a claim button that is
// clickable once the entry is ready, and the time left until then ("Ready" when it is).
#include <string>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "kits/rewards/reward_screen.h"
#include "kits/rewards/timed_rewards.h"

namespace kits::rewards {

class TimedRewardScreen : public RewardScreen<TimedRewards> {
public:
    int                       reward_index = 0;
    engine::Ref<engine::Text> remaining_text;  // "Ready", or the time left as H:MM:SS; empty for an unknown entry

    // Claims the entry once it is ready; the button is clickable only then.
    bool claim() override;
    void refresh() override;

    // Time left as hours, minutes and seconds, seconds rounded up; "Ready" at zero.
    static std::string remaining_text_for(double seconds);
};

}  // namespace kits::rewards
