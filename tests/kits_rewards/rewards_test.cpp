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

    // Day i pays 100 * (i + 1) coins, so each day can be told by its amount. Zero days gives the
    // empty list that has to refuse claims.
    DailyRewards& make_daily(int days = 3) {
        auto& d = make("daily").add<DailyRewards>();
        for (int i = 0; i < days; ++i) d.rewards.push_back({"coins", 100 * (i + 1), "coin"});
        return d;
    }
    // Two entries with different intervals, 600 and 60 seconds, so that a mix-up of their times or
    // their stored keys would show.
    TimedRewards& make_timed() {
        auto& t = make("timed").add<TimedRewards>();
        t.rewards = {{{"gems", 50, "gem"}, 600}, {{"coins", 10, "coin"}, 60}};
        return t;
    }
    // No frame is run here: the rules are asked directly after the clock moves and have to work
    // from its present time.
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
    // While nothing can be claimed, current_day() stays on the day already claimed. It moves on
    // when the next calendar day begins.
    EXPECT_EQ(daily.current_day(), 0);

    // The clock now reads 01:00, just 13 hours after the claim. The date decides, not a wait of 24
    // hours.
    pass(2 * 3600);   // past midnight: the next day of the streak
    EXPECT_EQ(daily.current_day(), 1);
    EXPECT_TRUE(daily.claim());
    pass(kDay);
    EXPECT_TRUE(daily.claim());
    pass(kDay);
    EXPECT_EQ(daily.current_day(), 0) << "after the last day the list starts again";
    EXPECT_TRUE(daily.claim());

    // The claim before this gave day 0, so a claim on the very next day would give day 1. With a
    // day left out the streak falls back to 0.
    pass(2 * kDay);   // a day missed
    EXPECT_EQ(daily.current_day(), 0);
    EXPECT_TRUE(daily.claim());
    // The refused second claim has left no entry: listeners hear of successful claims alone, with
    // the day that was given.
    EXPECT_EQ(claimed, (std::vector<int>{0, 1, 2, 0, 0}));
}

TEST_F(RewardsTest, DailyStreakSurvivesARestartAndBadStoredValues) {
    make_daily(3).claim();
    restart();
    // The clock is set again after the restart, one day past the claim, so the stored streak has
    // to lead on to day 1.
    engine().wall_clock().set_frozen(local_noon() + std::chrono::hours(24));
    auto& again = make_daily(3);
    EXPECT_EQ(again.current_day(), 1);

    // The stored date is still yesterday's, so the day alone is at fault. It must not be used as
    // an index into the three rewards.
    engine::prefs().set_int(DailyRewards::kLastDayKey, 7);  // beyond the list
    EXPECT_EQ(again.current_day(), 0);
    EXPECT_TRUE(again.can_claim());
    EXPECT_TRUE(logged("streak starts again at day 0", engine::LogLevel::error));

}

// Each case: a claim at local noon of the first date, then the clock at noon of the second.
TEST_F(RewardsTest, DailyStreakAcrossMonthAndYearEnds) {
    struct Case {
        int  from[3];
        int  to[3];
        bool claimable;
        int  day;  // the day a claim gives (or gave, when not claimable)
    };
    // The first claim always gives day 0, so an expected day of 1 means the streak went on and 0
    // with a claim open means it was broken. From 28 February to 1 March is one day in 2023 but
    // two in 2024.
    const Case cases[] = {
        {{2023, 2, 28}, {2023, 3, 1}, true, 1},    // February's end, common year
        {{2024, 2, 28}, {2024, 2, 29}, true, 1},   // leap day
        {{2024, 2, 29}, {2024, 3, 1}, true, 1},
        {{2024, 2, 28}, {2024, 3, 1}, true, 0},    // the leap day missed
        {{2024, 5, 31}, {2024, 6, 1}, true, 1},
        {{2024, 4, 30}, {2024, 5, 1}, true, 1},
        {{2024, 12, 31}, {2025, 1, 1}, true, 1},   // year end
        {{2024, 12, 31}, {2024, 12, 31}, false, 0},
        {{2024, 6, 1}, {2024, 5, 31}, false, 0},   // clock set back over a month end
        {{2025, 1, 1}, {2024, 12, 31}, false, 0},  // and over a year end
    };
    for (const auto& c : cases) {
        restart();
        // Preferences outlive restart(), so the last case's claim would otherwise count in this
        // one. Both keys go before the new component is made.
        engine::prefs().delete_key(DailyRewards::kLastDateKey);
        engine::prefs().delete_key(DailyRewards::kLastDayKey);
        engine().wall_clock().set_frozen(local_noon(c.from[0], c.from[1], c.from[2]));
        auto& daily = make_daily(3);
        ASSERT_TRUE(daily.claim());
        engine().wall_clock().set_frozen(local_noon(c.to[0], c.to[1], c.to[2]));
        const std::string at = std::to_string(c.from[1]) + "/" + std::to_string(c.from[2]) + " to " +
                               std::to_string(c.to[1]) + "/" + std::to_string(c.to[2]);
        EXPECT_EQ(daily.can_claim(), c.claimable) << at;
        EXPECT_EQ(daily.current_day(), c.day) << at;
        // The claim comes last because it changes what can_claim() and current_day() answer.
        EXPECT_EQ(daily.claim(), c.claimable) << at;
    }
}

TEST_F(RewardsTest, DailyClockSetBackNeverReopensAClaim) {
    auto& daily = make_daily(3);
    std::vector<int> claimed;
    daily.add_listener([&](int day) { claimed.push_back(day); });
    EXPECT_TRUE(daily.claim());
    // One hour back is still the same date, 13 hours back is 23:00 of the day before, and the last
    // step is 400 days. None of them may open a claim or reset the streak.
    for (int hours_back : {1, 13, 24, 72, 24 * 400}) {
        engine().wall_clock().set_frozen(local_noon() - std::chrono::hours(hours_back));
        EXPECT_FALSE(daily.can_claim()) << hours_back << " h back";
        EXPECT_FALSE(daily.claim()) << hours_back << " h back";
        EXPECT_EQ(daily.current_day(), 0) << hours_back << " h back";
    }
    engine().wall_clock().set_frozen(local_noon());
    EXPECT_FALSE(daily.claim()) << "the same real day, clock restored";
    // The refused attempts must not have stored the earlier dates. If they had, this day would not
    // follow directly on the last claim and the streak would start again at 0.
    engine().wall_clock().set_frozen(local_noon() + std::chrono::hours(24));
    EXPECT_TRUE(daily.claim()) << "the next real day continues the streak";
    EXPECT_EQ(claimed, (std::vector<int>{0, 1}));
}

// Stored values no claim wrote: one error line, the streak from day 0, and a claim mends them.
TEST_F(RewardsTest, DailyStoredValuesOutOfRangeStartTheStreakAgain) {
    // Each case spoils one of the two stored values and keeps the other plausible, so that the
    // logged text can be tied to its cause.
    struct Case {
        int         date_offset;  // from today; or, with `date`, ignored
        long long   date;         // an absolute stored date when not 0
        int         day;
        const char* logged_text;
    };
    constexpr int kIntMin = std::numeric_limits<int>::min();
    constexpr int kIntMax = std::numeric_limits<int>::max();
    // Days count from 0, so a list of three holds 0 to 2 and a stored 3 is already outside. The
    // extreme dates go with a valid day 1. Subtracting the lowest int from today's number would
    // overflow an int.
    const Case cases[] = {
        {-1, 0, 3, "stored day 3 is not one of the 3 days"},  // a list shortened by an update
        {-1, 0, 7, "stored day 7 is not one of the 3 days"},
        {-1, 0, -1, "stored day -1 is not one of the 3 days"},
        {0, kIntMin, 1, "is no calendar day the clock can read"},
        {0, kIntMax, 1, "is no calendar day the clock can read"},
    };
    for (const auto& c : cases) {
        restart();
        engine().wall_clock().set_frozen(local_noon());
        auto&     daily = make_daily(3);
        const int today = DailyRewards::calendar_day(local_noon());
        // A date of 0 in the table means the offset applies: -1 stores yesterday, where an intact
        // day would have continued the streak.
        engine::prefs().set_int(DailyRewards::kLastDateKey, c.date != 0 ? int(c.date) : today + c.date_offset);
        engine::prefs().set_int(DailyRewards::kLastDayKey, c.day);
        EXPECT_TRUE(daily.can_claim()) << c.logged_text;
        EXPECT_EQ(daily.current_day(), 0) << c.logged_text;
        EXPECT_TRUE(logged(c.logged_text, engine::LogLevel::error)) << c.logged_text;
        // The claim has to replace the bad values: day 0 is stored, and can_claim() turning false
        // shows that today's date was stored with it.
        EXPECT_TRUE(daily.claim());
        EXPECT_EQ(engine::prefs().get_int(DailyRewards::kLastDayKey), 0);
        EXPECT_FALSE(daily.can_claim());
    }
}

TEST_F(RewardsTest, DailyFreshInstallLogsNoError) {
    auto& daily = make_daily(3);
    EXPECT_TRUE(daily.can_claim());
    EXPECT_EQ(daily.current_day(), 0);
    EXPECT_FALSE(daily.claimed_today());
    // Missing keys are the normal state before the first claim and must not be reported like the
    // damaged values in the test above.
    EXPECT_FALSE(logged("DailyRewards", engine::LogLevel::error));
    EXPECT_FALSE(logged("DailyRewards", engine::LogLevel::warning));
}

TEST_F(RewardsTest, EmptyDailyListRefusesClaims) {
    auto& daily = make_daily(0);
    int   calls = 0;
    daily.add_listener([&](int) { ++calls; });
    EXPECT_FALSE(daily.can_claim());
    EXPECT_FALSE(daily.claim());
    EXPECT_EQ(calls, 0);
    // A refused claim writes no date. Otherwise rewards added to the list later the same day would
    // count as claimed.
    EXPECT_FALSE(engine::prefs().has_key(DailyRewards::kLastDateKey));
}

TEST_F(RewardsTest, TimedClaimWaitsForItsInterval) {
    auto& timed = make_timed();
    std::vector<int> claimed;
    timed.add_listener([&](int index) { claimed.push_back(index); });

    EXPECT_TRUE(timed.claim(0)) << "never claimed: ready at once";
    EXPECT_FALSE(timed.claim(0));
    // The refused second claim has not started the interval anew, and the frozen clock leaves the
    // whole 600 seconds.
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 600);
    EXPECT_TRUE(timed.can_claim(1)) << "entries run independently";
    pass(599);
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 1);
    EXPECT_FALSE(timed.claim(0));
    // Exactly 600 seconds have now passed since the first claim, and the end of the interval
    // already counts as ready.
    pass(1);
    EXPECT_TRUE(timed.claim(0));
    EXPECT_EQ(claimed, (std::vector<int>{0, 0}));
    // 900 seconds is 300 more than the interval, so a plain subtraction would give -300 here.
    pass(900);
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 0) << "time left never goes below zero";

    // The indices just outside the two entries on either side. Both calls must refuse them without
    // reaching into the list or telling a listener.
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
    // The clock goes back to the moment of the claim, so the whole interval is still ahead. If the
    // claim had been lost, the entry would count as never claimed and be ready.
    engine().wall_clock().set_frozen(local_noon());
    EXPECT_FALSE(make_timed().can_claim(0));
}

TEST_F(RewardsTest, TimedStoredTimesThatCannotBeTrusted) {
    // Text that is not wholly a number of seconds counts as never claimed, reported once per key.
    const std::string now_text = std::to_string(engine().wall_clock().unix_seconds());
    // A parser that stops at the first odd character would accept the time followed by "x", and
    // one that skips blanks the time after a space. The last text has twenty digits, more than a
    // signed 64-bit number can hold.
    for (const std::string& text : {std::string("soon"), std::string(), now_text + "x", " " + now_text,
                                    std::string("99999999999999999999")}) {
        SCOPED_TRACE("stored '" + text + "'");
        restart();
        engine().wall_clock().set_frozen(local_noon());
        auto& timed = make_timed();
        engine::prefs().set_string(TimedRewards::last_claim_key(0), text);
        // Drops the lines logged so far, so that the count below covers just the two reads that
        // follow.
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
    // Taken as it stands, the stored time would mean a wait of 100060 seconds.
    engine::prefs().set_string(TimedRewards::last_claim_key(1), std::to_string(now + 100000));
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(1), 60) << "a future claim waits one interval, not longer";
    // The stored time is still 99940 seconds ahead after this pass. The wait must therefore run
    // from when the future time was first met; cutting it to 60 at every read would leave the
    // entry locked until the clock caught up.
    pass(60);
    EXPECT_TRUE(timed.claim(1));
}

TEST_F(RewardsTest, TimedStoredExtremeTimesDoNotOverflow) {
    auto& timed = make_timed();
    // The present time minus the lowest 64-bit number does not fit in 64 bits, so the elapsed time
    // cannot be had by a plain subtraction of integers.
    engine::prefs().set_string(TimedRewards::last_claim_key(0), std::to_string(std::numeric_limits<long long>::min()));
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(0), 0) << "claimed at the beginning of time: ready";
    EXPECT_TRUE(timed.claim(0));
    engine::prefs().set_string(TimedRewards::last_claim_key(1), std::to_string(std::numeric_limits<long long>::max()));
    EXPECT_DOUBLE_EQ(timed.remaining_seconds(1), 60) << "a claim at the end of time counts as made now";
}

TEST_F(RewardsTest, ListenersAreRemovedByIdAndFaultsAreContained) {
    auto& daily = make_daily(2);
    int   first = 0, second = 0;
    int   id    = daily.add_listener([&](int) { ++first; });
    // Registered between the other two, so the exception is thrown before the last listener has
    // had its turn. The claim must still return true and the fault goes to the log.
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
    // Has to be an ASSERT, since the lines below read through the optional. Index 2 is the third
    // day and pays 100 * 3 = 300.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->unit, "coins");
    EXPECT_EQ(r->amount, 300);
    EXPECT_FALSE(daily.reward(3).has_value());
}

TEST_F(RewardsTest, OneSharedInstancePerKind) {
    EXPECT_EQ(DailyRewards::instance(), nullptr);
    auto& first = make_daily();
    EXPECT_EQ(DailyRewards::instance(), &first);
    // The first instance keeps its place and the extra one is gone after the next frame, with a
    // warning, so the reference must not be used after that.
    auto& extra = make("extra").add<DailyRewards>();
    (void)extra;
    run_frames(1);
    EXPECT_EQ(DailyRewards::instance(), &first);
    EXPECT_EQ(engine().find_all<DailyRewards>().size(), 1u);
    EXPECT_TRUE(logged("second instance", engine::LogLevel::warning));

    auto& timed = make_timed();
    EXPECT_EQ(TimedRewards::instance(), &timed);
    // The shared pointer has to be cleared when its object goes, or instance() would hand out a
    // component that no longer exists. The local reference is dead from here on too.
    engine().destroy(timed.object());
    run_frames(1);
    EXPECT_EQ(TimedRewards::instance(), nullptr);

    // The first DailyRewards was still alive before this, so it is the restart itself that has to
    // clear the shared instance.
    restart();
    EXPECT_EQ(DailyRewards::instance(), nullptr) << "a new app run starts without one";
}

}  // namespace
