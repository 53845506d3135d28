// Banner slots: the wanted and loaded flags through shows, hides, failures and destroys, the
// collapsible extras, and the two hiding rules around full-screen and app-open ads.
#include "tests/game_ads/manager_fixture.h"

namespace ads_testing {
namespace {

// Replays game calls on a manager that has nothing but banner slots. A test builds the slots with
// with_banners, calls show, hide or destroy on the manager, lets time pass with settle so that
// pending loads finish or fail, and then compares three things: the manager's own flags, the state
// of the view, and the requests the simulated network recorded.
class BannerSlots : public ManagerTest {
protected:
    // The slot list and CanShowAppOpen are set before the caller's configure runs, so a test can
    // still override either of them.
    AdmobManager& with_banners(std::vector<Banner> slots, const std::function<void(AdmobManager&)>& configure = {}) {
        return start(0, 0, 0, [&](AdmobManager& m) {
            m._BannerAdUnit = slots;
            m.CanShowAppOpen = false;
            if (configure) configure(m);
        });
    }
    // Fills in only the position and the size kind. The cached _adsize stays as constructed, and
    // SizesFromTheRecord relies on that when it expects a null size from a record that was never
    // resolved.
    static Banner at(AdPosition position, Banner::BannerAdSize size = Banner::BannerAdSize::Banner) {
        Banner b;
        b._AdPosition = position;
        b.adSize      = size;
        return b;
    }
    // A slot without a view counts as not visible, so the check also works after a destroy. The
    // index itself is not checked and must lie within _bannerViews.
    bool visible(int slot) { return manager->_bannerViews[slot] && manager->_bannerViews[slot]->visible(); }
};

// One row per sequence of game calls: what the player sees and what was requested.
TEST_F(BannerSlots, StateTable) {
    // wait is the one step that is not a game call: it lets a pending request complete or fail.
    // Leaving it out between two steps tests the state while the load is still under way.
    enum Step { show, hide, destroy, wait };
    // loads counts requests over the whole sequence, while the other expectations describe slot 0
    // after the last step. wanted is the manager's flag and seen is the view's state; they differ
    // after a failed load, when the banner is still wanted but nothing is on screen.
    struct Case {
        const char*       name;
        bool              failing;
        std::vector<Step> steps;
        int               loads;
        bool              has_view;
        bool              loaded;
        bool              wanted;
        bool              seen;
    };
    // The two failing rows show what gates a retry. After the first failure the slot stays wanted,
    // so further shows return early and the count remains 1. A hide clears the wanted flag, so the
    // next show makes request number 2. Destroying the banner also clears the view and the loaded
    // flag, which is why a show after it has to load again.
    const Case cases[] = {
        {"show twice makes one request", false, {show, show, wait}, 1, true, true, true, true},
        {"hide and show again reuses the view", false, {show, wait, hide, show}, 1, true, true, true, true},
        {"hidden before the load completes", false, {show, hide, wait}, 1, true, true, false, false},
        {"hidden after loading", false, {show, wait, hide}, 1, true, true, false, false},
        {"failure then show is ignored", true, {show, wait, show, wait, show}, 1, true, false, true, false},
        {"failure then hide and show requests again", true, {show, wait, hide, show}, 2, true, false, true, false},
        {"destroy removes the banner", false, {show, wait, destroy}, 1, false, false, false, false},
        {"show after destroy loads a new view", false, {show, wait, destroy, show, wait}, 2, true, true, true, true},
        {"hide without a view only resets flags", false, {hide}, 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // loads is compared as an absolute count and the flags start from false, so no row may
        // inherit requests or slots from the previous one.
        fresh_run();
        // Set before the manager is built, so the first request already meets the chosen outcome.
        // The value is written for successful rows too, rather than only switched on for failing
        // ones.
        network().change_settings([&](kits::ads_sdk::NetworkSettings& s) {
            s.fail_loads     = c.failing;
        });
        auto& m = with_banners({at(AdPosition::Bottom)});
        for (Step s : c.steps) {
            if (s == show) m.Show_BannerAd(0);
            if (s == hide) m.Hide_BannerAd(0);
            if (s == destroy) m.Destroy_BannerAd(0);
            if (s == wait) settle(1);
        }
        EXPECT_EQ(count("load", "banner"), c.loads);
        EXPECT_EQ(m._bannerViews[0] != nullptr, c.has_view);
        EXPECT_EQ(m._bannerLoaded[0], c.loaded);
        EXPECT_EQ(m._bannerShowing[0], c.wanted);
        EXPECT_EQ(visible(0), c.seen);
        if (c.failing) {
            EXPECT_TRUE(logged("_bannerViews 0 Banner ad failed to load with error: Code: 2"));
        }
    }
}

// Follows one banner through a successful load and a destroy. The destroy has to leave both its
// status line and exactly one entry in the network's history, so a line written without releasing
// the view would not pass.
TEST_F(BannerSlots, LoadedAndDestroyStatusLines) {
    auto& m = with_banners({at(AdPosition::Top)});
    m.Show_BannerAd(0);
    settle(1);
    EXPECT_TRUE(logged("Banner view loaded an ad with response : {"));
    m.Destroy_BannerAd(0);
    EXPECT_TRUE(logged("_Banner Destroy Called"));
    EXPECT_EQ(count("destroy", "banner"), 1);
}

TEST_F(BannerSlots, OutOfRangeSlotsAndLowMemoryAreIgnored) {
    auto& m = with_banners({at(AdPosition::Bottom)});
    // With one slot configured only index 0 exists: -1 lies below the range, 1 is the first index
    // past it and 7 is well beyond. Each of the three operations has to return before it indexes a
    // per-slot list.
    for (int slot : {-1, 1, 7}) {
        m.Show_BannerAd(slot);
        m.Hide_BannerAd(slot);
        m.Destroy_BannerAd(slot);
    }
    // Now the slot is valid but memory is low. The show must be refused before it marks the slot
    // as wanted, otherwise the flag would claim a banner that was never requested. The load count
    // below covers this call and the out-of-range ones together.
    m.lowRam = true;
    m.Show_BannerAd(0);
    settle(1);
    EXPECT_EQ(count("load", "banner"), 0);
    EXPECT_FALSE(m._bannerShowing[0]);
}

TEST_F(BannerSlots, CollapsibleExtras) {
    struct Case {
        AdPosition           position;
        Banner::BannerAdSize size;
        const char*          extra;  // nullptr: none
    };
    // The extra depends on both fields: the size must be collapsible and the position exactly Top
    // or Bottom. TopLeft gets none although it touches the top edge, and a plain banner at Bottom
    // gets none either.
    const Case cases[] = {
        {AdPosition::Bottom, Banner::BannerAdSize::collapsible, "bottom"},
        {AdPosition::Top, Banner::BannerAdSize::collapsible, "top"},
        {AdPosition::TopLeft, Banner::BannerAdSize::collapsible, nullptr},
        {AdPosition::Center, Banner::BannerAdSize::collapsible, nullptr},
        {AdPosition::Bottom, Banner::BannerAdSize::Banner, nullptr},
    };
    // Slot i is built from row i and the slots are shown in that order, so request i can be
    // checked against row i.
    std::vector<Banner> slots;
    for (const auto& c : cases) slots.push_back(at(c.position, c.size));
    auto& m = with_banners(slots);
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) m.Show_BannerAd(i);
    // Read without letting time pass: the request has to be recorded within Show_BannerAd itself.
    auto loads = entries("load", "banner");
    ASSERT_EQ(loads.size(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(i);
        if (cases[i].extra)
            EXPECT_EQ(loads[i]["extras"], (nlohmann::json{{"collapsible", cases[i].extra}}));
        else
            EXPECT_FALSE(loads[i].contains("extras"));
        // A collapsible banner is requested at the same 320 by 50 as the standard one; only the
        // extras tell them apart.
        EXPECT_EQ(loads[i]["width"], 320);
        EXPECT_EQ(loads[i]["height"], 50);
    }
}

// Works on Banner records alone, with no manager: _AdSize turns the size kind into a size and
// stores it in _adsize.
TEST_F(BannerSlots, SizesFromTheRecord) {
    struct Case {
        Banner::BannerAdSize size;
        int                  width;
        int                  height;
    };
    // A height of -1 means that the row does not fix one, so for the 500-wide adaptive size only
    // the width is compared.
    const Case cases[] = {{Banner::BannerAdSize::MediumRectangle, 300, 250},
                          {Banner::BannerAdSize::IABBanner, 468, 60},
                          {Banner::BannerAdSize::Leaderboard, 728, 90},
                          {Banner::BannerAdSize::adaptiveCustomSize_500, 500, -1}};
    for (const auto& c : cases) {
        Banner b  = at(AdPosition::Bottom, c.size);
        auto size = b._AdSize();
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, c.width);
        if (c.height > 0) {
            EXPECT_EQ(size->height, c.height);
        }
        // The result must also have been stored in the record, since that cache is what an unknown
        // kind falls back on below.
        EXPECT_EQ(b._adsize, size);
    }
    Banner adaptive = at(AdPosition::Bottom, Banner::BannerAdSize::adaptiveSize);
    // The adaptive size is recognised by its full_width flag; no fixed width is expected of it.
    EXPECT_TRUE(adaptive._AdSize()->full_width);
    // A stored value outside the list keeps the cache (empty when never set).
    Banner unknown = at(AdPosition::Bottom, static_cast<Banner::BannerAdSize>(9));
    EXPECT_EQ(unknown._AdSize(), nullptr);
    Banner cached = at(AdPosition::Bottom, Banner::BannerAdSize::Leaderboard);
    auto   first  = cached._AdSize();
    // The size was resolved once as a Leaderboard. With the kind now out of range, the second call
    // must return that earlier size and not clear it.
    cached.adSize = static_cast<Banner::BannerAdSize>(-1);
    EXPECT_EQ(cached._AdSize(), first);
}

// Slots: 0 Top and 1 Bottom wanted by the game, 2 TopLeft hidden by the game before the ad.
TEST_F(BannerSlots, HidingAroundFullScreenAndAppOpenAds) {
    struct Case {
        bool              full_screen_rule;
        bool              top_rule;
        std::vector<bool> seen_during_full_screen;
        std::vector<bool> seen_during_app_open;
    };
    // In the third row the full-screen ad leaves slots 0 and 1 up, while the app-open ad hides
    // slot 0 at Top and keeps slot 1 at Bottom. Slot 2 is false throughout because the game hid
    // it, so these rows do not settle whether TopLeft counts as a top position.
    const Case cases[] = {
        {true, false, {false, false, false}, {true, true, false}},
        {true, true, {false, false, false}, {true, true, false}},  // exactly one rule applies
        {false, true, {true, true, false}, {false, true, false}},
        {false, false, {true, true, false}, {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "full screen " << c.full_screen_rule << ", top " << c.top_rule);
        fresh_run();
        auto& m = with_banners({at(AdPosition::Top), at(AdPosition::Bottom), at(AdPosition::TopLeft)}, [&](AdmobManager& m) {
            m.HideBannerWhenShowingFullScreenAd = c.full_screen_rule;
            m.HideTopBannersWhenShowingAppOpen  = c.top_rule;
        });
        for (int i = 0; i < 3; ++i) m.Show_BannerAd(i);
        settle(1);
        // Hidden only after it has loaded, so slot 2 owns a view that is ready to appear. A
        // restore that looked at loaded views instead of wanted ones would bring it back.
        m.Hide_BannerAd(2);
        // The two pairs run one after the other on the same manager, so the app-open pair also
        // proves that the full-screen pair left usable state behind.
        m.HideActiveBanners();
        EXPECT_EQ((std::vector<bool>{visible(0), visible(1), visible(2)}), c.seen_during_full_screen);
        m.ShowActiveBanners();
        EXPECT_EQ((std::vector<bool>{visible(0), visible(1), visible(2)}), (std::vector<bool>{true, true, false}));
        m.HideActiveBannersForAppOpen();
        EXPECT_EQ((std::vector<bool>{visible(0), visible(1), visible(2)}), c.seen_during_app_open);
        m.ShowActiveBannersForAppOpen();
        EXPECT_EQ((std::vector<bool>{visible(0), visible(1), visible(2)}), (std::vector<bool>{true, true, false}));
        // After both pairs the wanted flags are what the game last asked for, and the flags kept
        // for the ad are cleared, so nothing is carried into the next ad.
        EXPECT_EQ(m._bannerShowing, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(m._bannerShowingForAllADs, (std::vector<bool>{false, false, false}));
    }
}

// A full-screen ad hides the banners and its close brings back only those the game still wants:
// one the game hid while the ad was up stays hidden (a pause menu opened under the ad keeps the
// screen), one that finished loading under the ad comes back.
TEST_F(BannerSlots, TheGameHidingABannerUnderAFullScreenAdKeepsItHidden) {
    auto& m = with_banners({at(AdPosition::Top), at(AdPosition::Center)},
                           [](AdmobManager& m) { m.HideBannerWhenShowingFullScreenAd = true; });
    m.Show_BannerAd(1);
    settle(1);
    m.Show_BannerAd(0);  // still loading when the ad opens
    m.HideActiveBanners();
    // This banner is already off the screen because of the ad, yet the call must still take
    // effect: it has to cancel the pending return, not just hide a view.
    m.Hide_BannerAd(1);
    settle(1);  // slot 0 loads under the ad
    // Finishing the load must not put the banner over the ad, even though the game wants it.
    EXPECT_FALSE(visible(0));
    m.ShowActiveBanners();
    EXPECT_TRUE(visible(0));
    EXPECT_FALSE(visible(1)) << "the banner the game hid came back over its screen";
    EXPECT_EQ(m._bannerShowing, (std::vector<bool>{true, false}));
    EXPECT_EQ(m._bannerShowingForAllADs, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace ads_testing
