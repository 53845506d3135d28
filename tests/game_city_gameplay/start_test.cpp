// The start step: welcome cut-scene, the car number and start place, the switches, banners and
// the periodic mission offer.
#include "tests/game_city_gameplay/city_fixture.h"

#include "engine/media/audio_mixer.h"
#include "kits/vehicle/driving_controls.h"
#include "tests/support/case_name.h"

namespace city_tests {
namespace {

// Checks how the start step turns stored preferences and a disturbed world into a fresh game, and
// how the mission offer then repeats. The fixture builds the city without starting it: each test
// first stages its preferences, sound, time or objects and then calls start(). In the tables -99
// means that the key is not written at all, which keeps absent apart from a stored 0.
struct Start : CityTest {
    void SetUp() override { build_city(); }
};

struct WelcomeCase {
    int  stored;         // "GamePlayFirstTime"; -99: absent
    bool plays;
    int  after;          // the value once the welcome routine would have ended
};

struct Welcome : Start, ::testing::WithParamInterface<WelcomeCase> {};

TEST_P(Welcome, PlaysOnlyAtOneAndThenMovesTheGuidanceOn) {
    const auto c = GetParam();
    if (c.stored != -99) prefs().set_int("GamePlayFirstTime", c.stored);
    start();
    EXPECT_EQ(active(cutscene_object(8)), c.plays);
    EXPECT_EQ(active(city->cutsceneobject), c.plays);
    const double t0 = now();  // the start step ran in this frame
    // The cut-scene lasts until 9.5 s and the stored 1 becomes 2 when it ends. The other rows wait
    // just as long, to show that no later step moves their value.
    before(t0, 9.5);
    EXPECT_EQ(active(cutscene_object(8)), c.plays);
    after(t0, 9.5);
    EXPECT_FALSE(active(cutscene_object(8)));
    EXPECT_FALSE(active(city->cutsceneobject));
    EXPECT_EQ(first_time(), c.after);
}

// Of these values only 1 plays the welcome. An absent key reads as 0 afterwards, and 2 and 3 stay
// as they are.
INSTANTIATE_TEST_SUITE_P(Values, Welcome,
                         ::testing::Values(WelcomeCase{-99, false, 0}, WelcomeCase{0, false, 0}, WelcomeCase{1, true, 2},
                                           WelcomeCase{2, false, 2}, WelcomeCase{3, false, 3}),
                         testing_support::CaseName{});

struct CarCase {
    int  stored;    // "CurrentPlayer"; -99: absent
    int  carno;
    bool warns;
};

struct StoredCar : Start, ::testing::WithParamInterface<CarCase> {};

TEST_P(StoredCar, PicksTheCarAndItsStartPlace) {
    const auto c = GetParam();
    if (c.stored != -99) prefs().set_int("CurrentPlayer", c.stored);
    city->carno = 3;  // the scene's value: used by the roster step, then replaced
    start();
    EXPECT_EQ(city->carno, c.carno);
    // The start place follows the number just chosen, not the scene's 3: with 2 stored, the player
    // stands at gamestart_pos[2].
    const auto& place = city->gamestart_pos[c.carno]->transform;
    EXPECT_NEAR(engine::distance(city->Gangster->transform.position(), place.position()), 0, 1e-4f);
    EXPECT_NEAR(engine::angle_between(city->Gangster->transform.rotation(), place.rotation()), 0, 0.01f);
    EXPECT_EQ(logged("Stored CurrentPlayer", engine::LogLevel::warning), c.warns);
    EXPECT_TRUE(active(city->cars[3]));
}

// Numbers 2 and 3 are taken as they are. Both 4, one past the last car, and -1 fall back to car 0
// with a warning, while an absent key gives car 0 silently.
INSTANTIATE_TEST_SUITE_P(Values, StoredCar,
                         ::testing::Values(CarCase{-99, 0, false}, CarCase{2, 2, false}, CarCase{3, 3, false},
                                           CarCase{4, 0, true}, CarCase{-1, 0, true}),
                         testing_support::CaseName{});

TEST_F(Start, SetsTheWorldGoingAndParksTheRoster) {
    // The shown banner, slow time and half volume are what the start step has to undo.
    ad_manager->_bannerShowing[2] = true;
    engine::set_time_scale(0.25);
    engine::audio().set_volume(0.5f);
    start();
    EXPECT_EQ(engine::time_scale(), 1);
    EXPECT_EQ(engine::audio().volume(), 1);
    EXPECT_EQ(engine().device().display_sleep_timeout, -1);
    EXPECT_TRUE(active(city->ENV));
    EXPECT_TRUE(playing(city->Gameplay_music));
    // The cars are shown but parked: bodies kinematic and engines off until something releases
    // them.
    for (const auto& car : city->cars) {
        EXPECT_TRUE(active(car));
        EXPECT_TRUE(body(car).is_kinematic);
        EXPECT_FALSE(controller(car).engine_running);
    }
    EXPECT_TRUE(body(city->bike).is_kinematic);
    EXPECT_TRUE(body(city->cycle).is_kinematic);
    EXPECT_TRUE(banner_shown(0));
    EXPECT_TRUE(banner_shown(1));
    EXPECT_FALSE(banner_shown(2));
}

TEST_F(Start, MusicPlaysWhateverTheStoredSetting) {
    // Zero is what MusicOff stores, and the start step plays the music all the same.
    prefs().set_int("music", 0);
    start();
    EXPECT_TRUE(playing(city->Gameplay_music));
}

TEST_F(Start, OffersAMissionEverySixtySecondsInFreeRoam) {
    start();
    const double t0 = now();
    before(t0, 60);
    EXPECT_FALSE(active(city->mission_des_panel));
    after(t0, 60);
    EXPECT_TRUE(active(city->mission_des_panel));

    // The panel is closed by hand, so finding it open later means a new offer was made.
    city->mission_des_panel->set_active(false);
    // An offer due while either flag is set is skipped, not kept for later, and the rounds go on:
    // after the first at 60 s, those at 120 and 180 s show nothing and the one at 240 s shows the
    // panel again.
    city->in_mission_des = true;
    run_seconds(60);
    EXPECT_FALSE(active(city->mission_des_panel));
    city->in_mission_des = false;
    city->in_mission     = true;
    run_seconds(60);
    EXPECT_FALSE(active(city->mission_des_panel));
    city->in_mission = false;
    run_seconds(60);
    EXPECT_TRUE(active(city->mission_des_panel));
}

TEST_F(Start, ASecondControllerRemovesItselfAndTheFirstStays) {
    gameplay* second = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        second = &make("second gameplay").add<gameplay>();
    }
    // The raw pointer cannot tell that its object is gone, so a reference is taken before the
    // start; it tests false once the second controller has been removed.
    engine::Ref<gameplay> second_ref(second);
    start();
    EXPECT_EQ(gameplay::Instance.get(), city);
    EXPECT_FALSE(second_ref);

}

}  // namespace
}  // namespace city_tests
