// Daily and timed claim rules, their listeners and the shared instances.
#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "kits/rewards/daily_rewards.h"
#include "kits/rewards/timed_rewards.h"
#include "tests/support/reward_clock.h"
#include "tests/support/fixture.h"

using kits::rewards::DailyRewards;
using kits::rewards::RewardRecord;
using kits::rewards::TimedRewards;

using reward_tests::local_noon;

namespace {

constexpr double kDay = 24 * 3600;

class RewardsTest : public testing_support::EngineTest {
protected:
    RewardsTest() { engine().wall_clock().set_frozen(local_noon()); }

    DailyRewards& make_daily(int days = 3) {
        auto& d = make("daily").add<DailyRewards>();
        for (int i = 0; i < days; ++i) d.rewards.push_back({"coins", 100 * (i + 1), "coin"});
        return d;
    }
    TimedRewards& make_timed() {
        auto& t = make("timed").add<TimedRewards>();
        t.rewards = {{{"gems", 50, "gem"}, 600}, {{"coins", 10, "coin"}, 60}};
        return t;
    }
    void pass(double seconds) { engine().wall_clock().advance(seconds); }
};

TEST_F(RewardsTest, DailyClaimsFollowTheCalendar) {
    auto& daily = make_daily(3);
    std::vector<int> claimed;
    daily.add_listener([&](int day) { claimed.push_back(day); });

    EXPECT_TRUE(daily.can_claim());
    EXPECT_TRUE(daily.claim());
    EXPECT_FALSE(daily.claim()) << "a second claim on the same day";
    pass(11 * 3600);  // 23:00, still the same day
    EXPECT_FALSE(daily.can_claim());
    EXPECT_EQ(daily.current_day(), 0);

    pass(2 * 3600);   // past midnight: the next day of the streak
    EXPECT_EQ(daily.current_day(), 1);
    EXPECT_TRUE(daily.claim());
    pass(kDay);
    EXPECT_TRUE(daily.claim());
    pass(kDay);
    EXPECT_EQ(daily.current_day(), 0) << "after the last day the list starts again";
    EXPECT_TRUE(daily.claim());

    pass(2 * kDay);   // a day missed
    EXPECT_EQ(daily.current_day(), 0);
    EXPECT_TRUE(daily.claim());
    EXPECT_EQ(claimed, (std::vector<int>{0, 1, 2, 0, 0}));
}

TEST_F(RewardsTest, DailyStreakSurvivesARestartAndBadStoredValues) {
    make_daily(3).claim();
    restart();
    engine().wall_clock().set_frozen(local_noon() + std::chrono::hours(24));
    auto& again = make_daily(3);
    EXPECT_EQ(again.current_day(), 1);

    engine::prefs().set_int(DailyRewards::kLastDayKey, 7);  // beyond the list
    EXPECT_EQ(again.current_day(), 0);
    EXPECT_TRUE(again.can_claim());
    EXPECT_TRUE(logged("streak starts again at day 0", engine::LogLevel::error));

    engine().wall_clock().set_frozen(local_noon() - std::chrono::hours(72));  // clock set back
    engine::prefs().set_int(DailyRewards::kLastDayKey, 1);
    EXPECT_EQ(again.current_day(), 0);
    EXPECT_TRUE(again.claim());
}

TEST_F(RewardsTest, EmptyDailyListRefusesClaims) {
    auto& daily = make_daily(0);
    int   calls = 0;
    daily.add_listener([&](int) { ++calls; });
    EXPECT_FALSE(daily.can_claim());
    EXPECT_FALSE(daily.claim());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(engine::prefs().has_key(DailyRewards::kLastDateKey));
}

TEST_F(RewardsTest, TimedClaimWaitsForItsInterval) {
    auto& timed = make_timed();
    std::vector<int> claimed;
    timed.add_listener([&](int index) { claimed.push_back(index); });

    EXPECT_TRUE(timed.claim(0)) << "never claimed: ready at once";
    EXPECT_FALSE(timed.claim(0));
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 600);
    EXPECT_TRUE(timed.can_claim(1)) << "entries run independently";
    pass(599);
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 1);
    EXPECT_FALSE(timed.claim(0));
    pass(1);
    EXPECT_TRUE(timed.claim(0));
    EXPECT_EQ(claimed, (std::vector<int>{0, 0}));
    pass(900);
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 0) << "time left never goes below zero";

    for (int bad : {-1, 2}) {
        EXPECT_FALSE(timed.claim(bad));
        EXPECT_FALSE(timed.reward(bad).has_value());
    }
    EXPECT_EQ(claimed.size(), 2u);
}

// A claim is on disk when it returns: a game killed right after it cannot pay the reward again.
TEST_F(RewardsTest, ATimedClaimIsSavedAtOnce) {
    ASSERT_TRUE(make_timed().claim(0));
    restart();  // no quit, no flush: as after a kill
    engine().wall_clock().set_frozen(local_noon());
    EXPECT_FALSE(make_timed().can_claim(0));
}

TEST_F(RewardsTest, TimedStoredTimesThatCannotBeTrusted) {
    // Text that is not wholly a number of seconds counts as never claimed, reported once per key.
    const std::string now_text = std::to_string(engine().wall_clock().unix_seconds());
    for (const std::string& text : {std::string("soon"), std::string(), now_text + "x", " " + now_text,
                                    std::string("99999999999999999999")}) {
        SCOPED_TRACE("stored '" + text + "'");
        restart();
        engine().wall_clock().set_frozen(local_noon());
        auto& timed = make_timed();
        engine::prefs().set_string(TimedRewards::last_claim_key(0), text);
        log().take_new_lines();
        EXPECT_TRUE(timed.can_claim(0));
        EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 0);
        int reports = 0;
        for (auto& line : log().take_new_lines())
            reports += line.level == engine::LogLevel::error && line.text.find("does not hold a time") != std::string::npos;
        EXPECT_EQ(reports, 1) << "reported once, not at every read";
    }

    restart();
    engine().wall_clock().set_frozen(local_noon());
    auto& timed = make_timed();
    const long long now = engine().wall_clock().unix_seconds();
    engine::prefs().set_string(TimedRewards::last_claim_key(1), std::to_string(now + 100000));
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(1), 60) << "a future claim waits one interval, not longer";
    pass(60);
    EXPECT_TRUE(timed.claim(1));
}

// Extreme stored dates and times are only far in the past or the future (the sanitizer build
// would stop on an overflow in the arithmetic).
TEST_F(RewardsTest, ExtremeStoredDatesAndTimesCountAsLongAgoOrClampedToNow) {
    for (int date : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(date);
        restart();
        engine().wall_clock().set_frozen(local_noon());
        auto& daily = make_daily();
        engine::prefs().set_int(DailyRewards::kLastDateKey, date);
        engine::prefs().set_int(DailyRewards::kLastDayKey, 1);
        EXPECT_EQ(daily.current_day(), 0) << "no streak from a date that far off";
        EXPECT_TRUE(daily.can_claim());
    }
    for (long long time : {std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max()}) {
        SCOPED_TRACE(time);
        restart();
        engine().wall_clock().set_frozen(local_noon());
        auto& timed = make_timed();
        engine::prefs().set_string(TimedRewards::last_claim_key(0), std::to_string(time));
        EXPECT_EQ(timed.can_claim(0), time < 0) << "long ago: ready; in the future: counted as claimed now";
    }
}

TEST_F(RewardsTest, ListenersAreRemovedByIdAndFaultsAreContained) {
    auto& daily = make_daily(2);
    int   first = 0, second = 0;
    int   id    = daily.add_listener([&](int) { ++first; });
    daily.add_listener([&](int) { throw std::runtime_error("listener broke"); });
    daily.add_listener([&](int) { ++second; });
    daily.remove_listener(id);

    EXPECT_TRUE(daily.claim());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "a throwing listener does not stop the others";
    EXPECT_TRUE(logged("listener broke", engine::LogLevel::error));
}

TEST_F(RewardsTest, LookupGivesTheRecordOfADay) {
    auto& daily = make_daily(3);
    auto  r     = daily.reward(2);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->unit, "coins");
    EXPECT_EQ(r->amount, 300);
    EXPECT_FALSE(daily.reward(3).has_value());
}

TEST_F(RewardsTest, OneSharedInstancePerKind) {
    EXPECT_EQ(DailyRewards::instance(), nullptr);
    auto& first = make_daily();
    EXPECT_EQ(DailyRewards::instance(), &first);
    auto& extra = make("extra").add<DailyRewards>();
    (void)extra;
    run_frames(1);
    EXPECT_EQ(DailyRewards::instance(), &first);
    EXPECT_EQ(engine().find_all<DailyRewards>().size(), 1u);
    EXPECT_TRUE(logged("second instance", engine::LogLevel::warning));

    auto& timed = make_timed();
    EXPECT_EQ(TimedRewards::instance(), &timed);
    engine().destroy(timed.object());
    run_frames(1);
    EXPECT_EQ(TimedRewards::instance(), nullptr);

    restart();
    EXPECT_EQ(DailyRewards::instance(), nullptr) << "a new app run starts without one";
}

}  // namespace
