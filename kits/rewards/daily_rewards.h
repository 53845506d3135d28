#pragma once
// Daily rewards: one reward a calendar day (the wall clock's local date), one per day of a
// streak. Claiming on the next calendar day after the last claim advances to the next day of the
// list (after the last day the list starts again at day 0); missing a day starts the streak again
// at day 0. A clock that now reads earlier than the last claim (set back) counts as the day of the
// last claim: claimed already, the streak unchanged. Stored values no claim could have written (a
// day beyond the list, a date beyond the clock's range) are logged once and start again at day 0.
//
// One shared instance per app run: instance() finds the component in the loaded scenes and
// keeps it; a second component destroys itself with a warning. The claim state lives in the
// preference keys "rewards.daily.last_date" (the local calendar day of the last claim, days since
// 1970-01-01) and "rewards.daily.last_day" (the list index claimed then).
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "kits/rewards/claim_listeners.h"
#include "kits/rewards/reward_record.h"

namespace kits::rewards {

class DailyRewards : public engine::Component {
public:
    std::vector<RewardRecord> rewards;  // one per day of the streak, day 0 first

    static constexpr const char* kLastDateKey = "rewards.daily.last_date";
    static constexpr const char* kLastDayKey  = "rewards.daily.last_day";

    // The shared instance in the loaded scenes, or null when there is none.
    static DailyRewards* instance();

    void on_create() override;
    void on_destroy() override;

    // The day a claim gives now, or gave today when today's reward is claimed already.
    int  current_day() const;
    bool claimed_today() const;
    bool can_claim() const;
    // Claims today's reward: stores it, flushes the store and tells the listeners the day.
    // Refused (false, no listener called) when nothing is claimable.
    bool claim();

    std::optional<RewardRecord> reward(int day) const;
    int  add_listener(std::function<void(int day)> listener) { return listeners_.add(std::move(listener)); }
    void remove_listener(int id) { listeners_.remove(id); }

    // The local calendar day of a moment, as days since 1970-01-01.
    static int calendar_day(std::chrono::system_clock::time_point moment);

private:
    struct Streak {
        bool claimed_today = false;
        int  day           = 0;  // the day claimed today, else the day a claim gives
    };
    Streak streak() const;
    int    today() const;
    void   report_bad_state(const std::string& what) const;

    ClaimListeners listeners_{"DailyRewards"};
    mutable bool   reported_bad_state_ = false;  // the log line about broken stored values is written once
};

}  // namespace kits::rewards
