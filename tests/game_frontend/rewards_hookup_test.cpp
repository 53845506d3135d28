// The reward hookups: claims of the kit's timed and daily rewards added to their stored totals,
// listening only while enabled.
#include <chrono>

#include "engine/store/preferences.h"
#include "game/frontend/integration_daily_rewards.h"
#include "game/frontend/integration_timed_rewards.h"
#include "game/common/pref_keys.h"
#include "kits/rewards/daily_rewards.h"
#include "kits/rewards/timed_rewards.h"
#include "tests/support/fixture.h"
#include "tests/support/reward_clock.h"

namespace {

namespace keys = game::keys;
using kits::rewards::DailyRewards;
using kits::rewards::TimedRewards;

// The fixture puts both reward kits into the scene before each test body, with two rewards apiece,
// and the tests add the hookups they need. Most claims go through the kits and the results are
// read back from the preferences, so kit, hookup and store are exercised together. The two totals
// live under separate keys, and a claim of one kind must leave the other key absent.
class RewardsHookupTest : public testing_support::EngineTest {
protected:
    RewardsHookupTest() {
        // A fixed noon, so that a day step plus minutes never skips a calendar day.
        engine().wall_clock().set_frozen(reward_tests::local_noon());
        timed         = &make("timed rewards").add<TimedRewards>();
        // The last number of an entry is the wait in seconds before that reward can be claimed
        // again, so the tests step 61 seconds past the second one and 601 past the first.
        timed->rewards = {{{"gems", 50, "gem"}, 600}, {{"coins", 100, "coin"}, 60}};
        daily         = &make("daily rewards").add<DailyRewards>();
        daily->rewards = {{"coins", 100, "coin"}, {"coins", 250, "coin"}};
    }
    // The default of -1 tells a key that was never written from a stored total of 0.
    int total(std::string_view key) { return engine::prefs().get_int(key, -1); }
    void next_day() { engine().wall_clock().advance(24 * 3600); }

    TimedRewards* timed = nullptr;
    DailyRewards* daily = nullptr;
};

TEST_F(RewardsHookupTest, TimedClaimsAddUpLogTheRewardAndFlush) {
    make("hookup").add<IntegrationTimedRewards>();
    ASSERT_TRUE(timed->claim(0));
    EXPECT_EQ(total(keys::kMyRewardKey), 50);
    const auto lines = log().captured();
    // The size is asserted first because size() - 2 is unsigned and would wrap on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].text, "gems");
    EXPECT_EQ(lines.back().text, "50");
    EXPECT_EQ(total(keys::kTotalScore), -1) << "the daily total is not touched";
    EXPECT_EQ(total(keys::kUserMoney), -1) << "rewards are not coins";

    ASSERT_TRUE(timed->claim(1));
    // The 60-second wait of reward 1 has to pass before its second claim, giving 50 + 100 + 100 =
    // 250.
    engine().wall_clock().advance(61);
    ASSERT_TRUE(timed->claim(1));
    EXPECT_EQ(total(keys::kMyRewardKey), 250);
    restart();
    EXPECT_EQ(total(keys::kMyRewardKey), 250) << "flushed with each claim";
}

TEST_F(RewardsHookupTest, DailyClaimsAddUpSilently) {
    make("hookup").add<IntegrationDailyRewards>();
    // Dropping the lines logged during the setup leaves only those of the two claims for the loop
    // below.
    log().clear_capture();
    ASSERT_TRUE(daily->claim());
    // The day step moves the kit on to its second reward, so the total becomes 100 + 250 = 350.
    next_day();
    ASSERT_TRUE(daily->claim());
    EXPECT_EQ(total(keys::kTotalScore), 350);
    for (const auto& line : log().captured()) EXPECT_NE(line.level, engine::LogLevel::info) << line.text;
    EXPECT_EQ(total(keys::kMyRewardKey), -1);
    restart();
    EXPECT_EQ(total(keys::kTotalScore), 350);
}

TEST_F(RewardsHookupTest, ListenersFollowEnableAndDisable) {
    auto& timed_hookup = make("timed hookup").add<IntegrationTimedRewards>();
    auto& daily_hookup = make("daily hookup").add<IntegrationDailyRewards>();
    timed_hookup.set_enabled(false);
    daily_hookup.set_enabled(false);
    // The kits still grant the claims while the hookups are disabled; the amounts just reach no
    // total.
    ASSERT_TRUE(timed->claim(0));
    ASSERT_TRUE(daily->claim());
    EXPECT_EQ(total(keys::kMyRewardKey), -1);
    EXPECT_EQ(total(keys::kTotalScore), -1);

    // Back on, off and on again, by the flag and by the object: one listener each, so a claim
    // counts once.
    timed_hookup.set_enabled(true);
    daily_hookup.set_enabled(true);
    timed_hookup.set_enabled(false);
    timed_hookup.set_enabled(true);
    daily_hookup.object().set_active(false);
    daily_hookup.object().set_active(true);
    // 601 seconds outlast the 600-second wait of reward 0, and the day step leads to the second
    // daily reward. A listener registered twice would give 100 and 500 below instead of 50 and
    // 250.
    engine().wall_clock().advance(601);
    next_day();
    ASSERT_TRUE(timed->claim(0));
    ASSERT_TRUE(daily->claim());
    EXPECT_EQ(total(keys::kMyRewardKey), 50);
    EXPECT_EQ(total(keys::kTotalScore), 250);
}

TEST_F(RewardsHookupTest, WithoutTheKitOrAnUnknownRewardNothingIsAdded) {
    engine().destroy(timed->object());
    // The frame lets the destruction finish, so that the hookup added next cannot find the old
    // kit.
    run_frames(1);
    make("hookup").add<IntegrationTimedRewards>();
    EXPECT_TRUE(logged("no timed rewards in the loaded scenes", engine::LogLevel::warning));

    auto& daily_hookup = make("daily hookup").add<IntegrationDailyRewards>();
    // The handler is called directly with a day beyond the two rewards, whose valid indices are 0
    // and 1.
    daily_hookup.OnClaimPrizeDailyRewards(7);
    EXPECT_TRUE(logged("no daily reward for day 7", engine::LogLevel::error));
    EXPECT_EQ(total(keys::kTotalScore), -1);
}

TEST_F(RewardsHookupTest, TotalStopsAtTheLargestIntInsteadOfWrapping) {
    // Day 0 adds 100, and 2147483600 + 100 would pass the largest int by 53.
    engine::prefs().set_int(keys::kTotalScore, 2147483600);
    make("hookup").add<IntegrationDailyRewards>().OnClaimPrizeDailyRewards(0);
    EXPECT_EQ(total(keys::kTotalScore), 2147483647);
}

}  // namespace
