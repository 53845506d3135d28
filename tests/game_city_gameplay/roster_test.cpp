// The vehicle roster: preparation by device memory, putting every vehicle away, the seven
// choices and the 2 s settle.
#include <functional>

#include "tests/game_city_gameplay/city_fixture.h"

#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"
#include "tests/support/case_name.h"

namespace city_tests {
namespace {

// Checks what the start step prepares for a given memory size, and how a choice puts everything
// away, places one vehicle at the spawn point and frees the bodies for 2 s before they are held
// again. Roster builds the city but leaves start() to each test, because memory size, preferences
// and hidden objects have to be staged first. Garage creates its components and runs a frame
// before building the city, so they are already there for the controller's start step.
struct Roster : CityTest {
    void SetUp() override { build_city(); }
    // The order matters: ChoiceCase::placed indexes this list, with the cars at 0 to 3, the bike
    // at 4, the cycle at 5 and the helicopter at 6. It is read afresh on each call, so a vehicle
    // cleared by a test shows up as an empty entry.
    std::vector<Object> roster() { return {city->cars[0], city->cars[1], city->cars[2], city->cars[3], city->bike, city->cycle, city->helicopter_dummy}; }
    // These are the bodies the settle frees and holds; the helicopter dummy is not among them.
    std::vector<Object> free_bodies() { return {city->cars[0], city->cars[1], city->cars[2], city->cars[3], city->bike, city->cycle}; }
};

struct RosterMemoryCase {
    int  mb;
    bool on;
};

struct Memory : Roster, ::testing::WithParamInterface<RosterMemoryCase> {};

TEST_P(Memory, SwitchesTrafficAndPedestrians) {
    engine().device().set_memory_override(GetParam().mb);
    // Traffic starts in the opposite state, so the start step has to switch it in both directions.
    city->traffic->set_active(!GetParam().on);
    start();
    EXPECT_EQ(active(city->traffic), GetParam().on);
    EXPECT_EQ(active(city->Population), GetParam().on);
}

// The limit lies between 7167 and 7168 MB, and 7168 = 7 * 1024 itself counts as enough.
INSTANTIATE_TEST_SUITE_P(Values, Memory,
                         ::testing::Values(RosterMemoryCase{4096, false}, RosterMemoryCase{7167, false}, RosterMemoryCase{7168, true},
                                           RosterMemoryCase{16384, true}),
                         testing_support::CaseName{});

TEST_F(Roster, PreparationShowsTheCarsAndTheMinimap) {
    // Everything is hidden first, so the start step has to show it.
    for (const auto& car : city->cars) car->set_active(false);
    minimap_object()->set_active(false);
    start();
    for (const auto& car : city->cars) EXPECT_TRUE(active(car));
    EXPECT_TRUE(active(minimap_object()));
}

TEST_F(Roster, DisableAllPutsEveryVehicleAndButtonAway) {
    start();
    // With carno at 2, door 2 has to lose its animation controller while door 1 keeps the one from
    // the scene: the current car's door is the one affected.
    city->carno = 2;
    for (auto* b : {&city->helecopter_enter, &city->bike_btn, &city->Door_btn_Enter}) (*b)->set_active(true);
    city->helecopter->set_active(true);
    city->DisableAll();
    for (const auto& v : roster()) EXPECT_FALSE(active(v)) << v->name;
    for (auto* b : {&city->helecopter_enter, &city->bike_btn, &city->Door_btn_Enter}) EXPECT_FALSE(active(*b));
    EXPECT_TRUE(active(city->helecopter));  // the flyable helicopter is not touched
    EXPECT_EQ(animator(city->Car_Door[2]).controller(), nullptr);
    EXPECT_EQ(animator(city->Car_Door[1]).controller(), scene_door_controller);
}

struct ChoiceCase {
    const char* name;
    void (gameplay::*op)();
    int  placed;   // index into roster()
    int  carno;    // afterwards, starting from 2
    bool settles;
};

struct Choices : Roster, ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choices, PlaceOnlyTheChosenVehicleAtTheSpawnPoint) {
    const auto& c = GetParam();
    start();
    // Starting from 2 shows that the bike, the cycle and the helicopter leave carno alone, while
    // cars 1, 2 and 4 have to change it.
    city->carno      = 2;
    const double t0 = now();
    std::invoke(c.op, city);
    EXPECT_EQ(city->carno, c.carno);
    const auto all = roster();
    for (int i = 0; i < static_cast<int>(all.size()); ++i) EXPECT_EQ(active(all[i]), i == c.placed) << all[i]->name;
    const auto& placed = all[c.placed]->transform;
    EXPECT_NEAR(engine::distance(placed.position(), city->carSpawnPoint1->transform.position()), 0, 1e-4f);
    EXPECT_NEAR(engine::angle_between(placed.rotation(), city->carSpawnPoint1->transform.rotation()), 0, 0.01f);
    // A settling choice frees all six bodies, including those of the vehicles just put away. The
    // helicopter starts no settle, so the bodies stay kinematic, as the start step left them.
    for (const auto& b : free_bodies()) EXPECT_EQ(body(b).is_kinematic, !c.settles) << b->name;
    before(t0, 2);
    for (const auto& b : free_bodies()) EXPECT_EQ(body(b).is_kinematic, !c.settles) << b->name;
    // At 2 s both kinds of choice end alike, with all six bodies kinematic.
    after(t0, 2);
    for (const auto& b : free_bodies()) EXPECT_TRUE(body(b).is_kinematic) << b->name;
}

INSTANTIATE_TEST_SUITE_P(Table, Choices,
                         ::testing::Values(ChoiceCase{"car_1", &gameplay::car_1, 0, 0, true},
                                           ChoiceCase{"car_2", &gameplay::car_2, 1, 1, true},
                                           ChoiceCase{"car_3", &gameplay::car_3, 2, 2, true},
                                           ChoiceCase{"car_4", &gameplay::car_4, 3, 3, true},
                                           ChoiceCase{"bikee", &gameplay::bikee, 4, 2, true},
                                           ChoiceCase{"cyclee", &gameplay::cyclee, 5, 2, true},
                                           ChoiceCase{"helicopter", &gameplay::helicopter, 6, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Roster, ChoosingTheSameCarAgainPlacesItAgainAndRestartsTheSettle) {
    start();
    city->car_3();
    // The settle lasts 2 s, so after 2.1 s it is over and the body is held again.
    run_seconds(2.1);
    ASSERT_TRUE(body(city->cars[2]).is_kinematic);
    // The car is moved far off so that finding it at the spawn point later proves a second
    // placement.
    city->cars[2]->transform.set_position(engine::Vec3(99, 0, 99));
    city->car_3();
    EXPECT_TRUE(active(city->cars[2]));
    EXPECT_NEAR(engine::distance(city->cars[2]->transform.position(), city->carSpawnPoint1->transform.position()), 0, 1e-4f);
    // Choosing the current car again is not skipped: its body is freed once more and gets a new
    // wait.
    EXPECT_FALSE(body(city->cars[2]).is_kinematic);
    run_seconds(2.1);
    EXPECT_TRUE(body(city->cars[2]).is_kinematic);
}

TEST_F(Roster, BikeChoiceTakesTheDoorAnimationOfTheCurrentCar) {
    start();
    city->carno = 2;
    city->bikee();
    // The bike leaves carno at 2, yet putting the vehicles away still takes the animation from
    // that car's door.
    EXPECT_EQ(animator(city->Car_Door[2]).controller(), nullptr);
    EXPECT_EQ(city->carno, 2);
}

TEST_F(Roster, AMissingVehicleEndsTheChoiceAfterPuttingEverythingAway) {
    start();
    // An empty reference stands for the missing vehicle. It comes back as entry 5 of roster(), and
    // active() has to answer false for it too.
    city->cycle = {};
    city->cyclee();
    for (const auto& v : roster()) EXPECT_FALSE(active(v));
    EXPECT_FALSE(body(city->cars[0]).is_kinematic);  // the settle still runs for the others
}

// The garage components of the city scene, started a frame before the controller.
struct Garage : CityTest {
    std::vector<Object> wheels;        // set k of car 1 is wheels[k]
    std::vector<Object> first_wheels;  // set k of car 0
    std::vector<Object> spoilers;      // spoiler k of car 1

    void SetUp() override {
        {
            // The inner block ends the build scope before run_frames, so the components are
            // complete when their first frame runs.
            engine::Engine::BuildScope scope(engine());
            auto& w = make("garage wheels").add<Set_Wheels>();
            w.cars.resize(2);
            for (int k = 0; k < 3; ++k) wheels.push_back(Object(make("wheel set " + std::to_string(k))));
            for (int k = 0; k < 3; ++k) first_wheels.push_back(Object(make("car 0 wheel set " + std::to_string(k))));
            // All four tyre lists of car 1 hold the same objects, so one look at wheels[k] tells
            // whether set k is worn.
            for (auto* list : {&w.cars[1].tyre_1_prefab, &w.cars[1].tyre_2_prefab, &w.cars[1].tyre_3_prefab,
                               &w.cars[1].tyre_4_prefab})
                *list = wheels;
            // Car 0 gets one filled list and three empty ones, and no spoilers, so the start step
            // also has to cope with empty lists.
            w.cars[0].tyre_1_prefab = first_wheels;
            w.currentCarIndex = 1;
            auto& s = make("garage spoilers").add<Set_Spoiler>();
            s.cars.resize(2);
            for (int k = 0; k < 2; ++k) spoilers.push_back(Object(make("spoiler " + std::to_string(k))));
            s.cars[1].spoilers = spoilers;
            s.currentCarIndex  = 1;
        }
        run_frames(1);
        build_city();
    }
};

// Every car wears its own choice, not only the one the garage component points at, which is left
// pointing where it was.
TEST_F(Garage, StartStepAppliesAndStoresTheChoicesOfEveryCar) {
    // The two cars get different numbers, so applying one car's choice to both would show: car 0
    // must wear set 1 and car 1 set 2.
    prefs().set_int("car_tyre_0", 1);
    prefs().set_int("car_tyre_1", 2);
    prefs().set_int("car_spoiler_1", 1);
    start();
    EXPECT_TRUE(active(wheels[2]));
    EXPECT_FALSE(active(wheels[0]));
    EXPECT_TRUE(active(first_wheels[1]));
    EXPECT_FALSE(active(first_wheels[0]));
    EXPECT_EQ(Set_Wheels::Instance->currentCarIndex, 1);
    EXPECT_TRUE(active(spoilers[1]));
    EXPECT_FALSE(active(spoilers[0]));
    // The stored choices come through unchanged and nothing is pending, so whatever the start step
    // wrote has been flushed.
    EXPECT_EQ(prefs().get_int("car_tyre_1", -1), 2);
    EXPECT_EQ(prefs().get_int("car_spoiler_1", -1), 1);
    EXPECT_EQ(prefs().pending_changes(), 0u);
}

TEST_F(Roster, WithoutGarageComponentsTheStartStepGoesOnAndSaysSo) {
    start();
    EXPECT_TRUE(logged("No wheel garage component", engine::LogLevel::warning));
    EXPECT_TRUE(logged("No spoiler garage component", engine::LogLevel::warning));
    // The world being shown proves that the start step ran on after both warnings instead of
    // ending there.
    EXPECT_TRUE(active(city->ENV));
}

}  // namespace
}  // namespace city_tests
