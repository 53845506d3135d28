// Getting into and out of cars through the 1.5 s windows, the helicopter both ways, repair,
// health refill, the first-time guidance, and the riding and damage hooks.
#include "tests/game_city_gameplay/city_fixture.h"

#include "game/city/gameplay/gameplay_hooks.h"
#include "kits/character/ride_action.h"
#include "engine/ui/slider.h"
#include "kits/helicopter/flight_controller.h"
#include "tests/support/case_name.h"

namespace city_tests {
namespace {

// Starts each test with the scene running and car 1 chosen. carno indexes the cars and their
// matching doors, cameras and figures; the enter button is switched on by hand because no test
// walks up to a car.
struct Boarding : CityTest {
    void SetUp() override {
        build_city();
        start();
        city->carno = 1;
        city->Door_btn_Enter->set_active(true);
    }
    Object car() { return city->cars[1]; }
    Object seat() { return Object(city->cars[1]->child(0)); }
    kits::helicopter::FlightController& flight() {
        return *city->helecopter->child(1).get<kits::helicopter::FlightController>();
    }
    // Takes the time before the call, because the window is counted from there, and returns once
    // the delayed steps have run.
    void board() {
        const double t0 = now();
        city->car_enter();
        after(t0, 1.5);
    }
};

TEST_F(Boarding, GettingInSwapsTheBodyForTheFigureThenHandsOverTheCar) {
    // Car 1 must not be the player's car yet, or the check after the window could pass without any
    // handover.
    ASSERT_NE(kits::vehicle::CarController::player_car(), &controller(car()));
    const double t0 = now();
    // The steps come in two groups: body, seat, door animation and close-up camera change at once,
    // while engine, driving camera, controls and marker wait for the end of the window.
    city->car_enter();
    EXPECT_FALSE(active(city->Gangster));
    EXPECT_FALSE(active(city->Door_btn_Enter));
    EXPECT_FALSE(active(seat()));
    EXPECT_EQ(animator(city->Car_Door[1]).controller(), city->door_enter_anim);
    EXPECT_TRUE(active(city->carenterCamera[1]));
    EXPECT_TRUE(active(city->Playergetin[1]));
    EXPECT_NEAR(engine::distance(city->Playergetin[1]->transform.position(),
                                 city->Playerpositiongetin[1]->transform.position()), 0, 1e-4f);
    EXPECT_FALSE(active(city->jutps));

    // Just short of 1.5 s the car must still be frozen and the driving camera off, so a step that
    // runs too early is caught.
    before(t0, 1.5);
    EXPECT_FALSE(active(rcc_camera_object()));
    EXPECT_TRUE(body(car()).is_kinematic);
    after(t0, 1.5);
    EXPECT_FALSE(active(city->carenterCamera[1]));
    EXPECT_FALSE(active(city->Playergetin[1]));
    EXPECT_TRUE(active(city->playeridle[1]));
    EXPECT_TRUE(active(rcc_camera_object()));
    EXPECT_TRUE(active(city->rcc_canvas));
    EXPECT_TRUE(controller(car()).engine_running);
    EXPECT_FALSE(body(car()).is_kinematic);
    // The low drag lets the car roll; getting out raises it to 50 to bring the car to a stop.
    EXPECT_FLOAT_EQ(body(car()).drag, 0.09f);
    EXPECT_TRUE(active(car()));
    EXPECT_EQ(kits::vehicle::CarController::player_car(), &controller(car()));  // restarted: it takes the controls
    EXPECT_TRUE(active(city->Door_btn_Exit));
    EXPECT_FALSE(animator(city->Car_Door[1]).enabled());
    // The marker hangs 3 units above the car as its child, so it follows the car without any work
    // per frame.
    EXPECT_EQ(city->traffic_cube->parent(), car().get());
    EXPECT_NEAR(engine::distance(city->traffic_cube->transform.local_position(), engine::Vec3(0, 3, 0)), 0, 1e-4f);
    EXPECT_EQ(route().start, car());
    EXPECT_EQ(minimap_shown(), minimap_camera(car()));
    EXPECT_FALSE(active(seat()));  // nothing brings the seat back
}

// Switching to car 2 within the window sends the engine and the seated figure to car 2, although
// the door animation began on car 1. Storing the number when boarding starts would change this
// behaviour.
TEST_F(Boarding, DelayedStepsReadTheCarNumberWhenTheyRun) {
    const double t0 = now();
    city->car_enter();
    city->carno = 2;
    after(t0, 1.5);
    EXPECT_TRUE(controller(city->cars[2]).engine_running);
    EXPECT_FALSE(controller(car()).engine_running);
    EXPECT_TRUE(active(city->playeridle[2]));
}

// An empty animation is skipped and not assigned, because assigning it would take away the door's
// controller. Enabling and disabling the animator goes on as usual in both directions.
TEST_F(Boarding, AnEmptyDoorAnimationKeepsTheDoorsOwnController) {
    city->door_enter_anim = nullptr;
    board();
    EXPECT_EQ(animator(city->Car_Door[1]).controller(), scene_door_controller);
    EXPECT_FALSE(animator(city->Car_Door[1]).enabled());

    city->door_exit_anim = nullptr;
    city->car_exit();
    EXPECT_TRUE(animator(city->Car_Door[1]).enabled());
    EXPECT_EQ(animator(city->Car_Door[1]).controller(), scene_door_controller);
}

TEST_F(Boarding, GettingOutStopsTheCarAndBringsTheBodyBackAfterTheWindow) {
    board();
    // Moved away from its usual place above the car so the test can tell that getting out keeps
    // the world position. Leaving the helicopter or a bike behaves differently and turns the local
    // values into world values.
    city->traffic_cube->transform.set_position(engine::Vec3(5, 6, 7));
    const double t0 = now();
    city->car_exit();
    EXPECT_EQ(city->traffic_cube->parent(), nullptr);
    EXPECT_NEAR(engine::distance(city->traffic_cube->transform.position(), engine::Vec3(5, 6, 7)), 0, 1e-3f);
    EXPECT_FALSE(active(city->Door_btn_Exit));
    EXPECT_FALSE(controller(car()).engine_running);
    // During the window the car is slowed by drag alone and stays a moving body; it is frozen only
    // when the window ends.
    EXPECT_FLOAT_EQ(body(car()).drag, 50);
    EXPECT_TRUE(animator(city->Car_Door[1]).enabled());
    EXPECT_EQ(animator(city->Car_Door[1]).controller(), city->door_exit_anim);
    EXPECT_FALSE(active(rcc_camera_object()));
    EXPECT_FALSE(active(city->rcc_canvas));
    EXPECT_FALSE(active(city->playeridle[1]));
    EXPECT_TRUE(active(city->Playergetexit[1]));
    EXPECT_TRUE(active(city->carenterCamera[1]));

    before(t0, 1.5);
    EXPECT_FALSE(body(car()).is_kinematic);
    EXPECT_FALSE(active(city->Gangster));
    after(t0, 1.5);
    EXPECT_TRUE(body(car()).is_kinematic);
    EXPECT_FALSE(active(city->Playergetexit[1]));
    EXPECT_FALSE(active(city->carenterCamera[1]));
    EXPECT_TRUE(active(city->Gangster));
    EXPECT_TRUE(active(city->jutps));
    // The body comes back at the spot prepared for this car, not where it stood when boarding
    // began.
    EXPECT_NEAR(engine::distance(city->Gangster->transform.position(), city->playerpos[1]->transform.position()), 0, 1e-4f);
    run_frames(1);
    EXPECT_EQ(route().start, city->Gangster);  // the per-frame loop points the minimap back
}

// The seat is switched off by the first boarding and stays off after getting out, so the second
// boarding must work without finding it active.
TEST_F(Boarding, ASecondBoardingLeavesTheSeatOff) {
    board();
    city->car_exit();
    // Slightly longer than the 1.5 s window, so the delayed steps of getting out are finished
    // before the next boarding starts.
    run_seconds(1.6);
    board();
    EXPECT_FALSE(active(seat()));
    EXPECT_TRUE(controller(car()).engine_running);
    EXPECT_TRUE(active(city->Door_btn_Exit));
}

// Unlike the cars there is no window: everything is checked right after the call, with no frame or
// delay between.
TEST_F(Boarding, HelicopterIsBoardedAndLeftAtOnce) {
    city->helecopter_enter->set_active(true);
    city->helecpter_enter();
    EXPECT_FALSE(active(city->Gangster));
    EXPECT_FALSE(active(city->jutps));
    EXPECT_TRUE(active(city->helecopter));
    EXPECT_FALSE(active(city->helicopter_dummy));
    EXPECT_FALSE(active(city->helecopter_enter));
    EXPECT_TRUE(active(city->helecopter_exit));
    EXPECT_TRUE(flight().on);
    EXPECT_NEAR(engine::distance(city->helicopter_model->transform.position(), engine::Vec3(50, 0, 50)), 0, 1e-4f);
    EXPECT_EQ(city->traffic_cube->parent(), city->helicopter_model.get());
    EXPECT_EQ(route().start, city->helicopter_model);
    EXPECT_EQ(minimap_shown(), minimap_camera(city->helicopter_model));

    // A place away from the start shows that the parked dummy takes over the position where the
    // flight ended.
    city->helicopter_model->transform.set_position(engine::Vec3(-30, 20, 80));  // flown away
    // Set away from zero so that the reset on leaving can be seen.
    city->heli_slider->set_value(0.5f);
    city->helecpter_exit();
    EXPECT_EQ(city->heli_slider->value(), 0);
    EXPECT_FALSE(active(city->helecopter_exit));
    EXPECT_TRUE(active(city->jutps));
    EXPECT_TRUE(active(city->Gangster));
    EXPECT_FALSE(active(city->helecopter));
    EXPECT_TRUE(active(city->helicopter_dummy));
    EXPECT_FALSE(flight().on);
    EXPECT_NEAR(engine::distance(city->helicopter_dummy->transform.position(), engine::Vec3(-30, 20, 80)), 0, 1e-4f);
    // The figure returns to a fixed spot and not to the helicopter, which was left at (-30, 20,
    // 80).
    EXPECT_NEAR(engine::distance(city->Gangster->transform.position(), engine::Vec3(7, 0, 7)), 0, 1e-4f);
    // Detached with its local values as world values.
    EXPECT_EQ(city->traffic_cube->parent(), nullptr);
    EXPECT_NEAR(engine::distance(city->traffic_cube->transform.position(), engine::Vec3(0, 3, 0)), 0, 1e-4f);
}

TEST_F(Boarding, RepairHidesTheButtonAndRestoresTheCar) {
    controller(car()).damage = 40;
    city->damage_repair->set_active(true);
    city->repairplayer();
    EXPECT_FALSE(active(city->damage_repair));
    EXPECT_EQ(controller(car()).damage, 0);
}

TEST_F(Boarding, HealthRefillShowsAnAdAndAddsThreeThousandUnbounded) {
    health().health = 1000;
    // The button is shown and hidden by the per-frame loop, so a frame has to run after each
    // change of health before looking at it.
    run_frames(1);
    EXPECT_TRUE(active(city->health_btn));
    city->ju_health();
    EXPECT_EQ(interstitials(), 1);
    // 1000 + 3000 = 4000: the refill is added to what is left and is not a reset to a full value.
    EXPECT_FLOAT_EQ(health().health, 4000);
    run_frames(1);
    EXPECT_FALSE(active(city->health_btn));
}

// The stored progress before boarding, whether the two clips play, and the progress expected after
// the eight seconds.
struct GuidanceCase {
    int  stored;
    bool speaks;
    int  after;
};

struct Guidance : Boarding, ::testing::WithParamInterface<GuidanceCase> {};

// With 2 stored the first clip plays at once, the second at 5 s, and 3 is stored at 8 s. With
// other values nothing plays and the number stays as it was, so boarding neither skips the welcome
// step nor undoes later progress.
TEST_P(Guidance, BoardingSpeaksOnlyAtTwoAndThenStoresThree) {
    prefs().set_int("GamePlayFirstTime", GetParam().stored);
    const double t0 = now();
    city->car_enter();
    EXPECT_EQ(playing(city->car_instruction[0]), GetParam().speaks);
    EXPECT_FALSE(playing(city->car_instruction[1]));
    before(t0, 5);
    EXPECT_FALSE(playing(city->car_instruction[1]));
    after(t0, 5);
    EXPECT_EQ(playing(city->car_instruction[1]), GetParam().speaks);
    before(t0, 8);
    EXPECT_EQ(first_time(), GetParam().stored);
    after(t0, 8);
    EXPECT_EQ(first_time(), GetParam().after);
}

// 2 is the one value that speaks; 1 lies before it, 3 and 4 after it.
INSTANTIATE_TEST_SUITE_P(Values, Guidance,
                         ::testing::Values(GuidanceCase{1, false, 1}, GuidanceCase{2, true, 3}, GuidanceCase{3, false, 3},
                                           GuidanceCase{4, false, 4}),
                         testing_support::CaseName{});

// The progress goes 1 to 2 with the welcome, 2 to 3 with boarding and 3 to 4 with the first
// damage. Each step looks for the value left by the one before, so the order matters.
TEST_F(Boarding, WelcomeThenBoardingThenDamageWalksTheGuidanceToFour) {
    prefs().set_int("GamePlayFirstTime", 1);
    city->welcome_note();
    run_seconds(9.6);
    EXPECT_EQ(first_time(), 2);
    board();
    // Together with the 1.5 s spent in board() this makes 9.5 s since boarding, past the 8 s at
    // which 3 is stored.
    run_seconds(8);
    EXPECT_EQ(first_time(), 3);
    gameplay_after_damage(controller(car()));
    EXPECT_TRUE(active(city->damage_repair));
    EXPECT_TRUE(playing(city->car_demage));
    EXPECT_EQ(first_time(), 4);
    EXPECT_GT(prefs().pending_changes(), 0u);  // none of these steps flushes
}

// At progress 2 the repair button appears, but the damage clip and the step to 4 do not follow;
// the walk-through above shows that they need a stored 3.
TEST_F(Boarding, DamageHookShowsRepairWhateverTheGuidance) {
    prefs().set_int("GamePlayFirstTime", 2);
    // Goes through the hook registered with the car kit, which shows that the gameplay code is
    // connected to it; the assertion stops the test before an empty hook is called.
    ASSERT_TRUE(kits::vehicle::CarController::damage_hook());
    kits::vehicle::CarController::damage_hook()(controller(car()));
    EXPECT_TRUE(active(city->damage_repair));
    EXPECT_FALSE(playing(city->car_demage));
    EXPECT_EQ(first_time(), 2);
}

TEST_F(Boarding, RidingHooksFreeTheTwoWheelersAndParkThemAfterLeaving) {
    auto& ride = city->Gangster->add<kits::character::RideAction>();
    // Away from the origin, so the marker's expected place (10, 3, 0) can only come from the
    // bike's position plus 3 units of height.
    city->bike->transform.set_position(engine::Vec3(10, 0, 0));
    ASSERT_TRUE(kits::character::RideAction::after_mount_hook());
    kits::character::RideAction::after_mount_hook()(ride);
    EXPECT_FALSE(body(city->bike).is_kinematic);
    EXPECT_FALSE(body(city->cycle).is_kinematic);
    EXPECT_FALSE(active(city->mobile_btn));
    EXPECT_EQ(city->traffic_cube->parent(), city->bike.get());
    EXPECT_NEAR(engine::distance(city->traffic_cube->transform.position(), engine::Vec3(10, 3, 0)), 0, 1e-4f);
    EXPECT_FALSE(active(Object(city->bike->child(0))));
    EXPECT_FALSE(active(Object(city->cycle->child(0))));

    const double t0 = now();
    // Leaving has the same 1.5 s window as the cars: both two-wheelers stay free to move until it
    // ends and are then frozen.
    kits::character::RideAction::after_leave_hook()(ride);
    before(t0, 1.5);
    EXPECT_FALSE(body(city->bike).is_kinematic);
    after(t0, 1.5);
    EXPECT_TRUE(body(city->bike).is_kinematic);
    EXPECT_TRUE(body(city->cycle).is_kinematic);
    EXPECT_TRUE(active(city->mobile_btn));
    EXPECT_EQ(city->traffic_cube->parent(), nullptr);
    // Detaching keeps the local values as world values, so the marker lands at (0, 3, 0) and not
    // above the bike at (10, 3, 0).
    EXPECT_NEAR(engine::distance(city->traffic_cube->transform.position(), engine::Vec3(0, 3, 0)), 0, 1e-4f);
}

TEST_F(Boarding, WithoutAMotorbikeTheMarkerRidesTheBicycle) {
    // Cleared after the scene is built: the mount code must manage without a motorbike and attach
    // the marker to the bicycle instead.
    city->bike = {};
    gameplay_after_mount(city->Gangster->add<kits::character::RideAction>());
    EXPECT_EQ(city->traffic_cube->parent(), city->cycle.get());
}

}  // namespace
}  // namespace city_tests
