// The app-open ad: the start-up show, the app-state rule, expiry after four hours, ads removed,
// the backdrop and top banners around it, and the guards.
#include "tests/game_ads/manager_fixture.h"

namespace ads_testing {
namespace {

using kits::ads_sdk::NetworkSettings;

// Starts the ad manager with a backdrop in place and plays the user leaving the app and coming
// back. Results are read from the counted ad calls, the log and the manager's own flags.
class AppOpen : public ManagerTest {
protected:
    AdmobManager& started(const std::function<void(AdmobManager&)>& configure = {}) {
        auto& m = start(0, 0, 0, [&](AdmobManager& m) {
            auto& backdrop = make("backdrop");
            // Starts switched off, so finding it on later means the ad code turned it on.
            backdrop.set_active(false);
            facade->BlackBackgroundImage = &backdrop;
            // Runs after the backdrop is set, so a test can override what was prepared here.
            if (configure) configure(m);
        });
        settle(2);
        return m;
    }
    void leave_and_return() {
        engine().app_focus().report(false);
        // Frames run after each report, so the move to the background is handled before the return
        // is reported.
        run_frames(2);
        engine().app_focus().report(true);
        run_frames(3);
    }
    int shows() { return count("show", "app_open"); }
    bool backdrop_on() { return facade->BlackBackgroundImage->active_self(); }
};

TEST_F(AppOpen, ShownOnceAtStartUpInTheFirstScene) {
    auto& m = started();
    EXPECT_EQ(shows(), 1);
    EXPECT_TRUE(logged("App open ad loaded "));
    EXPECT_TRUE(logged("Showing app open ad."));
    EXPECT_TRUE(logged("App open ad full screen content closed."));
    // The start-up chance is used up by the show, so the replacement loaded later is held back
    // instead of being shown at once.
    EXPECT_FALSE(m.CanShowAppOpenAtStartup);
    EXPECT_FALSE(m.isShowingAppopen);
    EXPECT_FALSE(backdrop_on());
    settle(1);
    EXPECT_NE(m._appOpenAd, nullptr);  // the replacement after the close
    EXPECT_EQ(shows(), 1);
}

TEST_F(AppOpen, NoStartUpShowOutsideTheFirstSceneOrWhenSwitchedOff) {
    // The manager starts in a scene with index 3, not the first one. It still loads an ad, which
    // later returns to the app can use.
    engine().open_empty_scene("MainMenu", 3);
    auto& m = started();
    EXPECT_EQ(shows(), 0);
    EXPECT_FALSE(m.CanShowAppOpenAtStartup);  // the start-up chance is gone
    EXPECT_NE(m._appOpenAd, nullptr);

    // A second run, now with the scene as it is by default, so the switch alone has to prevent the
    // show.
    fresh_run();
    started([](AdmobManager& m) { m.CanShowAppOpenAtStartup = false; });
    EXPECT_EQ(shows(), 0);
}

TEST_F(AppOpen, TheFirstAppStateChangeOnlyArmsTheRule) {
    auto& m = started([](AdmobManager& m) { m.CanShowAppOpenAtStartup = false; });
    // The first report sets firstrun and shows nothing; returns after that may show an ad. Tests
    // that are not about this step set firstrun by hand.
    engine().app_focus().report(true);
    run_frames(3);
    EXPECT_TRUE(logged("App State changed to : Foreground"));
    EXPECT_TRUE(m.firstrun);
    EXPECT_EQ(shows(), 0);
    leave_and_return();
    EXPECT_TRUE(logged("App State changed to : Background"));
    EXPECT_EQ(shows(), 1);
}

TEST_F(AppOpen, BackdropAndTopBannersWhileUp) {
    // Keeps the ad up until the test closes it, so the state while it is showing can be checked.
    network().change_settings([](NetworkSettings& s) { s.auto_close = false; });
    auto& m = started([](AdmobManager& m) {
        m.CanShowAppOpenAtStartup = false;
        m.HideTopBannersWhenShowingAppOpen = true;
        m._BannerAdUnit.resize(2);
        m._BannerAdUnit[0]._AdPosition = kits::ads_sdk::AdPosition::Top;
        m._BannerAdUnit[1]._AdPosition = kits::ads_sdk::AdPosition::Bottom;
    });
    m.Show_BannerAd(0);
    m.Show_BannerAd(1);
    settle(1);
    m.firstrun = true;
    // Both reports come before a frame runs, and the return still leads to one show.
    engine().app_focus().report(false);
    engine().app_focus().report(true);
    run_frames(3);
    ASSERT_EQ(shows(), 1);
    EXPECT_TRUE(m.isShowingAppopen);
    EXPECT_TRUE(backdrop_on());
    // Just the top banner gives way. The bottom one stays visible throughout, and the close brings
    // the top one back.
    EXPECT_FALSE(m._bannerViews[0]->visible());
    EXPECT_TRUE(m._bannerViews[1]->visible());
    ASSERT_TRUE(network().close_current_ad());
    run_frames(3);
    EXPECT_FALSE(m.isShowingAppopen);
    EXPECT_FALSE(backdrop_on());
    EXPECT_TRUE(m._bannerViews[0]->visible());
    EXPECT_TRUE(m._bannerViews[1]->visible());
}

// A held ad older than four hours is destroyed instead of shown; a new one is then requested, so
// app-open ads carry on for the rest of the run.
TEST_F(AppOpen, ExpiryAfterFourHours) {
    auto& m = started([](AdmobManager& m) { m.CanShowAppOpenAtStartup = false; });
    m.firstrun = true;
    ASSERT_NE(m._appOpenAd, nullptr);
    const int loads = count("load", "app_open");
    // One second past the limit of 14400 s.
    engine().wall_clock().advance(4 * 3600 + 1);
    leave_and_return();
    EXPECT_TRUE(logged("Destroying app open ad."));
    EXPECT_TRUE(logged("DateTime.Now > _expireTime "));
    EXPECT_EQ(shows(), 0);
    EXPECT_EQ(count("load", "app_open"), loads + 1);
    // Gives the new request time to load, so the next return has a fresh ad to show.
    settle(1);
    leave_and_return();
    EXPECT_EQ(shows(), 1);
}

TEST_F(AppOpen, JustBeforeExpiryStillShows) {
    auto& m = started([](AdmobManager& m) { m.CanShowAppOpenAtStartup = false; });
    m.firstrun = true;
    // A minute short of the limit, which leaves room for time that passes while the test itself
    // runs.
    engine().wall_clock().advance(4 * 3600 - 60);
    leave_and_return();
    EXPECT_EQ(shows(), 1);
}

TEST_F(AppOpen, NeverLoadedCountsAsExpiredAndRequestsAgain) {
    // Set before the manager starts, so no ad has ever loaded. A return then takes the same path
    // as an expired ad: nothing shown, one new request.
    network().change_settings([](NetworkSettings& s) { s.fail_loads = true; });
    auto& m = started();
    EXPECT_TRUE(logged("App open ad failed to load an ad with error : Code: 2"));
    m.firstrun = true;
    const int loads = count("load", "app_open");
    leave_and_return();
    EXPECT_TRUE(logged("DateTime.Now > _expireTime "));
    EXPECT_EQ(count("load", "app_open"), loads + 1);
}

TEST_F(AppOpen, ReturnsThatShowNothing) {
    struct Case {
        const char*                        name;
        // Takes the fixture as well as the manager, because the ads-removed flag sits on the
        // facade.
        std::function<void(AppOpen&, AdmobManager&)> set;
        const char*                        line;
    };
    const Case cases[] = {
        {"ads removed", [](AppOpen& t, AdmobManager&) { t.facade->_adsRemoved = true; }, "Ads Removed Through RemoveAds Function"},
        {"another ad up", [](AppOpen&, AdmobManager& m) { m.isShowingInterstitial = true; }, "AnyFullScreenAdShowing == true"},
        {"app-open off", [](AppOpen&, AdmobManager& m) { m.CanShowAppOpen = false; }, "CanShowAppOpen =false"},
        {"low memory", [](AppOpen&, AdmobManager& m) { m.lowRam = true; }, "LowRAM so returning without destroy banner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, so a flag set by one does not block the next.
        fresh_run();
        auto& m = started([](AdmobManager& m) { m.CanShowAppOpenAtStartup = false; });
        m.firstrun = true;
        // Applied after the start, once there has been time to load an ad, so the guard is what
        // stands in the way of the show.
        c.set(*this, m);
        const int loads = count("load", "app_open");
        // Cleared so that the expected line can come only from the return below.
        log().clear_capture();
        leave_and_return();
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(shows(), 0);
        // An unchanged count shows that the guard returns without requesting another ad.
        EXPECT_EQ(count("load", "app_open"), loads);
    }
}

TEST_F(AppOpen, AdsRemovedStillLoads) {
    // Goes through the start-up by hand instead of calling started, to set the flag between
    // building the manager and starting it.
    build([](AdmobManager& m) { m.CanShowAppOpenAtStartup = true; });
    facade->_adsRemoved = true;
    analytics->InitializeFirebase_Analytics();
    manager->StartFunctions();
    settle(2);
    EXPECT_EQ(shows(), 0);
    // Removing ads blocks the show, not the load, so an ad is held although it is not displayed.
    EXPECT_NE(manager->_appOpenAd, nullptr);
    EXPECT_TRUE(logged("Ads Removed Through RemoveAds Function"));
}

TEST_F(AppOpen, RevenueReport) {
    started([](AdmobManager& m) {
        m.CanShowAppOpenAtStartup = false;
        m.firstrun                = true;
    });
    // Drops the events of the start-up, leaving just what the show reports.
    kits::analytics_sdk::Analytics::current().take_history();
    leave_and_return();
    auto sent = kits::analytics_sdk::Analytics::current().take_history();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "adValue.CurrencyCode = USD");
    // The report is packed into text: the currency in the event's name, the value 1500 in the
    // parameter's key, and the format and ad id in its value.
    EXPECT_EQ(sent[0]["params"], (nlohmann::json{{", adValue.Value = 1500", ", Formate = AppOpen, _AppOpen AdId = ca-app-pub-3940256099942544/9257395921"}}));
}

TEST_F(AppOpen, DestroyingTheManagerRemovesTheAppStateHandler) {
    auto& m = started([](AdmobManager& m) { m.CanShowAppOpenAtStartup = false; });
    m.firstrun = true;
    // From here on m must not be used. A handler left behind would still be called on focus
    // changes, and the log would show its line.
    engine().destroy(m.object());
    run_frames(1);
    log().clear_capture();
    leave_and_return();
    EXPECT_FALSE(logged("App State changed to"));
}

}  // namespace
}  // namespace ads_testing
