// Banner views: load results, show/hide/destroy states, sizes in pixels, request extras.
#include "engine/ui/ui_system.h"
#include "tests/kits_ads_sdk/ads_fixture.h"

using namespace kits::ads_sdk;
using ads_testing::AdsTest;

// The answer to a load arrives only while the engine runs, so the view is checked straight after
// load() in its unanswered state and again after a second of real time. Show and hide then toggle
// a loaded view, and destroy() ends it for good.
TEST_F(AdsTest, BannerIsVisibleOnceLoadedAndFollowsShowHideDestroy) {
    auto view   = BannerView::create("banner-1", BannerSize::standard(), AdPosition::Bottom);
    int  loaded = 0;
    view->on_loaded.add([&] { ++loaded; });
    view->load({});
    EXPECT_FALSE(view->visible());
    // An unanswered view gives the four-letter text null here, not an empty string.
    EXPECT_EQ(view->response_info(), "null");
    engine().run_real_seconds(1.0);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(view->loaded());
    EXPECT_TRUE(view->visible());
    EXPECT_NE(view->response_info().find("\"adapter\":\"simulated\""), std::string::npos);

    view->hide();
    EXPECT_FALSE(view->visible());
    view->show();
    EXPECT_TRUE(view->visible());
    view->destroy();
    EXPECT_FALSE(view->visible());
    // Discards what was recorded so far; the entries of the first load would otherwise make the
    // emptiness check below fail.
    kinds();
    view->show();   // a destroyed view ignores everything
    view->load({});
    view->destroy();
    engine().run_real_seconds(1.0);
    EXPECT_TRUE(kinds().empty());
    // The second load came after destroy(), so it must not raise the loaded event again.
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdsTest, BannerHiddenBeforeItsLoadAnswersStaysHidden) {
    auto view = BannerView::create("banner-1", BannerSize::standard(), AdPosition::Top);
    view->load({});
    // The hide comes while the load is still unanswered. The answer has to mark the view loaded
    // without undoing the hide, so loaded() and visible() differ at the end.
    view->hide();
    engine().run_real_seconds(1.0);
    EXPECT_TRUE(view->loaded());
    EXPECT_FALSE(view->visible());
}

TEST_F(AdsTest, BannerDestroyedWhileLoadingRaisesNothing) {
    auto view   = BannerView::create("banner-1", BannerSize::standard(), AdPosition::Top);
    int  events = 0;
    view->on_loaded.add([&] { ++events; });
    view->on_load_failed.add([&](const AdError&) { ++events; });
    view->load({});
    // Both listeners raise the same counter, so zero at the end rules out a success as well as a
    // failure being reported to a destroyed view.
    view->destroy();
    engine().run_real_seconds(1.0);
    EXPECT_EQ(events, 0);
}

TEST_F(AdsTest, BannerLoadFailureIsReportedAndLeavesItUnloaded) {
    network().set_fail_loads(true);
    auto view = BannerView::create("banner-1", BannerSize::standard(), AdPosition::Top);
    std::optional<AdError> failure;
    view->on_load_failed.add([&](const AdError& e) { failure = e; });
    view->load({});
    engine().run_real_seconds(1.0);
    // Stops the test when no failure came, because the next lines dereference the optional.
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, 2);
    EXPECT_NE(failure->to_string().find("Code: 2, Message: "), std::string::npos);
    EXPECT_FALSE(view->loaded());
    EXPECT_FALSE(view->visible());
}

// Pixels are units times the density of 2: the 320 by 50 standard banner gives 640 by 100.
// Adaptive heights depend on the width without one fixed ratio: widths of 640, 500 and 200 units
// give heights of 90, 78 and 50. The leaderboard keeps its 1456 pixels although the screen has
// 1280.
TEST_F(AdsTest, BannerSizesInPixels) {
    struct Case {
        BannerSize size;
        int        width_px, height_px;
    };
    // density 2; the screen is 640 units wide
    const Case cases[] = {
        {BannerSize::standard(), 640, 100},          {BannerSize::medium_rectangle(), 600, 500},
        {BannerSize::full_banner(), 936, 120},       {BannerSize::leaderboard(), 1456, 180},
        {BannerSize::adaptive_full_width(), 1280, 180}, {BannerSize::adaptive(500), 1000, 156},
        {BannerSize::adaptive(200), 400, 100},
    };
    for (const auto& c : cases) {
        // No load is made: the size must be known from creation on.
        auto view = BannerView::create("b", c.size, AdPosition::Center);
        EXPECT_EQ(view->width_in_pixels(), c.width_px);
        EXPECT_EQ(view->height_in_pixels(), c.height_px);
    }
}

TEST_F(AdsTest, BannerRequestExtrasAreRecorded) {
    auto view = BannerView::create("banner-1", BannerSize::standard(), AdPosition::Bottom);
    AdRequest request;
    request.extras["collapsible"] = "bottom";
    view->load(request);
    // No frame has run since load(), so the entry has to be recorded by the call itself and not by
    // its answer.
    auto history = network().take_history();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["kind"], "load");
    EXPECT_EQ(history[0]["format"], "banner");
    EXPECT_EQ(history[0]["extras"]["collapsible"], "bottom");
    // The position is recorded as a number, and Bottom is 1.
    EXPECT_EQ(history[0]["position"], 1);
}

// A banner holds its slot on the screen from show to hide: the user interface's reservations
// follow it at its size and edge, and a press on a shown one opens its click-through (recorded
// and logged) while nothing under it sees the press.
TEST_F(AdsTest, ABannerHoldsItsSlotAndTakesThePressesOnIt) {
    auto& ui   = engine::ui(engine());
    auto  view = BannerView::create("banner-1", BannerSize::standard(), AdPosition::Bottom);
    int   clicks = 0;
    view->on_clicked.add([&] { ++clicks; });
    view->load({});
    ASSERT_EQ(ui.reservations().size(), 1u) << "a loading banner holds its slot so the layout does not jump";
    const auto slot = ui.reservations().front();
    EXPECT_EQ(slot.edge, engine::ReservedEdge::bottom);
    // The slot's box is measured from the bottom of the screen, so a banner on that edge starts at
    // y 0.
    EXPECT_EQ(slot.screen_box.min.y, 0);
    // Both sides are fractions of the screen width, which makes the check independent of the
    // interface's own units: 320 of 640 units is 0.5.
    EXPECT_NEAR(slot.screen_box.size.x / ui.screen_size().x, 320.0f / network().settings().screen_width_dp, 1e-3);
    engine().run_real_seconds(1.0);
    kinds();

    // The middle of the slot, so that rounding at its borders cannot decide whether the press
    // hits.
    const engine::Vec2 on_it = slot.screen_box.min + slot.screen_box.size * 0.5f;
    ASSERT_TRUE(ui.reservation_at(on_it));
    ui.reservation_at(on_it)->pressed();
    // The click reaches its listener at a frame, like other ad events on the main thread, so the
    // count is read only after one has run.
    engine().run_frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(kinds(), std::vector<std::string>{"click"});
    EXPECT_TRUE(logged("Banner ad pressed"));

    view->hide();
    EXPECT_TRUE(ui.reservations().empty()) << "a hidden banner gives its slot back";
    view->click();  // not on the screen: nothing opens
    engine().run_frames(1);
    EXPECT_EQ(clicks, 1);
}
