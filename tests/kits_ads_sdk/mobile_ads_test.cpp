// Start-up: initialisation with and without a status, request configuration, app states.
#include <limits>

#include "tests/kits_ads_sdk/ads_fixture.h"

using namespace kits::ads_sdk;
using ads_testing::AdsTest;

TEST_F(AdsTest, InitialisationCompletesOnceWithAStatusOrWithNone) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failing" : "working");
        // Each round gets a freshly installed SDK, so the failing round does not inherit the
        // initialised state or history of the working one.
        restart_with_sdk();
        network().change_settings([&](NetworkSettings& s) { s.fail_init = fail; });
        int  calls  = 0;
        bool status = false;
        // A null status is how failure is told: the completion still runs exactly once, and
        // initialized() stays false.
        MobileAds::current().initialize([&](const InitStatus* s) {
            ++calls;
            status = s != nullptr;
            if (s) {
                // Guards the at() below, which throws for a missing key. A failed ASSERT here
                // leaves the lambda, not the test.
                ASSERT_TRUE(s->adapters.count("simulated"));
                EXPECT_EQ(s->adapters.at("simulated").state, AdapterState::Ready);
            }
        });
        engine().run_real_seconds(2.0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(status, !fail);
        EXPECT_EQ(MobileAds::current().initialized(), !fail);
        auto history = network().take_history();
        // The init entry must be the second and last one, with an ok flag that follows the
        // outcome.
        ASSERT_EQ(history.size(), 2u);
        EXPECT_EQ(history[1]["kind"], "init");
        EXPECT_EQ(history[1]["ok"], !fail);
    }
}

TEST_F(AdsTest, RequestConfigurationIsKept) {
    RequestConfiguration c;
    c.child_directed       = true;
    c.under_age_of_consent = true;
    MobileAds::current().set_request_configuration(c);
    EXPECT_TRUE(MobileAds::current().request_configuration().child_directed);
    EXPECT_TRUE(MobileAds::current().request_configuration().under_age_of_consent);
    // Not set above, so this shows that the default of true is carried through with the changed
    // fields.
    EXPECT_TRUE(MobileAds::current().request_configuration().publisher_first_party_id);
}

TEST_F(AdsTest, AppStatesFollowTheEnginesAppFocus) {
    std::vector<AppState> states;
    int id = MobileAds::current().on_app_state_changed.add([&](AppState s) { states.push_back(s); });
    // Two reports before any frame: both must be kept and arrive in order, not be merged into the
    // latest state.
    engine().app_focus().report(false);
    engine().app_focus().report(true);
    EXPECT_TRUE(states.empty());  // delivered like every ad event: at the next frame
    run_frames(1);
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    // The listener refers to the local list, so it is removed before the test ends; the later
    // report must then leave the list at two entries.
    MobileAds::current().on_app_state_changed.remove(id);
    engine().app_focus().report(false);
    run_frames(1);
    EXPECT_EQ(states.size(), 2u);
}

TEST_F(AdsTest, ConsoleSettersRefuseValuesOutOfRangeAndChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Some values lie just past the limits of 0 and 1. NaN needs its own place in the list because
    // every ordered comparison with it is false, so a check that merely asks for too small or too
    // large would let it in.
    for (double bad : {7.0, -0.5, -1e-9, 1.0000001, nan}) EXPECT_FALSE(network().set_fill_rate(bad)) << bad;
    // The upper limit is 3600 seconds: 3600.5 is refused here and 3600 is accepted further down.
    for (double bad : {-5.0, -1e-9, 3600.5, 1e308, nan}) {
        EXPECT_FALSE(network().set_latency(bad)) << bad;
        EXPECT_FALSE(network().set_ad_duration(bad)) << bad;
    }
    // No setter above succeeded, so the settings must still equal freshly made ones.
    const NetworkSettings defaults;
    EXPECT_EQ(network().settings().fill_rate, defaults.fill_rate);
    EXPECT_EQ(network().settings().latency, defaults.latency);
    EXPECT_EQ(network().settings().ad_duration, defaults.ad_duration);

    // The limits themselves belong to the allowed range.
    EXPECT_TRUE(network().set_fill_rate(0));
    EXPECT_TRUE(network().set_latency(3600));
    EXPECT_TRUE(network().set_ad_duration(0));
    EXPECT_EQ(network().settings().fill_rate, 0.0);
    EXPECT_EQ(network().settings().latency, 3600.0);
    EXPECT_EQ(network().settings().ad_duration, 0.0);
}

// A long session keeps only the latest entries in memory; numbering and counts cover the run.
TEST_F(AdsTest, TheHistoryKeepsTheLatestEntriesWhileNumbersAndCountsCoverTheWholeRun) {
    network().take_history();
    // Entry numbers run on over the whole run and are not restarted by a take, so later positions
    // are counted from here.
    const std::size_t before = network().recorded();
    const std::size_t total  = Network::kHistoryLimit + 300;
    // Every third entry is an opened and the others are shows, so two separate counts have to add
    // up to the total.
    for (std::size_t i = 0; i < total; ++i)
        network().record(i % 3 ? "show" : "opened", AdFormat::interstitial, "unit-" + std::to_string(i));

    EXPECT_EQ(network().recorded(), before + total);
    auto history = network().history();
    ASSERT_EQ(history.size(), Network::kHistoryLimit);
    EXPECT_EQ(history.back()["unit"], "unit-" + std::to_string(total - 1));
    // The counts include the 300 entries that the history no longer holds.
    EXPECT_EQ(network().count("opened", "interstitial") + network().count("show", "interstitial"), total);
    EXPECT_EQ(network().count("opened", "banner"), 0u);

    // Returns the entries from the given number on; starting two before the end leaves the last
    // two.
    auto since = network().history_since(before + total - 2);
    ASSERT_EQ(since.size(), 2u);
    EXPECT_EQ(since[0]["unit"], "unit-" + std::to_string(total - 2));
    EXPECT_EQ(network().history_since(0).size(), Network::kHistoryLimit) << "entries no longer kept are left out";
    EXPECT_EQ(network().take_history().size(), Network::kHistoryLimit);
    EXPECT_TRUE(network().take_history().empty());
}
