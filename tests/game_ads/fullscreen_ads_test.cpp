// Full-screen formats: load guards and texts, load completions, show branches and callbacks,
// the revenue and show reports, refusal while another ad is up, and reloading on close.
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "game/ads/main_thread_handoff.h"
#include "tests/game_ads/manager_fixture.h"

namespace ads_testing {
namespace {

using kits::ads_sdk::NetworkSettings;

// Drives the ad manager against a configurable ads SDK and checks what it leaves behind: log
// texts, slots, showing flags, callback tallies, load counts and analytics events. Most tests
// first call preloaded(), which writes the unit ids, starts the manager and lets time pass until
// the slots are filled. A show then needs frames to run before its reward, close and reload can be
// observed. Settings that affect loading must be changed before preloaded(), because the loads
// happen inside it. Load counts and event histories taken just after it serve as baselines, so a
// check covers only what the test itself caused.
class FullScreenAds : public ManagerTest {
protected:
    // Configured units "i0", "r0", "r1", "ri0" ...; start-up done and every unit preloaded.
    AdmobManager& preloaded(int interstitials, int rewarded, int rewarded_interstitials,
                            const std::function<void(AdmobManager&)>& configure = {}) {
        nlohmann::json file = {{"app_open", "ao"}};
        // Numbers the ids from zero so that an id names its slot: ids("r", 2) gives "r0" and "r1".
        // With n at zero the list stays an empty array, which configures the format without units.
        auto ids = [](const char* prefix, int n) {
            nlohmann::json list = nlohmann::json::array();
            for (int i = 0; i < n; ++i) list.push_back(prefix + std::to_string(i));
            return list;
        };
        file["interstitial"]          = ids("i", interstitials);
        file["rewarded"]              = ids("r", rewarded);
        file["rewarded_interstitial"] = ids("ri", rewarded_interstitials);
        write_ad_units(file);
        // The configure hook runs after the two defaults, so a test can override them. Test mode
        // is off because the revenue test expects the configured ids, such as "i0", in its events.
        // The app open ad is kept out because one ad on screen makes the other formats refuse to
        // show.
        auto& m = start(interstitials, rewarded, rewarded_interstitials, [&](AdmobManager& m) {
            m._TestMode      = false;
            m.CanShowAppOpen = false;
            if (configure) configure(m);
        });
        // The wait grows by one for each configured unit: preloaded(1, 1, 1) settles for 5 and
        // preloaded(0, 2, 1) also for 5. Tests index the slots and compare load counts right after
        // this, so the preload has to be finished by then.
        settle(2.0 + interstitials + rewarded + rewarded_interstitials);
        return m;
    }
    // The analytics events sent so far.
    nlohmann::json events() { return kits::analytics_sdk::Analytics::current().history(); }
};

// With zero units configured, index 0 is itself invalid, and no call may reach the SDK. The guards
// differ in one respect that the table pins: loading an interstitial returns silently, while the
// other three calls write a text.
TEST_F(FullScreenAds, LoadGuardsAndTexts) {
    struct Case {
        const char*                       name;
        std::function<void(AdmobManager&)> call;
        const char*                       line;  // nullptr: nothing written
    };
    const Case cases[] = {
        {"interstitial, no units", [](AdmobManager& m) { m.RequestAndLoadInterstitialAd(0); }, nullptr},
        {"rewarded, no units", [](AdmobManager& m) { m.RequestAndLoadRewardedAd(0); }, "_RewardedAdUnit is Null"},
        {"rewarded interstitial, no units", [](AdmobManager& m) { m.RequestAndLoadRewarded_InterstitalAd(0); },
         "_RewardedInterstitalAdUnit is Null"},
        {"show interstitial, no units", [](AdmobManager& m) { m.ShowInterstitialAd(0); }, "_InterstitialAdUnit is Null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run();
        auto& m = start(0, 0, 0, [](AdmobManager& m) { m.CanShowAppOpen = false; });
        // Drops what start-up wrote. Without this the silent case would fail on unrelated lines.
        log().clear_capture();
        c.call(m);
        if (c.line)
            EXPECT_TRUE(logged(c.line));
        else
            EXPECT_TRUE(log().captured().empty());
        EXPECT_EQ(count("load"), 0);
    }
}

TEST_F(FullScreenAds, OutOfBoundAndLowMemory) {
    auto& m = preloaded(1, 1, 1);
    // Taken after the preload, so the later comparisons prove that neither a bad index nor low
    // memory started another load.
    const int loads_before = count("load");
    m.RequestAndLoadInterstitialAd(5);
    EXPECT_TRUE(logged("_interstitialAd 5 is Out of bound"));
    // A negative index must be caught as well as one past the end; with one unit per format only 0
    // is valid.
    m.RequestAndLoadRewardedAd(-1);
    EXPECT_TRUE(logged("Rewarded Ad -1 is Out of bound"));
    m.RequestAndLoadRewarded_InterstitalAd(3);
    m.ShowInterstitialAd(2);
    EXPECT_TRUE(logged("Interstitial Ad 2 is Out of bound"));
    EXPECT_EQ(count("load"), loads_before);
    m.lowRam = true;
    log().clear_capture();
    m.RequestAndLoadInterstitialAd(0);
    // Under low memory the show returns without running either callback, so a caller waiting for
    // the failure callback hears nothing. Each FAIL() turns an unexpected call into a test
    // failure.
    m.ShowRewardedAd(0, [] { FAIL(); }, [] { FAIL(); });
    // Low memory also blocks destroying: the ad stays in its slot, which the last check confirms.
    m.DestroyRewarded_InterstitalAd(0);
    EXPECT_TRUE(logged("LowRAM so returning without destroy banner"));
    EXPECT_EQ(count("load"), loads_before);
    EXPECT_NE(m._rewardedInterstitialAd[0], nullptr);
}

// A load can complete with an error or with neither an ad nor an error. Both must leave the slot
// null, and each format has its own text for each outcome.
TEST_F(FullScreenAds, LoadCompletionTexts) {
    struct Case {
        const char*                       name;
        std::function<void(NetworkSettings&)> edit;
        std::vector<std::string>          lines;
    };
    const Case cases[] = {
        {"error", [](NetworkSettings& s) { s.fail_loads = true; },
         {"Interstitial ad 0 failed to load an ad with error : Code: 2, Message: ",
          "Rewarded ad failed to load an ad with error : Code: 2, Message: ",
          "RewardedInterstital ad failed to load with error: "}},
        {"neither ad nor error", [](NetworkSettings& s) { s.null_results = true; },
         {"Unexpected error: Interstitial ad  0 load event fired with null ad and null error.",
          "Unexpected error: Rewarded load event fired with null ad and null error.",
          "RewardedInterstital ad failed to load."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run();
        // Set between the fresh run and the start, because the loads that should fail are the ones
        // preloaded() waits for.
        network().change_settings([&](NetworkSettings& s) {
            c.edit(s);
        });
        auto& m = preloaded(1, 1, 1);
        for (const auto& line : c.lines) EXPECT_TRUE(logged(line)) << line;
        EXPECT_EQ(m._interstitialAd[0], nullptr);
        EXPECT_EQ(m._rewardedAd[0], nullptr);
        EXPECT_EQ(m._rewardedInterstitialAd[0], nullptr);
        // No retry on a timer.
        const int loads = count("load");
        settle(5);
        EXPECT_EQ(count("load"), loads);
    }
}

TEST_F(FullScreenAds, InterstitialShowCloseAndReload) {
    auto& m = preloaded(1, 0, 0);
    int shown = 0, closed = 0;
    m.FullScreenAd_Shown.add([&] { ++shown; });
    m.FullScreenAd_Closed.add([&] { ++closed; });
    ASSERT_TRUE(m.interstitial_ready(0));
    // Baseline after the preload. From here the close adds one load and the show of the empty slot
    // adds another, hence loads + 1 and then loads + 2.
    const int loads = count("load", "interstitial");
    m.ShowInterstitialAd(0);
    // Checked before any frame runs: the flag is set and the shown event has been raised by the
    // time the show call returns.
    EXPECT_TRUE(m.isShowingInterstitial);
    EXPECT_EQ(shown, 1);
    run_frames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(m.isShowingInterstitial);
    EXPECT_TRUE(logged("Interstitial ad 0 full screen content closed. "));
    EXPECT_EQ(count("load", "interstitial"), loads + 1);  // the replacement is on its way
    // The close empties the slot at once and the replacement fills it only when its load
    // completes, so between the two the slot is null and a show is turned down.
    EXPECT_EQ(m._interstitialAd[0], nullptr);
    m.ShowInterstitialAd(0);  // during that time: not ready, and yet another load
    EXPECT_TRUE(logged("Interstitial ad 0 is not ready yet."));
    EXPECT_EQ(count("load", "interstitial"), loads + 2);
    settle(1);
    EXPECT_TRUE(m.interstitial_ready(0));
}

TEST_F(FullScreenAds, RewardedCallbacks) {
    auto& m = preloaded(0, 2, 1);
    struct Tally {
        int reward = 0, failed = 0;
    };
    // The returned closures refer to the Tally itself, not to a copy, so each Tally must outlive
    // the frames in which its callbacks can run.
    auto reward = [](Tally& t) { return [&t] { ++t.reward; }; };
    auto failed = [](Tally& t) { return [&t] { ++t.failed; }; };

    Tally watched;
    m.ShowRewardedAd(0, reward(watched), failed(watched));
    EXPECT_TRUE(m.isShowingRewarded);
    run_frames(3);
    EXPECT_EQ(watched.reward, 1);
    EXPECT_EQ(watched.failed, 0);
    EXPECT_TRUE(logged("Rewarded ad full screen content opened."));
    EXPECT_TRUE(logged("Rewarded ad full screen content closed."));

    // Slot 0 has already closed, so its reload is included in this baseline. The out-of-range show
    // must add nothing to it, while the show of the reloading slot adds one.
    const int loads = count("load", "rewarded");
    Tally out_of_range;
    m.ShowRewardedAd(5, reward(out_of_range), failed(out_of_range));
    EXPECT_EQ(out_of_range.failed, 1);
    EXPECT_EQ(count("load", "rewarded"), loads);

    Tally not_ready;  // slot 0 is reloading after its close
    m.ShowRewardedAd(0, reward(not_ready), failed(not_ready));
    // The failure callback has run when the show call returns; no frame is needed in between.
    EXPECT_EQ(not_ready.failed, 1);
    EXPECT_EQ(count("load", "rewarded"), loads + 1);

    m.ShowRewardedAd(1, {}, {});  // empty callbacks are skipped
    run_frames(3);
    EXPECT_FALSE(m.isShowingRewarded);

    Tally ri_out;
    m.ShowRewardedInterstitalAd(-1, reward(ri_out), failed(ri_out));
    EXPECT_EQ(ri_out.failed, 1);
    EXPECT_TRUE(logged("Rewarded_Interstitalad is not ready yet, failed."));

    Tally ri;
    // This show works only because the rewarded ad from slot 1 has closed; while that was up it
    // would have been refused.
    m.ShowRewardedInterstitalAd(0, reward(ri), failed(ri));
    run_frames(3);
    EXPECT_EQ(ri.reward, 1);
    EXPECT_TRUE(logged("Rewarded interstitial ad full screen content closed."));
}

// Closing early is neither a reward nor a failure, so game code can't rely on one of the two
// callbacks always arriving. The showing flag is still cleared.
TEST_F(FullScreenAds, ClosedBeforeTheRewardRunsNeitherCallback) {
    network().change_settings([](NetworkSettings& s) {
        // Turning automatic closing off and giving the ad a duration keeps it up through the first
        // two frames, so the test decides when it closes.
        s.auto_close  = false;
        s.ad_duration = 5;
    });
    auto& m = preloaded(0, 1, 0);
    int calls = 0;
    m.ShowRewardedAd(0, [&] { ++calls; }, [&] { ++calls; });
    run_frames(2);
    // Asserted because without an ad on screen to close, the zero tally below would prove nothing.
    ASSERT_TRUE(network().close_current_ad());
    run_frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(m.isShowingRewarded);
}

TEST_F(FullScreenAds, ARewardTheSdkReportsTwicePaysOnce) {
    // The SDK now raises the reward event more than once for a show. The manager passes on the
    // first and logs a warning for a repeat, in both rewarded formats.
    network().change_settings([](NetworkSettings& s) { s.repeat_rewards = true; });
    auto& m = preloaded(0, 1, 1);
    int rewarded = 0, rewarded_interstitial = 0;
    m.ShowRewardedAd(0, [&] { ++rewarded; }, {});
    run_frames(3);
    m.ShowRewardedInterstitalAd(0, [&] { ++rewarded_interstitial; }, {});
    run_frames(3);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(rewarded_interstitial, 1);
    EXPECT_TRUE(logged("second reward for one show", engine::LogLevel::warning));
}

// An SDK that raises its events on its own thread although asked not to: the reward, the
// handlers and the reload after the close all run on the main thread, at a frame.
TEST_F(FullScreenAds, EventsOnTheSdkThreadReachTheGameOnTheMainThread) {
    auto& m = preloaded(0, 1, 0);
    // Switched after the preload, so start-up ran with the usual setting and only the show, the
    // close and the reload take the other path.
    network().set_events_on_main_thread(false);
    const auto      main = std::this_thread::get_id();
    // A default-constructed id matches no running thread, so the comparison with main also fails
    // if the callback never ran.
    std::thread::id rewarded_on;
    int             rewards = 0;
    m.ShowRewardedAd(0, [&] {
        rewarded_on = std::this_thread::get_id();
        ++rewards;
    }, {});
    // Waiting after each frame makes the result repeatable: events raised by the SDK's thread are
    // queued before the next frame, which then delivers them.
    auto frames = [&](int n) {
        for (int frame = 0; frame < n; ++frame) {
            run_frames(1);
            network().wait_for_callbacks();  // the SDK's thread has raised what it had
        }
    };
    // More frames than the usual three, because an event raised during one frame reaches the game
    // only at a later one.
    frames(6);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewarded_on, main);
    EXPECT_FALSE(m.isShowingRewarded);
    EXPECT_TRUE(logged("Rewarded ad full screen content closed."));
    engine().run_real_seconds(1);
    frames(3);
    EXPECT_TRUE(m.rewarded_ready(0)) << "the reload after the close came through";
}

// The handoff itself: a call from another thread waits for the next frame and runs on the main
// thread with copies of its arguments (the SDK's error is gone by then); a call on the main
// thread runs at once.
TEST_F(FullScreenAds, HandoffQueuesOtherThreadsCallsWithCopiedArguments) {
    const game_ads::MainThreadHandoff handoff(engine());
    std::vector<std::string>          seen;
    std::thread::id                   ran_on;
    // The template arguments name a pointer and a reference on purpose: these are the parameter
    // types for which keeping the argument as it came would leave it dangling once the caller
    // returns.
    auto callback = handoff.wrap<const kits::ads_sdk::AdError*, const std::string&>(
        [&](const kits::ads_sdk::AdError* error, const std::string& unit) {
            seen.push_back((error ? error->message : std::string("none")) + " " + unit);
            ran_on = std::this_thread::get_id();
        });
    std::thread([&] {
        // The error is freed when the thread's function ends and each string dies with its own
        // call, so the texts expected below can only come from copies.
        auto error = std::make_unique<kits::ads_sdk::AdError>(kits::ads_sdk::AdError{3, "No fill."});
        callback(error.get(), std::string("r0"));
        callback(nullptr, std::string("r1"));
    }).join();
    // The join has already happened, so both calls were made and neither ran on the other thread.
    // This also means nothing else touches the vector while it is read.
    EXPECT_TRUE(seen.empty());
    run_frames(1);
    // Calls run in the order they were made, and a null error arrives as null, which gives "none
    // r1".
    EXPECT_EQ(seen, (std::vector<std::string>{"No fill. r0", "none r1"}));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    callback(nullptr, "now");
    EXPECT_EQ(seen.back(), "none now");
}

// No frame runs after the interstitial opens, so it is still up for all three further shows,
// including one of its own format.
TEST_F(FullScreenAds, RefusedWhileAnotherAdIsUp) {
    auto& m = preloaded(1, 1, 1);
    m.ShowInterstitialAd(0);
    int calls = 0;
    log().clear_capture();
    m.ShowRewardedAd(0, [&] { ++calls; }, [&] { ++calls; });
    m.ShowRewardedInterstitalAd(0, [&] { ++calls; }, [&] { ++calls; });
    m.ShowInterstitialAd(0);
    // Being refused differs from not being ready: here not even the failure callback runs.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lines("AnyFullScreenAdShowing == true"), 3);
    // The refused ad stays loaded in its slot and can be shown later.
    EXPECT_NE(m._rewardedAd[0], nullptr);
}

TEST_F(FullScreenAds, FailedToOpenIsHandledLikeAClose) {
    network().change_settings([](NetworkSettings& s) { s.fail_shows = true; });
    auto& m = preloaded(1, 1, 1);
    int closed = 0;
    m.FullScreenAd_Closed.add([&] { ++closed; });
    const int loads = count("load");
    m.ShowInterstitialAd(0);
    // Each failed show has to finish before the next starts, otherwise the next would be refused
    // as overlapping and the counts of three would not be reached.
    run_frames(3);
    m.ShowRewardedAd(0, {}, {});
    run_frames(3);
    m.ShowRewardedInterstitalAd(0, {}, {});
    run_frames(3);
    EXPECT_EQ(closed, 3);
    EXPECT_TRUE(logged("Interstitial ad 0 failed to open full screen content with error : Code: 0"));
    EXPECT_TRUE(logged("Rewarded ad failed to open full screen content with error : Code: 0"));
    EXPECT_TRUE(logged("Rewarded interstitial ad failed to open full screen content with error : Code: 0"));
    EXPECT_FALSE(m.isShowingInterstitial || m.isShowingRewarded || m.isShowingRewardedInterstitial);
    // One reload per format: a failed opening uses up the loaded ad just as a close does.
    EXPECT_EQ(count("load"), loads + 3);
}

TEST_F(FullScreenAds, RevenueReports) {
    struct Case {
        std::int64_t micros;
        const char*  digits;
    };
    // The reported digits are the low 32 bits of the micros read as a signed number. 2^31 + 5 is
    // 2147483653, and subtracting 2^32 gives -2147483643; 2^32 + 7 leaves 7; 750 fits and is
    // unchanged.
    for (const Case c : {Case{750, "750"}, Case{(std::int64_t{1} << 31) + 5, "-2147483643"},
                         Case{(std::int64_t{1} << 32) + 7, "7"}}) {
        SCOPED_TRACE(c.digits);
        fresh_run();
        network().change_settings([&](NetworkSettings& s) {
            s.paid_value     = {kits::ads_sdk::PaidPrecision::Precise, c.micros, "EUR"};
        });
        auto& m = preloaded(1, 1, 1);
        // Taking the history empties it, so the events from start-up don't enter the exact
        // comparison below.
        kits::analytics_sdk::Analytics::current().take_history();
        m.ShowInterstitialAd(0);
        run_frames(3);
        m.ShowRewardedAd(0, {}, {});
        run_frames(3);
        m.ShowRewardedInterstitalAd(0, {}, {});
        run_frames(3);
        const std::string value = std::string(", adValue.Value = ") + c.digits;
        auto sent = kits::analytics_sdk::Analytics::current().take_history();
        // JSON arrays compare in order, so this fixes the sequence as well as the texts, down to
        // the spaces. Only the rewarded interstitial sends a show event, and it comes before that
        // ad's revenue event. In each params object the value or type text is the key, and the
        // format and id text is what it maps to.
        const nlohmann::json expected = nlohmann::json::array({
            {{"name", "adValue.CurrencyCode = EUR"}, {"params", {{value, ", Formate = Interstitial, Interstitial Ad Id = i0"}}}},
            {{"name", "adValue.CurrencyCode = EUR"}, {"params", {{value, ", Formate = Rewarded video, Rewarded Ad Id = r0"}}}},
            {{"name", "Ad Action = Show"}, {"params", {{", Ad Type = RewardedInterstitial ", ", RewardedInterstitial Ad Id = ri0"}}}},
            {{"name", "adValue.CurrencyCode = EUR"},
             {"params", {{value, ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ri0"}}}},
        });
        EXPECT_EQ(sent, expected);
    }
}

// A paid callback without a value is logged and sends no revenue event. The interstitial fits this
// check because its show sends no event of its own, so the history can be expected to be empty.
TEST_F(FullScreenAds, MissingPaidValue) {
    network().change_settings([](NetworkSettings& s) { s.paid_value_missing = true; });
    auto& m = preloaded(1, 0, 0);
    kits::analytics_sdk::Analytics::current().take_history();
    m.ShowInterstitialAd(0);
    run_frames(3);
    EXPECT_TRUE(logged("AdValue is null in OnAdPaid callback."));
    EXPECT_TRUE(kits::analytics_sdk::Analytics::current().take_history().empty());
}

TEST_F(FullScreenAds, DestroyEmptiesTheSlotOnly) {
    auto& m = preloaded(1, 1, 1);
    m.DestroyInterstitialAd(0);
    m.DestroyRewardedlAd(0);
    m.DestroyRewarded_InterstitalAd(0);
    m.DestroyInterstitialAd(4);  // out of range: nothing
    EXPECT_EQ(m._interstitialAd[0], nullptr);
    EXPECT_EQ(m._rewardedAd[0], nullptr);
    EXPECT_EQ(m._rewardedInterstitialAd[0], nullptr);
    // One destroy for each filled slot; the call with index 4 adds none.
    EXPECT_EQ(count("destroy"), 3);
}

}  // namespace
}  // namespace ads_testing
