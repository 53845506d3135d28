/*
 * Derives the streak afresh on each query from the two stored values, the date and the list index
 * of the last claim; no copy of it is held in memory. streak() is where both are read, and
 * current_day(), claimed_today(), can_claim() and claim() go through it, so they judge the state
 * by the same rules. claim() writes the pair that the next streak() call reads.
 */
#include "kits/rewards/daily_rewards.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "kits/rewards/single_instance.h"

namespace kits::rewards {

namespace {

SingleInstance<DailyRewards> daily_instance{"DailyRewards"};

}  // namespace

DailyRewards* DailyRewards::instance() { return daily_instance.get(); }

void DailyRewards::on_create() { daily_instance.claim(*this); }

void DailyRewards::on_destroy() { daily_instance.release(*this); }

// Settles the local date first and counts days from that, so a switch to or from summer time
// neither skips nor doubles a day. A moment on 2 January 1970 local time gives 1, whatever the
// hour.
int DailyRewards::calendar_day(std::chrono::system_clock::time_point moment) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm     local{};
    localtime_r(&seconds, &local);
    std::chrono::year_month_day date{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{unsigned(local.tm_mon + 1)},
                                     std::chrono::day{unsigned(local.tm_mday)}};
    return int(std::chrono::sys_days{date}.time_since_epoch().count());
}

int DailyRewards::today() const { return calendar_day(engine().wall_clock().now()); }

namespace {

// Calendar days the wall clock can read (it saturates at about the years 1678 and 2262); a stored
// date outside them was not written by a claim.
constexpr int kEarliestDay = -106'000;
constexpr int kLatestDay   = 106'000;

}  // namespace

void DailyRewards::report_bad_state(const std::string& what) const {
    // Every query runs streak(), so without the flag one bad value would fill the log.
    if (!reported_bad_state_)
        engine::log_error("DailyRewards: " + what + "; the streak starts again at day 0");
    reported_bad_state_ = true;
}

DailyRewards::Streak DailyRewards::streak() const {
    auto& store = engine::prefs();
    if (!store.has_key(kLastDateKey)) return {};  // never claimed
    const int count = int(rewards.size());
    // Must come before the % count below, which would divide by zero.
    if (count == 0) return {};
    const int last_date = store.get_int(kLastDateKey, 0);
    // The default of -1 makes a date stored without a day fail the range check below.
    const int last_day  = store.get_int(kLastDayKey, -1);
    if (last_day < 0 || last_day >= count) {
        report_bad_state("stored day " + std::to_string(last_day) + " is not one of the " + std::to_string(count) + " days");
        return {};
    }
    if (last_date < kEarliestDay || last_date > kLatestDay) {
        report_bad_state("stored date " + std::to_string(last_date) + " is no calendar day the clock can read");
        return {};
    }
    const int days_since = today() - last_date;  // both within the clock's days: no overflow
    if (days_since <= 0) return {true, last_day};  // today, or a clock set back before the last claim
    // With 7 rewards, index 2 claimed yesterday gives 3, and index 6 gives (6 + 1) % 7 = 0.
    if (days_since == 1) return {false, (last_day + 1) % count};
    return {};  // a missed day
}

int  DailyRewards::current_day() const { return streak().day; }
bool DailyRewards::claimed_today() const { return streak().claimed_today; }
bool DailyRewards::can_claim() const { return !rewards.empty() && !streak().claimed_today; }

bool DailyRewards::claim() {
    if (rewards.empty()) {
        engine::log_warning("DailyRewards: the reward list on '" + object().name + "' is empty; nothing to claim");
        return false;
    }
    const Streak now = streak();
    if (now.claimed_today) return false;
    auto& store = engine::prefs();
    store.set_int(kLastDateKey, today());
    store.set_int(kLastDayKey, now.day);
    store.flush();
    // The stored pair is valid again, so a later bad value gets its own log line.
    reported_bad_state_ = false;
    // Called after the store is written, so a listener that queries the state finds this claim in
    // it.
    listeners_.notify(now.day);
    return true;
}

std::optional<RewardRecord> DailyRewards::reward(int day) const {
    if (day < 0 || day >= int(rewards.size())) {
        engine::log_warning("DailyRewards: no reward for day " + std::to_string(day));
        return std::nullopt;
    }
    return rewards[std::size_t(day)];
}

}  // namespace kits::rewards
