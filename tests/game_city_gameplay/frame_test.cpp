// The per-frame loop: the health button, which body the minimap and the pedestrians follow, and
// the timed interstitial with its resets.
#include <functional>

#include "tests/game_city_gameplay/city_fixture.h"

#include "game/city/life/population_manager.h"
#include "tests/support/case_name.h"

namespace city_tests {
namespace {

// The first frame has already run when a test body begins, unlike in the Missions fixture, so the
// start step cannot be influenced from a test here.
struct Frame : CityTest {
    void SetUp() override {
        build_city();
        start();
    }
    Object population_target() { return city->Population->get<PopulationManager>()->player; }
};

struct HealthCase {
    float health;
    bool  button;
};

struct HealthButton : Frame, ::testing::WithParamInterface<HealthCase> {};

// The limit is strict: 1499.9 still shows the button and 1500 hides it. The button follows the
// health value in the frame loop, hence the one frame after the change.
TEST_P(HealthButton, ShowsBelowFifteenHundred) {
    health().health = GetParam().health;
    run_frames(1);
    EXPECT_EQ(active(city->health_btn), GetParam().button);
}

INSTANTIATE_TEST_SUITE_P(Values, HealthButton,
                         ::testing::Values(HealthCase{100, true}, HealthCase{1499, true}, HealthCase{1499.9f, true},
                                           HealthCase{1500, false}, HealthCase{4000, false}),
                         testing_support::CaseName{});

TEST_F(Frame, FollowsTheOnFootBodyWhileItIsActive) {
    EXPECT_EQ(population_target(), city->Gangster);
    EXPECT_EQ(route().start, city->Gangster);
    EXPECT_EQ(minimap_shown(), minimap_camera(city->Gangster));
}

// Both entries before cars[1] are switched off, so the search has to pass over them to reach the
// first active one.
TEST_F(Frame, HandsTheFollowedCarToThePopulationAndTakeover) {
    city->activeplayer = {city->Gangster, city->cars[0], city->cars[1]};
    city->cars[0]->set_active(false);
    city->Gangster->set_active(false);
    run_frames(1);
    EXPECT_EQ(population_target(), city->cars[1]);
    // No takeover car: the route and the minimap keep the on-foot body.
    EXPECT_EQ(route().start, city->Gangster);
    EXPECT_EQ(minimap_shown(), minimap_camera(city->Gangster));
}

// First the list has entries but none is active, then it is empty. In both cases the targets from
// the first frame must survive.
TEST_F(Frame, NothingActiveOrNothingListedKeepsTheLastTargets) {
    city->activeplayer = {city->Gangster, city->cars[0]};
    city->Gangster->set_active(false);
    city->cars[0]->set_active(false);
    run_frames(2);
    EXPECT_EQ(population_target(), city->Gangster);
    EXPECT_EQ(route().start, city->Gangster);

    city->activeplayer.clear();
    const float before = city->ad_timer();
    run_frames(3);
    EXPECT_EQ(population_target(), city->Gangster);
    EXPECT_GT(city->ad_timer(), before);  // the ad timer still runs
}

// The second overlay is due at 180 and not at 183, so the timer starts over when the overlay
// appears, not when the ad is requested three seconds later.
TEST_F(Frame, TimedInterstitialEveryNinetySecondsThreeSecondsAfterTheOverlay) {
    before(0, 90);
    EXPECT_FALSE(active(city->load_ad));
    after(0, 90);
    EXPECT_TRUE(active(city->load_ad));
    EXPECT_EQ(interstitials(), 0);
    before(0, 93);
    EXPECT_EQ(interstitials(), 0);
    after(0, 93);
    EXPECT_FALSE(active(city->load_ad));
    EXPECT_EQ(interstitials(), 1);
    EXPECT_TRUE(logged("Ad Shown"));
    before(0, 180);
    EXPECT_FALSE(active(city->load_ad));
    after(0, 180);
    EXPECT_TRUE(active(city->load_ad));
}

// Game time adds up to 50 + 3.1 + 37 = 90.1 s, as the 120 frames at scale zero add nothing. Had
// ShowAd() reset the timer, it would stand near 40 at the end and the overlay would be hidden.
TEST_F(Frame, TimerStopsWithTheTimeScaleAndShowAdDoesNotResetIt) {
    run_seconds(50);
    engine::set_time_scale(0);
    run_frames(120);
    engine::set_time_scale(1);
    city->ShowAd();
    EXPECT_TRUE(active(city->load_ad));
    run_seconds(3.1);
    EXPECT_EQ(interstitials(), 1);
    run_seconds(37);  // just past 90 s of game time since start
    EXPECT_TRUE(active(city->load_ad));
}

using Reset = void (gameplay::*)();
// Every operation is a gameplay method without arguments, so one member pointer type covers the
// table.
struct ResetCase {
    const char* name;
    Reset       op;
};

struct TimerResets : Frame, ::testing::WithParamInterface<ResetCase> {};

TEST_P(TimerResets, StartTheNinetySecondsAgain) {
    run_seconds(80);
    std::invoke(GetParam().op, city);
    // Read with no frame in between, so the small bound checks the reset made by the call itself;
    // without it the timer would stand near 80.
    EXPECT_LT(city->ad_timer(), 0.05f);
    EXPECT_TRUE(logged("Ad Timer Reset"));
    run_seconds(20);  // 100 s since start, 20 since the reset
    EXPECT_FALSE(active(city->load_ad));
}

INSTANTIATE_TEST_SUITE_P(Ops, TimerResets,
                         ::testing::Values(ResetCase{"pause", &gameplay::pause}, ResetCase{"restart", &gameplay::Restart},
                                           ResetCase{"home", &gameplay::home}, ResetCase{"death", &gameplay::counterplayer}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace city_tests
