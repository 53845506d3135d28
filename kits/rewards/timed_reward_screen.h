#pragma once
// The kit's own timed-reward screen for one entry of the timed rewards: a claim button that is
// clickable once the entry is ready, and the time left until then ("Ready" when it is).
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kits/rewards/timed_rewards.h"

namespace kits::rewards {

class TimedRewardScreen : public engine::Component {
public:
    engine::Ref<TimedRewards>   rewards;         // empty: the shared instance
    int                         reward_index = 0;
    engine::Ref<engine::Button> claim_button;    // clickable while the entry is ready
    engine::Ref<engine::Text>   remaining_text;  // "Ready", or the time left as H:MM:SS; empty for an unknown entry

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    bool claim();
    void refresh();

    // Time left as hours, minutes and seconds, seconds rounded up; "Ready" at zero.
    static std::string remaining_text_for(double seconds);

private:
    TimedRewards* source() const;

    int click_listener_ = 0;  // id on claim_button's click listeners; 0 while not listening
};

}  // namespace kits::rewards
