// The facade's countdown overlays, each of the six variants (three formats, slot 0 and the
// network-independent form): the seconds shown in real time, the early end once the ad loaded,
// a time of 0, the time scale they leave, and what they request and show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tests/game_ads/facade_fixture.h"

namespace ads_testing {
namespace {

using Callback = AdsController::AdCallback;

// One way to start a countdown, with what it should show and request. The load counts and the
// failure flag apply only when every load fails; the tests with loaded ads use
// shown_with_all_loaded instead.
struct Variant {
    const char*                                             name;
    // All variants share this signature so that one test body can drive them. The interstitial
    // ones ignore both callbacks, which is why tests look at rewarded before they check the
    // counters.
    std::function<void(AdsController&, Callback, Callback)> start;
    const char*                                             shown_with_all_loaded;  // format shown at the end
    bool                                                    network_independent;    // an _All variant
    bool                                                    rewarded;               // passes callbacks
    // With every load failing: loads per format over the whole countdown, and whether the failure
    // callback runs at the end.
    int  interstitial_loads, rewarded_loads, rewarded_interstitial_loads;
    bool fails_when_nothing_loaded;
};

// Each TEST_P here runs once per row of the table at the end of the suite, on a fresh fixture, so
// the counters start at 0 and no facade or time scale passes from one variant to the next.
class FacadeCountdown : public FacadeTest, public testing::WithParamInterface<Variant> {
protected:
    int reward = 0;
    int failed = 0;

    // The callbacks capture the fixture, so they stay valid for a countdown that calls back long
    // after this function has returned.
    void start() {
        GetParam().start(*facade, [this] { ++reward; }, [this] { ++failed; });
    }
    // Drops the times, so that the sequence of labels can be compared exactly while the times are
    // checked with a tolerance.
    std::vector<std::string> texts(const std::vector<Shown>& seen) {
        std::vector<std::string> out;
        for (auto& s : seen) out.push_back(s.text);
        return out;
    }
};

TEST_P(FacadeCountdown, ShowsFiveToZeroOneRealSecondApartThenTheAd) {
    build_loaded();
    // Taken just before the start, so it is the zero point for all label times: \"5\" is due at 0
    // s and \"0\" at 5 s.
    const double started = engine().time().real_time();
    start();
    EXPECT_TRUE(panel->active_self());
    EXPECT_TRUE(backdrop->active_self());
    EXPECT_EQ(engine::time_scale(), 0.0) << "PauseTimeScale stops game time during the countdown";
    // 4.5 s falls halfway between the label \"1\" at 4 s and \"0\" at 5 s, so the count is nearly
    // over but nothing may have been shown yet. The next 2 s cover the end.
    const auto seen = watch_label(4.5);
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(count("show"), 0) << "nothing shows before the count is over";
    const auto rest = watch_label(2.0);

    std::vector<Shown> all = seen;
    // watch_label begins its list with the text already on display. The second list therefore
    // opens with the \"1\" that the first one ended on, and that entry is skipped to avoid a
    // duplicate.
    all.insert(all.end(), rest.begin() + 1, rest.end());
    ASSERT_EQ(texts(all), (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_NEAR(all[i].at - started, double(i), 0.05) << "text " << all[i].text;
    EXPECT_FALSE(panel->active_self());
    EXPECT_TRUE(backdrop->active_self()) << "the backdrop is left as it is";
    EXPECT_EQ(engine::time_scale(), 1.0);
    // The total and the count per format belong together: one show overall, and it is of the
    // expected format, so no second ad of another kind slipped through.
    EXPECT_EQ(count("show"), 1);
    EXPECT_EQ(count("show", GetParam().shown_with_all_loaded), 1);
    if (GetParam().rewarded) {
        EXPECT_EQ(reward, 1);
        EXPECT_EQ(failed, 0);
    }
}

// The ad is ready from the start, yet the count does not end at once: the first check comes with
// the tick at 1 s, where the label jumps from \"5\" straight to \"0\".
TEST_P(FacadeCountdown, ShowWhenLoadedEndsAfterTheFirstSecond) {
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff.ShowWhenLoaded = true; });
    const double started = engine().time().real_time();
    start();
    const auto seen = watch_label(2.0);
    ASSERT_EQ(texts(seen), (std::vector<std::string>{"5", "0"}));
    EXPECT_NEAR(seen[1].at - started, 1.0, 0.05);
    EXPECT_EQ(count("show", GetParam().shown_with_all_loaded), 1);
}

TEST_P(FacadeCountdown, ShowWhenLoadedWaitsForTheRequestedAd) {
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff.ShowWhenLoaded = true; });
    // All three slots are emptied after the preload, so the countdown must make its own request
    // and no other format can end it early.
    manager->_interstitialAd[0]      = nullptr;
    manager->_rewardedAd[0]          = nullptr;
    manager->_rewardedInterstitialAd[0] = nullptr;
    // Set only now, after the preload, so the slower answer applies just to what the countdown
    // requests.
    network().set_latency(2.5);
    start();
    const auto seen = watch_label(5.0);
    // The ad requested at the start arrives after 2.5 s: the tick at 3 s ends the count.
    ASSERT_EQ(texts(seen), (std::vector<std::string>{"5", "4", "3", "0"}));
}

// No frame runs between the start and the checks, so showing the panel, writing \"0\", hiding the
// panel and showing the ad all have to happen inside the call.
TEST_P(FacadeCountdown, ZeroTimeShowsAndHidesThePanelInOneStep) {
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff._CountdownTime = 0; });
    start();
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(display->text, "0");
    EXPECT_EQ(count("show", GetParam().shown_with_all_loaded), 1) << "the finish step ran at once";
}

// The label must read \"0\" and never \"-3\", and the ad is shown exactly once.
TEST_P(FacadeCountdown, NegativeTimeBehavesLikeZero) {
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff._CountdownTime = -3; });
    start();
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(display->text, "0");
    EXPECT_EQ(count("show"), 1);
}

struct ScaleCase {
    double start_scale;
    bool   pause_time_scale;
};

TEST_P(FacadeCountdown, TimeScaleLeftAfterTheCountdown) {
    // Expected scales at the start depend only on pausing: 0.0 with it and 1.0 without, even from
    // 0.5. Afterwards 0.0 remains in a single combination, a slot-0 variant that began at 0.0 with
    // pausing on; everything else ends at 1.0, so a slow-motion scale of 0.5 is not restored.
    const ScaleCase cases[] = {{1.0, true}, {0.0, true}, {0.0, false}, {0.5, true}, {0.5, false}};
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff._CountdownTime = 1; });
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start_scale) + (c.pause_time_scale ? " pausing" : " not pausing"));
        facade->_LoadingAdStuff.PauseTimeScale = c.pause_time_scale;
        // Overwrites whatever scale the previous case left, which can be 0.0.
        engine::set_time_scale(c.start_scale);
        start();
        EXPECT_EQ(engine::time_scale(), c.pause_time_scale ? 0.0 : 1.0);
        engine().run_real_seconds(1.5);
        // Slot-0 countdowns started while paused keep the scale they set; the others resume at 1.
        const bool keeps = c.start_scale == 0.0 && !GetParam().network_independent;
        EXPECT_EQ(engine::time_scale(), keeps ? (c.pause_time_scale ? 0.0 : 1.0) : 1.0);
        engine().run_real_seconds(2);  // the ad closes and reloads
    }
}

TEST_P(FacadeCountdown, BackgroundFollowsShowBackground) {
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff.ShowBackground = false; });
    // The fixture creates the backdrop inactive, so it is switched on first; otherwise the check
    // would pass even if the start never touched it.
    backdrop->set_active(true);
    start();
    EXPECT_FALSE(backdrop->active_self());
}

TEST_P(FacadeCountdown, NothingLoadedRequestsOnceAndShowsNothing) {
    const Variant& v = GetParam();
    // Must come before the build, so that the start-up preload fails as well. Those failed
    // requests are forgotten by build_loaded, and the counts below begin with the countdown.
    network().set_fail_loads(true);
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff._CountdownTime = 2; });
    ASSERT_EQ(manager->_interstitialAd[0], nullptr);
    start();
    engine().run_real_seconds(4);
    EXPECT_EQ(count("show"), 0);
    // The slot-0 rewarded interstitial expects 2 requests and its _All form only 1. The difference
    // matches facade_test.cpp: a slot-0 show with nothing ready requests again and runs the
    // failure callback, while the priority walk requests nothing and reports no failure.
    EXPECT_EQ(count("load", "interstitial"), v.interstitial_loads);
    EXPECT_EQ(count("load", "rewarded"), v.rewarded_loads);
    EXPECT_EQ(count("load", "rewarded_interstitial"), v.rewarded_interstitial_loads);
    EXPECT_EQ(failed, v.fails_when_nothing_loaded ? 1 : 0);
    EXPECT_EQ(reward, 0);
    EXPECT_EQ(engine::time_scale(), 1.0);
}

// The rewarded-interstitial countdown ends with the rewarded-interstitial show, also
// when a rewarded ad is loaded too.
INSTANTIATE_TEST_SUITE_P(
    Variants, FacadeCountdown,
    testing::Values(
        Variant{"Interstitial_Admob", [](AdsController& f, Callback, Callback) { f.ShowInterstitialAd_Loading_Admob(); },
                "interstitial", false, false, 1, 0, 0, false},
        Variant{"Rewarded_Admob", [](AdsController& f, Callback r, Callback x) { f.ShowRewardedAd_Loading_Admob(r, x); },
                "rewarded", false, true, 0, 1, 1, true},
        Variant{"RewardedInterstitial_Admob",
                [](AdsController& f, Callback r, Callback x) { f.ShowRewardedInterstitial_Loading_Admob(r, x); },
                "rewarded_interstitial", false, true, 0, 0, 2, true},
        Variant{"Interstitial_All", [](AdsController& f, Callback, Callback) { f.ShowInterstitialAd_Loading_All(); },
                "interstitial", true, false, 1, 0, 0, false},
        Variant{"Rewarded_All", [](AdsController& f, Callback r, Callback x) { f.ShowRewardedAd_Loading_All(r, x); },
                "rewarded", true, true, 0, 1, 1, false},
        Variant{"RewardedInterstitial_All",
                [](AdsController& f, Callback r, Callback x) { f.ShowRewardedInterstitialAd_Loading_All(r, x); },
                "rewarded_interstitial", true, true, 0, 0, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, RewardedCountdownRequestsTheRewardedInterstitialWhenNoRewardedIdExists) {
    build_loaded({3, 1, 0, 1}, [](AdsController& f) { f._LoadingAdStuff._CountdownTime = 1; });
    // Emptied so that a request would be needed; a loaded ad would hide whether the countdown
    // asked for one.
    manager->_rewardedInterstitialAd[0] = nullptr;
    facade->ShowRewarded_Loading_Admob(0, {}, {});
    EXPECT_TRUE(logged("_RewardedAdUnit is Null")) << "no rewarded units: the countdown does not start";
    EXPECT_FALSE(panel->active_self());

    // Units configured but the slot's rewarded identifier empty: the rewarded interstitial is asked.
    forget();
    // The manager has already started with no rewarded units, so the unit list and the identifier
    // list are both filled by hand here and have to stay the same length.
    manager->_RewardedAdUnit.resize(1);
    manager->RewardedAdId = {""};
    facade->ShowRewarded_Loading_Admob(0, {}, {});
    EXPECT_EQ(count("load", "rewarded"), 0);
    EXPECT_EQ(count("load", "rewarded_interstitial"), 1);
}

TEST_F(FacadeTest, CountdownEntriesCheckTheirUnits) {
    // No interstitial and no rewarded-interstitial units, so both entry points have to stop before
    // they touch the panel.
    build_loaded({3, 0, 1, 0});
    facade->ShowInterstitialAd_Loading_Admob();
    EXPECT_TRUE(logged("_InterstitialAdUnit is Null"));
    facade->ShowRewardedInterstitial_Loading_Admob({}, {});
    EXPECT_FALSE(panel->active_self()) << "no rewarded-interstitial units: nothing starts";
}

TEST_F(FacadeTest, TwoCountdownsRunSideBySide) {
    build_loaded({}, [](AdsController& f) { f._LoadingAdStuff._CountdownTime = 2; });
    int rewards = 0;
    facade->ShowInterstitialAd_Loading_Admob();
    // Starts the second countdown while the first is still running. Both use the same panel and
    // label, but each must reach its own end and show its own ad, and the panel must be hidden
    // once both are done.
    run_frames(30);
    facade->ShowRewardedAd_Loading_Admob([&] { ++rewards; });
    engine().run_real_seconds(4);
    EXPECT_EQ(count("show", "interstitial"), 1);
    EXPECT_EQ(count("show", "rewarded"), 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(panel->active_self());
}

}  // namespace
}  // namespace ads_testing
