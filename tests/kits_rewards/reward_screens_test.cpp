// The kit's own reward screens: day texts and the claim button, the "TotalScore" they add to,
// and the timed screen's ready button and time left.
#include <chrono>

#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "kits/rewards/daily_reward_screen.h"
#include "kits/rewards/timed_reward_screen.h"
#include "tests/support/reward_clock.h"
#include "tests/support/fixture.h"

using kits::rewards::DailyRewards;
using kits::rewards::DailyRewardScreen;
using kits::rewards::TimedRewards;
using kits::rewards::TimedRewardScreen;

using reward_tests::local_noon;

namespace {

class RewardScreensTest : public testing_support::EngineTest {
protected:
    // With the clock frozen at noon, time moves just when a test calls pass(), and no test can
    // slip over midnight while it runs.
    RewardScreensTest() { engine().wall_clock().set_frozen(local_noon()); }

    // The scope stays open until the method returns, so the rewards, texts and button are all
    // wired within it. Callers run a frame before they read the screen.
    DailyRewardScreen& daily_screen() {
        engine::Engine::BuildScope scope(engine());
        auto& daily = make("daily").add<DailyRewards>();
        daily.rewards = {{"coins", 100, "coin"}, {"coins", 200, "coin"}, {"gems", 5, "gem"}};
        auto& screen  = make("daily screen").add<DailyRewardScreen>();
        for (int i = 0; i < 3; ++i) screen.day_texts.push_back(make("day" + std::to_string(i)).add<engine::Text>());
        screen.claim_button = make("claim").add<engine::Button>();
        screen.status_text  = make("status").add<engine::Text>();
        return screen;
    }
    // The one entry has index 0 and an interval of 600 seconds, from which the countdown texts in
    // the tests follow.
    TimedRewardScreen& timed_screen() {
        engine::Engine::BuildScope scope(engine());
        make("timed").add<TimedRewards>().rewards = {{{"gems", 50, "gem"}, 600}};
        auto& screen          = make("timed screen").add<TimedRewardScreen>();
        screen.claim_button   = make("claim").add<engine::Button>();
        screen.remaining_text = make("left").add<engine::Text>();
        return screen;
    }
    // The frame after the advance lets the screen take up the new time. Without it the texts would
    // still be those of the last refresh.
    void pass(double seconds) {
        engine().wall_clock().advance(seconds);
        run_frames(1);
    }
    // The default of -1 tells a score that was never written from a stored 0.
    int total_score() { return engine::prefs().get_int("TotalScore", -1); }
};

TEST_F(RewardScreensTest, DailyScreenShowsTheDaysAndAddsClaimsToTheTotalScore) {
    DailyRewardScreen& screen = daily_screen();
    run_frames(1);
    // A text has a line for the day, one for the reward and, for a day that is due or claimed, one
    // for its state. Day 3 is still ahead and has no third line.
    EXPECT_EQ(screen.day_texts[0]->text, "Day 1\n100 coins\ntoday");
    EXPECT_EQ(screen.day_texts[2]->text, "Day 3\n5 gems");
    EXPECT_EQ(screen.status_text->text, "Claim day 1");
    ASSERT_TRUE(screen.claim_button->interactable);

    // The score, the texts and the button are checked straight after the click with no frame
    // between, so the claim itself must refresh the screen.
    EXPECT_TRUE(screen.claim_button->click());
    EXPECT_EQ(total_score(), 100);
    EXPECT_EQ(screen.day_texts[0]->text, "Day 1\n100 coins\nclaimed");
    EXPECT_FALSE(screen.claim_button->interactable);
    EXPECT_EQ(screen.status_text->text, "Come back tomorrow");
    EXPECT_FALSE(screen.claim_button->click()) << "a second claim the same day";
    EXPECT_EQ(total_score(), 100);

    // The next day continues the streak at day 2, so the total becomes 100 + 200 = 300.
    pass(24 * 3600);
    EXPECT_EQ(screen.day_texts[1]->text, "Day 2\n200 coins\ntoday");
    EXPECT_TRUE(screen.claim_button->click());
    EXPECT_EQ(total_score(), 300);
    restart();
    EXPECT_EQ(total_score(), 300) << "flushed with the claim";
}

TEST_F(RewardScreensTest, DisabledDailyScreenIgnoresItsButton) {
    DailyRewardScreen& screen = daily_screen();
    run_frames(1);
    screen.set_enabled(false);
    // The result of the click is not checked, since the button itself may still work. What counts
    // is that no score is written and the day's claim stays open.
    screen.claim_button->click();
    EXPECT_EQ(total_score(), -1);
    EXPECT_TRUE(DailyRewards::instance()->can_claim());
    screen.set_enabled(true);
    screen.claim_button->click();
    EXPECT_EQ(total_score(), 100) << "one listener after enabling again";
}

TEST_F(RewardScreensTest, TimedScreenOffersTheClaimWhenReadyAndCountsDown) {
    TimedRewardScreen& screen = timed_screen();
    run_frames(1);
    EXPECT_EQ(screen.remaining_text->text, "Ready");
    EXPECT_TRUE(screen.claim_button->click());
    EXPECT_EQ(screen.remaining_text->text, "0:10:00");
    EXPECT_FALSE(screen.claim_button->interactable);
    // 600 - 61 leaves 539 seconds, shown as 0:08:59. The second pass of 539 ends exactly at the
    // interval, and the reward is ready at that moment, not a second later.
    pass(61);
    EXPECT_EQ(screen.remaining_text->text, "0:08:59");
    EXPECT_FALSE(screen.claim_button->click());
    pass(539);
    EXPECT_EQ(screen.remaining_text->text, "Ready");
    EXPECT_TRUE(screen.claim_button->interactable);

    // The list has one entry, so index 3 is past its end. The screen must go blank and lock the
    // button instead of reading beyond the list.
    screen.reward_index = 3;  // no such entry
    run_frames(1);
    EXPECT_EQ(screen.remaining_text->text, "");
    EXPECT_FALSE(screen.claim_button->interactable);
}

TEST(TimedRewardScreenText, TimeLeftRoundsUpToWholeSeconds) {
    struct Case {
        double      seconds;
        const char* text;
    };
    // A part of a second counts as a whole one, so "Ready" does not show early: 3661.5 becomes
    // 3662, which is 1:01:02. Hours run on past a day, 90000 seconds being 25:00:00, and a
    // negative rest reads as ready.
    const Case cases[] = {{0, "Ready"},      {-5, "Ready"},       {0.2, "0:00:01"},
                          {59, "0:00:59"},   {3600, "1:00:00"},   {3661.5, "1:01:02"},
                          {90000, "25:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(TimedRewardScreen::remaining_text_for(c.seconds), c.text) << c.seconds;
}

}  // namespace
