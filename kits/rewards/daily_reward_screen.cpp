/*
 * Connects the daily rewards to the screen's texts and button: claim takes today's reward, adds
 * its amount to the stored total score and then redraws through refresh. refresh reads the day and
 * claim state afresh from the source each time, and without a source it only disables the button.
 */
#include "kits/rewards/daily_reward_screen.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/store/preferences.h"

namespace kits::rewards {

namespace {

// Adds to a stored total, saturating at the int range rather than wrapping.
void add_to_total(const char* key, int amount) {
    auto&              store = engine::prefs();
    // Summed in 64 bits so that the clamp sees the true value: 2147483000 + 1000 is stored as
    // 2147483647.
    const std::int64_t sum   = std::int64_t(store.get_int(key, 0)) + amount;
    const std::int64_t low   = std::numeric_limits<int>::min();
    const std::int64_t high  = std::numeric_limits<int>::max();
    store.set_int(key, int(sum < low ? low : sum > high ? high : sum));
    store.flush();
}

}  // namespace

bool DailyRewardScreen::claim() {
    DailyRewards* daily = source();
    if (!daily) {
        engine::log_error("DailyRewardScreen: no daily rewards in the loaded scenes; nothing to claim");
        return false;
    }
    const int  day    = daily->current_day();
    const auto reward = daily->reward(day);
    // The reward is looked up before claiming, so a day without one claims nothing, and the total
    // grows only once the claim has succeeded.
    if (!reward || !daily->claim()) return false;
    add_to_total(kTotalScoreKey, reward->amount);
    refresh();
    return true;
}

void DailyRewardScreen::refresh() {
    DailyRewards* daily = source();
    if (!daily) {
        if (claim_button) claim_button->interactable = false;
        return;
    }
    const int  today         = daily->current_day();
    const bool claimed_today = daily->claimed_today();
    // The shorter list sets the limit, so spare texts or rewards are left alone.
    const auto count         = std::min(day_texts.size(), daily->rewards.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!day_texts[i]) continue;
        const int  day     = int(i);
        // Days before today count as claimed: with today at 2, days 0 and 1 do, and day 2 only
        // after its claim.
        const bool claimed = day < today || (day == today && claimed_today);
        day_texts[i]->text = day_text(day, daily->rewards[i], claimed, day == today);
    }
    const bool can_claim = daily->can_claim();
    if (claim_button) claim_button->interactable = can_claim;
    if (status_text) status_text->text = can_claim ? "Claim day " + std::to_string(today + 1) : "Come back tomorrow";
}

std::string DailyRewardScreen::day_text(int day, const RewardRecord& reward, bool claimed, bool today) {
    std::string text = "Day " + std::to_string(day + 1) + "\n" + std::to_string(reward.amount) + " " + reward.unit;
    if (claimed) text += "\nclaimed";
    else if (today) text += "\ntoday";
    return text;
}

}  // namespace kits::rewards
