/*
 * Shows one entry of the timed rewards and passes claims on to it, reading the entry's state from
 * source() at each refresh.
 */
#include "kits/rewards/timed_reward_screen.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace kits::rewards {

bool TimedRewardScreen::claim() {
    TimedRewards* timed = source();
    if (!timed) {
        engine::log_error("TimedRewardScreen: no timed rewards in the loaded scenes; nothing to claim");
        return false;
    }
    const bool claimed = timed->claim(reward_index);
    // Brings the button and the text up to date at once rather than at the next frame's refresh.
    refresh();
    return claimed;
}

void TimedRewardScreen::refresh() {
    TimedRewards* timed  = source();
    const bool    exists = timed && reward_index >= 0 && reward_index < int(timed->rewards.size());
    if (claim_button) claim_button->interactable = exists && timed->can_claim(reward_index);
    if (remaining_text) remaining_text->text = exists ? remaining_text_for(timed->remaining_seconds(reward_index)) : "";
}

std::string TimedRewardScreen::remaining_text_for(double seconds) {
    // Written as a negation so that NaN also ends here and never reaches the integer cast.
    // Otherwise 3661.2 rounds up to 3662 and reads "1:01:02".
    if (!(seconds > 0)) return "Ready";
    const long long whole = (long long)std::ceil(seconds);
    char            text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

}  // namespace kits::rewards
