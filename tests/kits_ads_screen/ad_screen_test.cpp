/*
 * Checks what the player sees and does while the ad SDK has something on screen. A full-screen ad
 * holds the play loop until its countdown is over and it is closed, a banner is drawn into the
 * frame, and a consent form waits for an answer. SDK callbacks arrive while frames run, so each
 * test runs a few frames after a step before it looks at the outcome. Held time is advanced
 * separately, through the window.
 */
#include <gtest/gtest.h>

#include "kits/ads_sdk/ads_sdk.h"
#include "kits/ads_sdk/screen/ad_screen.h"
#include "tests/support/window/window_fixture.h"

namespace {

namespace ads = kits::ads_sdk;
using testing_support::WindowTest;

class AdScreenTest : public WindowTest {
protected:
    // Neither pointer owns its object: the network is a service of the engine and the screen an
    // overlay of the window. Both stay null if the set-up is skipped.
    ads::Network*  network_ = nullptr;
    ads::AdScreen* screen_  = nullptr;

    void SetUp() override {
        WindowTest::SetUp();
        // The base set-up may skip the test, and returning from it does not end this function, so
        // it must stop here before touching the window.
        if (IsSkipped()) return;
        screen_ = &window().add_overlay<ads::AdScreen>(engine(), true);
        ads::install(engine());
        network_ = engine().service<ads::Network>();
        network_->set_events_on_main_thread(true);
        // No latency lets a load finish within the few frames the tests run. The duration of 2 s
        // is the countdown that hold_for(2) waits out.
        network_->change_settings([](ads::NetworkSettings& s) {
            s.latency     = 0;
            s.ad_duration = 2;
        });
        run_frames(1);
    }

    ads::AdScreen& screen() { return *screen_; }

    // Holds frames for `seconds` of real time, as the play loop does while the ad is up.
    void hold_for(double seconds) {
        // Advances in steps of 0.25 s, so 2 s take eight. The small margin stops a rounding error
        // in the sum from adding a step.
        for (double t = 0; t < seconds - 1e-9; t += 0.25) window().hold_frame(0.25);
    }
};

TEST_F(AdScreenTest, InterstitialWaitsForThePlayerAfterItsCountdown) {
    std::shared_ptr<ads::InterstitialAd> ad;
    ads::InterstitialAd::load("unit-i", {}, [&](std::shared_ptr<ads::InterstitialAd> loaded, const ads::AdError*) { ad = loaded; });
    run_frames(3);
    ASSERT_TRUE(ad);
    bool closed = false;
    ad->on_closed.add([&] { closed = true; });
    ad->show();
    run_frames(2);
    ASSERT_TRUE(window().holding());
    // An early close is refused and the ad stays up, so the same call can succeed after the
    // countdown.
    EXPECT_FALSE(screen().close_ad(engine().time().real_time())) << "closed before its countdown";
    hold_for(2);
    EXPECT_TRUE(screen().close_ad(engine().time().real_time()));
    EXPECT_FALSE(window().holding());
    run_frames(2);
    EXPECT_TRUE(closed);
}

TEST_F(AdScreenTest, RewardedAdGrantsWhenClosedAfterItsWholeTime) {
    std::shared_ptr<ads::RewardedAd> ad;
    ads::RewardedAd::load("unit-r", {}, [&](std::shared_ptr<ads::RewardedAd> loaded, const ads::AdError*) { ad = loaded; });
    run_frames(3);
    ASSERT_TRUE(ad);
    int rewards = 0;
    ad->show([&](const ads::Reward&) { ++rewards; });
    run_frames(2);
    ASSERT_TRUE(window().holding());
    hold_for(2);
    // The reward is counted only after the close and two more frames, and must come exactly once.
    ASSERT_TRUE(screen().close_ad(engine().time().real_time()));
    run_frames(2);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdScreenTest, BannerIsDrawnAtItsPosition) {
    auto banner = ads::BannerView::create("unit-b", ads::BannerSize::standard(), ads::AdPosition::Bottom);
    banner->load({});
    run_frames(3);
    ASSERT_TRUE(banner->visible());
    // The banner is 50 units high, or 100 pixels at density 2, so a point 5 pixels above the lower
    // edge lies inside it. The point near the upper edge shows the background for comparison.
    auto picture = frame();
    // 320×50 units at density 2 on a 1280-pixel phone: a quarter of the width's middle half.
    const auto bottom = picture.at(kWidth / 2, kHeight - 5);
    const auto top    = picture.at(kWidth / 2, 5);
    EXPECT_GT(testing_support::luminance(bottom), 200);
    EXPECT_LT(testing_support::luminance(top), 120);
    banner->hide();
    // A picture is a copy of one frame, so a new one is needed to see the effect of hiding.
    picture = frame();
    EXPECT_LT(testing_support::luminance(picture.at(kWidth / 2, kHeight - 5)), 120) << "a hidden banner is still drawn";
}

TEST_F(AdScreenTest, ConsentFormWaitsForThePlayersAnswer) {
    for (bool yes : {false, true}) {
        auto& consent = *engine().service<ads::ConsentInformation>();
        // Forgets the answer of the previous round, so that a form is required again.
        consent.reset();
        bool done = false;
        consent.update({}, [&](const ads::FormError*) {
            consent.load_and_show_form_if_required([&](const ads::FormError*) { done = true; });
        });
        run_frames(6);
        ASSERT_TRUE(screen().consent_waiting());
        EXPECT_FALSE(done);
        EXPECT_TRUE(screen().answer_consent(yes));
        EXPECT_FALSE(screen().answer_consent(yes)) << "a form takes one answer";
        run_frames(3);
        EXPECT_TRUE(done);
        // Refusing also finishes the form and calls back, but the status stays Required; only a
        // yes makes it Obtained.
        EXPECT_EQ(consent.status(), yes ? ads::ConsentStatus::Obtained : ads::ConsentStatus::Required);
    }
}

}  // namespace
