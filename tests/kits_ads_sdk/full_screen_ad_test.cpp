// Full-screen loads (latency, errors, fill, neither), event threads, the pause while an ad is up,
// reward order, the overlay's close and refused shows.
#include <atomic>
#include <optional>
#include <thread>

#include "tests/kits_ads_sdk/ads_fixture.h"

using namespace kits::ads_sdk;
using ads_testing::AdsTest;

namespace {

// The three fields are separate because a load may be answered with neither an ad nor an error:
// answered is then true, ad false and error_code empty.
struct LoadResult {
    bool answered = false;
    bool ad       = false;
    std::optional<int> error_code;
};

// Loads one ad of format T and runs one second of real time. The completion writes into the local
// result by reference, so the latency in use must be shorter than that second.
template <class T>
LoadResult load_and_wait(engine::Engine& e, const std::string& unit) {
    LoadResult r;
    T::load(unit, {}, [&](std::shared_ptr<T> ad, const AdError* error) {
        r.answered = true;
        r.ad       = ad != nullptr;
        if (error) r.error_code = error->code;
    });
    e.run_real_seconds(1.0);
    return r;
}

}  // namespace

TEST_F(AdsTest, LoadAnswersOnAFrameAfterTheLatencyInRealTime) {
    int answers = 0;
    InterstitialAd::load("unit-1", {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* error) {
        ++answers;
        EXPECT_TRUE(ad);
        EXPECT_EQ(error, nullptr);
    });
    engine().time().set_time_scale(0);  // scaled time plays no part
    // Half a second is not yet enough for an answer, and the three frames after it are. With the
    // time scale at 0, only real time can have brought the load to its end.
    engine().run_real_seconds(0.5);
    EXPECT_EQ(answers, 0);
    run_frames(3);
    EXPECT_EQ(answers, 1);
    // Many more frames, to show that the completion is not run a second time.
    run_frames(30);
    EXPECT_EQ(answers, 1);
}

TEST_F(AdsTest, LoadOutcomesOfEveryFormat) {
    struct Case {
        const char*                              name;
        std::function<void(NetworkSettings&)>    settings;
        std::string                              unit;
        bool                                     ad;
        std::optional<int>                       error_code;
    };
    // Each kind of failure has its own code: 1 for a blank unit, 2 for an injected failure, 3 for
    // no fill. A unit of two spaces counts as blank. The null result is the one case with neither
    // an ad nor a code.
    const Case cases[] = {
        {"filled", [](NetworkSettings&) {}, "unit-1", true, std::nullopt},
        {"injected failure", [](NetworkSettings& s) { s.fail_loads = true; }, "unit-1", false, 2},
        {"no fill", [](NetworkSettings& s) { s.fill_rate = 0; }, "unit-1", false, 3},
        {"neither ad nor error", [](NetworkSettings& s) { s.null_results = true; }, "unit-1", false, std::nullopt},
        {"blank unit", [](NetworkSettings&) {}, "  ", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from default settings each time; otherwise fail_loads from the second case would
        // still be on in the third, which expects code 3.
        network().change_settings([&](NetworkSettings& s) {
            s = NetworkSettings{};
            c.settings(s);
        });
        // The list is built from left to right before the loop body runs, so the four formats load
        // one after the other, each with its own second.
        for (const auto& r : {load_and_wait<InterstitialAd>(engine(), c.unit), load_and_wait<RewardedAd>(engine(), c.unit),
                              load_and_wait<RewardedInterstitialAd>(engine(), c.unit), load_and_wait<AppOpenAd>(engine(), c.unit)}) {
            EXPECT_TRUE(r.answered);
            EXPECT_EQ(r.ad, c.ad);
            EXPECT_EQ(r.error_code, c.error_code);
        }
    }
}

TEST_F(AdsTest, EventsArriveOnTheMainThreadOrOnTheCallbackThread) {
    for (bool main_thread : {true, false}) {
        SCOPED_TRACE(main_thread ? "main thread" : "callback thread");
        MobileAds::current().set_events_on_main_thread(main_thread);
        std::atomic<bool> answered{false};
        std::thread::id   where;
        RewardedAd::load("unit-1", {}, [&](std::shared_ptr<RewardedAd>, const AdError*) {
            where           = std::this_thread::get_id();
            // Set after the thread id on purpose: the atomic store publishes that plain write, so
            // once the main thread sees true here it may read the id.
            answered        = true;
        });
        engine().run_real_seconds(1.0);
        // Running frames does not wait for the callback thread, so the test waits for it before
        // reading the results.
        network().wait_for_callbacks();
        ASSERT_TRUE(answered);
        // One check for both rounds: the ids must match when events go to the main thread and
        // differ when they do not.
        EXPECT_EQ(where == std::this_thread::get_id(), main_thread);
    }
}

// Each format is loaded, watched and shown, then followed over two frames. The first frame holds
// the whole life of the ad, and the second delivers its events. Clock, listener order and history
// are compared for every case.
TEST_F(AdsTest, FullScreenAdPausesFramesWhileRealTimePassesThenClosesRewardFirst) {
    struct Case {
        AdFormat format;
        double   duration;
    };
    // The rewarded ad with duration 0 is the edge case: it must still earn its reward and raise
    // its events in the same order.
    for (const Case c : {Case{AdFormat::rewarded, 5}, Case{AdFormat::rewarded, 0}, Case{AdFormat::interstitial, 5},
                         Case{AdFormat::rewarded_interstitial, 2}, Case{AdFormat::app_open, 5}}) {
        SCOPED_TRACE(std::string(format_name(c.format)) + " for " + std::to_string(c.duration));
        network().set_ad_duration(c.duration);
        std::vector<std::string> events;
        std::shared_ptr<FullScreenAd> ad;
        auto watch = [&](FullScreenAd& a) {
            a.on_opened.add([&] { events.push_back("opened"); });
            // A missing value would be listed as its own text and so fail the comparison, not
            // crash the listener.
            a.on_paid.add([&](const AdValue* v) { events.push_back(v ? "paid " + std::to_string(v->value_micros) : "paid none"); });
            a.on_closed.add([&] { events.push_back("closed"); });
        };
        auto reward = [&](const Reward& r) { events.push_back("reward " + r.type); };
        // Rewarded formats take a reward callback in show() and the others do not. Wrapping the
        // call hides that difference from the steps below. The lambda shares ownership of the ad,
        // and the base pointer refers to the same object.
        std::function<void()> show;
        switch (c.format) {
            case AdFormat::rewarded: { auto a = load_now<RewardedAd>(); show = [a, reward] { a->show(reward); }; ad = a; break; }
            case AdFormat::rewarded_interstitial: { auto a = load_now<RewardedInterstitialAd>(); show = [a, reward] { a->show(reward); }; ad = a; break; }
            case AdFormat::interstitial: { auto a = load_now<InterstitialAd>(); show = [a] { a->show(); }; ad = a; break; }
            default: { auto a = load_now<AppOpenAd>(); show = [a] { a->show(); }; ad = a; break; }
        }
        watch(*ad);
        kinds();  // drop the load entries
        show();
        // The ad counts as current as soon as show() returns, before a frame has run, and from
        // then on it cannot be shown again.
        EXPECT_EQ(network().current_full_screen_ad(), ad);
        EXPECT_FALSE(ad->can_show());

        const auto   frames = engine().time().frame_count();
        const double real   = engine().time().real_time();
        const double scaled = engine().time().time();
        engine().run_frame();  // the ad is up from the end of this frame ...
        // Real time moves by one frame plus the whole ad, while scaled time and the frame count
        // move by a single frame. With a duration of 5, real time gains 5 seconds more than scaled
        // time.
        EXPECT_NEAR(engine().time().real_time(), real + engine().config().frame_time + c.duration, 1e-9);
        EXPECT_NEAR(engine().time().time(), scaled + engine().config().frame_time, 1e-9);
        EXPECT_EQ(engine().time().frame_count(), frames + 1);
        // By now the ad has opened and closed within the one frame, but its listeners have heard
        // nothing yet.
        EXPECT_EQ(network().current_full_screen_ad(), nullptr);
        EXPECT_TRUE(events.empty());
        engine().run_frame();  // ... and its events reach the main thread at the next frame
        const bool rewarded = c.format == AdFormat::rewarded || c.format == AdFormat::rewarded_interstitial;
        // The reward comes before the close, so a listener acting on the close can already rely on
        // it. Formats without a reward give just opened, paid 1500 and closed.
        std::vector<std::string> expected{"opened", "paid 1500"};
        if (rewarded) expected.push_back("reward Reward");
        expected.push_back("closed");
        EXPECT_EQ(events, expected);
        // The history has the same order with the show request in front, which has no listener
        // event of its own.
        std::vector<std::string> expected_kinds{"show", "opened", "paid"};
        if (rewarded) expected_kinds.push_back("reward");
        expected_kinds.push_back("closed");
        EXPECT_EQ(kinds(), expected_kinds);
        // Closing does not make the ad usable again; each loaded ad can be shown once.
        EXPECT_FALSE(ad->can_show());
    }
}

TEST_F(AdsTest, OverlayClosedByThePlayerEarnsTheRewardOnlyAfterTheWholeDuration) {
    // With automatic closing off, the ad stays up over any number of frames until
    // close_current_ad() is called.
    network().change_settings([](NetworkSettings& s) { s.auto_close = false; });
    // Two seconds fall short of the ad's five, while five more on top of the frames already run
    // cover it.
    for (double watched : {2.0, 5.0}) {
        SCOPED_TRACE(watched);
        auto ad     = load_now<RewardedAd>();
        int rewards = 0, closes = 0;
        ad->on_closed.add([&] { ++closes; });
        ad->show([&](const Reward&) { ++rewards; });
        run_frames(10);
        EXPECT_EQ(network().current_full_screen_ad(), ad);  // stays up until closed
        EXPECT_EQ(closes, 0);
        engine().pass_real_time(watched);
        EXPECT_TRUE(network().close_current_ad());
        // The close and the reward are events too, and reach the listeners at the next frame.
        run_frames(1);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(rewards, watched >= 5.0 ? 1 : 0);
        // With no ad up there is nothing to close, which is reported as false.
        EXPECT_FALSE(network().close_current_ad());
    }
}

TEST_F(AdsTest, RefusedShowsRaiseFailedToOpenWithTheirCode) {
    auto first = load_now<InterstitialAd>();
    auto second = load_now<InterstitialAd>();
    std::vector<int> codes;
    auto watch = [&](FullScreenAd& a) { a.on_failed_to_open.add([&](const AdError& e) { codes.push_back(e.code); }); };
    watch(*first);
    watch(*second);

    first->show();
    second->show();  // another ad is up: refused, but still usable later
    run_frames(2);
    EXPECT_EQ(codes, std::vector<int>{FullScreenAd::kShowAnotherAdUp});
    // A refusal because of another ad must not use this one up; only a show that goes through
    // does.
    EXPECT_TRUE(second->can_show());

    first->show();  // shown before
    run_frames(2);
    EXPECT_EQ(codes.back(), FullScreenAd::kShowAlreadyUsed);

    // The second ad was never shown, so the code that follows can come only from its being
    // destroyed and not from earlier use.
    second->destroy();
    second->show();
    run_frames(2);
    EXPECT_EQ(codes.back(), FullScreenAd::kShowDestroyed);

    auto third = load_now<InterstitialAd>();
    watch(*third);
    network().change_settings([](NetworkSettings& s) { s.fail_shows = true; });
    third->show();
    run_frames(2);
    EXPECT_EQ(codes.back(), FullScreenAd::kShowInternalError);
    // A show that fails inside the network must not leave the ad registered as current, or later
    // shows would be refused because of it.
    EXPECT_EQ(network().current_full_screen_ad(), nullptr);
    // One code for each of the four refused shows, so none was reported twice and the successful
    // first show added none.
    EXPECT_EQ(codes.size(), 4u);
}

TEST_F(AdsTest, MissingPaidValueAndHistoryTakenOnce) {
    network().change_settings([](NetworkSettings& s) { s.paid_value_missing = true; });
    auto ad = load_now<InterstitialAd>("unit-9");
    int missing = 0;
    // Counts calls that bring a null value: the paid event must still be raised when the network
    // has no value to give.
    ad->on_paid.add([&](const AdValue* v) { missing += v == nullptr; });
    ad->show();
    run_frames(2);
    EXPECT_EQ(missing, 1);
    auto history = network().take_history();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history[0]["kind"], "load");
    EXPECT_EQ(history[0]["format"], "interstitial");
    EXPECT_EQ(history[0]["unit"], "unit-9");
    EXPECT_TRUE(network().take_history().empty());
    // Taking moves only the point from which the next take starts; history() still returns the
    // entries already taken. Nothing was taken earlier in this test, so the two sizes agree.
    EXPECT_EQ(network().history().size(), history.size());
}

TEST_F(AdsTest, ListenerThatThrowsOnTheCallbackThreadIsLoggedAndLaterEventsStillArrive) {
    MobileAds::current().set_events_on_main_thread(false);
    std::atomic<int> answers{0};
    // An exception leaving a thread's function would end the process, so it has to be caught
    // around the listener and logged.
    InterstitialAd::load("unit-1", {}, [](std::shared_ptr<InterstitialAd>, const AdError*) { throw std::runtime_error("listener fault"); });
    // Requested second, so its answer shows that the callback thread outlived the throwing
    // listener.
    InterstitialAd::load("unit-2", {}, [&](std::shared_ptr<InterstitialAd>, const AdError*) { ++answers; });
    engine().run_real_seconds(1.0);
    network().wait_for_callbacks();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(logged("listener fault", engine::LogLevel::error));
}
