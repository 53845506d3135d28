// Trigger zones on foot and in a car: every tag row, overlapping boarding zones, the start-zone
// drag, the mission-4 arrival both ways, and bodies moved into real zones through physics.
#include <functional>

#include "tests/game_city_gameplay/city_fixture.h"

#include "engine/physics/box_collider.h"
#include "game/city/gameplay/carplayercollision.h"
#include "game/city/gameplay/playercollision.h"
#include "game/city/life/car_swap_manager.h"

namespace city_tests {
namespace {

// Feeds tagged zones to the on-foot and in-car handlers and checks what they do to the
// controller's panels, car number, drag and missions. Most tests pass a zone's collider straight
// to on_trigger_enter or on_trigger_exit, so nobody has to move; the last group moves real bodies
// and leaves those calls to physics. Set-up starts the city as well as building it, so the zones
// join a running scene. Both handlers act on one shared controller, and what they leave in carno
// and the panels carries over to the next call.
struct Triggers : CityTest {
    // The row checks below are free functions.
    using CityTest::active;
    using CityTest::animator;
    using CityTest::city;
    using CityTest::playing;

    void SetUp() override {
        build_city();
        start();
    }
    // A trigger zone with a tag and a marker child, far from everything.
    engine::Collider& zone(const std::string& tag, engine::Vec3 at = engine::Vec3(500, 0, 500)) {
        engine::Engine::BuildScope scope(engine());
        SceneObject& z = zone_parent->add_child("zone " + tag);
        z.tag          = tag;
        z.transform.set_position(at);
        auto& box      = z.add<engine::BoxCollider>();
        // With sides of 4 the zone reaches 2 units from its centre along each axis; the physics
        // tests leave it by moving 20 or 40 units.
        box.size       = engine::Vec3(4, 4, 4);
        box.is_trigger = true;
        // The marker is child 0 of the zone, which is where the helicopter checks look for it.
        z.add_child("marker");
        return box;
    }
    // The body walks (through physics) into car 1's boarding zone at (0, 0, 60).
    void walk_into_car_zone() {
        // A kinematic body stays where the test puts it, so gravity or a push cannot carry it out
        // of the zone.
        body(city->Gangster).is_kinematic = true;
        zone("Player2", engine::Vec3(0, 0, 60));
        // Frames run before the move so that the zone is known while the body is still outside,
        // and again after it so that the overlap is reported.
        run_frames(3);
        city->Gangster->transform.set_position(engine::Vec3(0, 0, 60));
        run_frames(3);
    }
    Playercollision&    on_foot() { return *city->Gangster->get<Playercollision>(); }
    // This is the handler on car 0 whatever carno says. Its effects are checked on driven(), so
    // with carno at 2 a call made here has to act on car 2.
    carplayercollision& in_car() { return *city->cars[0]->get<carplayercollision>(); }
    Object              driven() { return city->cars[city->carno]; }
};

// --- on foot

struct FootCase {
    const char* tag;
    // The check also gets the zone, because some rows look at the zone's own object or its marker.
    std::function<void(Triggers&, engine::Collider&)> check;
};

struct FootEnter : Triggers, ::testing::WithParamInterface<FootCase> {};

TEST_P(FootEnter, Row) {
    // The hint is shown first, so that a start zone has to hide it and an unknown tag can be seen
    // to leave it alone.
    city->instructions_cartrigger->set_active(true);
    auto& z = zone(GetParam().tag);
    on_foot().on_trigger_enter(z);
    GetParam().check(*this, z);
}

// The boarding tags count from 1 and carno from 0, so "Player3" gives car 2.
void boarding_row(Triggers& t, int car) {
    EXPECT_EQ(t.city->carno, car);
    EXPECT_TRUE(t.active(t.city->Door_btn_Enter));
}

void start_zone_row(Triggers& t, int mission) {
    // The chosen panel is shown and the other four are hidden: "mission3" gives index 2, and
    // "mission5" index 4.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.active(t.city->missions_panel[i]), i == mission);
    EXPECT_FALSE(t.active(t.city->instructions_cartrigger));
}

void target_row(Triggers& t, engine::Collider& z, int mission) {
    // There are four groups because the fifth mission has no target zone: the "mission5end" row
    // checks that its enemies stay away.
    const Object groups[] = {t.city->mission_1_enemy, t.city->mission_2_enemy, t.city->mission_3_enemy,
                             t.city->mission_4_enemy};
    // Reaching a target uses the zone up: its own object is switched off.
    EXPECT_FALSE(t.active(Object(z.object())));
    EXPECT_TRUE(t.playing(t.city->take_you_weapon_and_kill_enemy));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.active(groups[i]), i == mission);
    EXPECT_FALSE(t.active(t.city->minimap_routes));  // no mission running: the route is cleared
}

INSTANTIATE_TEST_SUITE_P(
    Tags, FootEnter,
    ::testing::Values(
        FootCase{"Player1", [](Triggers& t, auto&) { boarding_row(t, 0); }},
        FootCase{"Player2", [](Triggers& t, auto&) { boarding_row(t, 1); }},
        FootCase{"Player3", [](Triggers& t, auto&) { boarding_row(t, 2); }},
        FootCase{"Player4", [](Triggers& t, auto&) { boarding_row(t, 3); }},
        FootCase{"helecopter",
                 [](Triggers& t, engine::Collider& z) {
                     EXPECT_FALSE(z.object().child(0).active_self());
                     EXPECT_TRUE(t.active(t.city->helecopter_enter));
                 }},
        FootCase{"VehicleArea", [](Triggers& t, auto&) { EXPECT_TRUE(t.active(t.city->bike_btn)); }},
        FootCase{"mission1", [](Triggers& t, auto&) { start_zone_row(t, 0); }},
        FootCase{"mission3", [](Triggers& t, auto&) { start_zone_row(t, 2); }},
        FootCase{"mission5", [](Triggers& t, auto&) { start_zone_row(t, 4); }},
        FootCase{"dooranimation",
                 [](Triggers& t, auto&) {
                     for (const auto& d : t.city->doors) EXPECT_TRUE(t.animator(d).enabled());
                 }},
        FootCase{"mission1end", [](Triggers& t, engine::Collider& z) { target_row(t, z, 0); }},
        FootCase{"mission2end", [](Triggers& t, engine::Collider& z) { target_row(t, z, 1); }},
        FootCase{"mission3end", [](Triggers& t, engine::Collider& z) { target_row(t, z, 2); }},
        FootCase{"player1",  // tags compare exactly
                 [](Triggers& t, auto&) {
                     // Car 0 would also be the answer for "Player1", so the hidden button is what
                     // shows that the tag did not match.
                     EXPECT_EQ(t.city->carno, 0);
                     EXPECT_FALSE(t.active(t.city->Door_btn_Enter));
                     EXPECT_TRUE(t.active(t.city->instructions_cartrigger));
                 }},
        FootCase{"mission6", [](Triggers& t, auto&) { EXPECT_TRUE(t.active(t.city->instructions_cartrigger)); }},
        FootCase{"mission5end", [](Triggers& t, auto&) { EXPECT_FALSE(t.active(t.city->mission_5_enemy)); }}),
    [](const auto& info) { return std::string(info.param.tag); });

TEST_F(Triggers, LeavingOnFoot) {
    for (auto* b : {&city->Door_btn_Enter, &city->helecopter_enter, &city->bike_btn}) (*b)->set_active(true);
    // Car 3 is the one "Player4" selects. Leaving its zone puts carno back to 0.
    city->carno = 3;
    auto& heli  = zone("helecopter");
    on_foot().on_trigger_enter(heli);
    on_foot().on_trigger_exit(zone("Player4"));
    EXPECT_EQ(city->carno, 0);
    EXPECT_FALSE(active(city->Door_btn_Enter));
    on_foot().on_trigger_exit(heli);
    EXPECT_FALSE(active(city->helecopter_enter));
    EXPECT_FALSE(heli.object().child(0).active_self());  // the marker stays off
    on_foot().on_trigger_exit(zone("VehicleArea"));
    EXPECT_FALSE(active(city->bike_btn));
    // Leaving a start zone does not close its offer; entering another start zone does, as the next
    // test shows.
    city->missions_panel[1]->set_active(true);
    on_foot().on_trigger_exit(zone("mission2"));
    EXPECT_TRUE(active(city->missions_panel[1]));
}

TEST_F(Triggers, StartZoneReachedLastGivesTheOneOfferShown) {
    city->missions_panel[4]->set_active(true);  // left shown by a zone walked through before
    on_foot().on_trigger_enter(zone("mission3"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(active(city->missions_panel[i]), i == 2) << i;
}

TEST_F(Triggers, OverlappingBoardingZonesEndOnCarZero) {
    auto& third  = zone("Player3");
    auto& second = zone("Player2");
    on_foot().on_trigger_enter(third);
    on_foot().on_trigger_enter(second);
    // The zone entered last decides: 2 after the third zone, then 1 after the second. Leaving the
    // third then resets carno to 0 and hides the button, without comparing the zone left with the
    // car selected.
    EXPECT_EQ(city->carno, 1);
    on_foot().on_trigger_exit(third);
    EXPECT_EQ(city->carno, 0);
    EXPECT_FALSE(active(city->Door_btn_Enter));
}

TEST_F(Triggers, TargetDuringAMissionKeepsTheRoute) {
    city->acpect1();
    // The accepted mission is given time to get under way before the target is reached.
    run_seconds(25.1);
    on_foot().on_trigger_enter(zone("mission1end"));
    EXPECT_TRUE(active(city->mission_1_enemy));
    // Compare target_row, where no mission runs and the same kind of zone clears the route. Here
    // the route stays and still leads to the first destination.
    EXPECT_TRUE(active(city->minimap_routes));
    EXPECT_EQ(route().destination, city->manimap_destination[0]);
}

TEST_F(Triggers, MissionFourArrivalOnFootTakesSixteenSeconds) {
    // The route is shown by hand, so its disappearance at 1 s comes from the arrival.
    city->minimap_routes->set_active(true);
    auto& z         = zone("mission4end");
    const double t0 = now();
    on_foot().on_trigger_enter(z);
    EXPECT_FALSE(active(Object(z.object())));
    EXPECT_TRUE(playing(city->take_you_weapon_and_kill_enemy));
    // The zone, the sound and the player's rig change at once; the cut-scene, the music and the
    // map wait until 1 s.
    EXPECT_FALSE(active(city->jutps));
    before(t0, 1);
    EXPECT_FALSE(active(city->cutsceneobject));
    after(t0, 1);
    EXPECT_TRUE(active(city->cutsceneobject));
    EXPECT_TRUE(active(cutscene_object(6)));
    EXPECT_FALSE(playing(city->Gameplay_music));
    EXPECT_FALSE(active(city->minimap_routes));
    EXPECT_FALSE(active(minimap_object()));
    before(t0, 16);
    // The cut-scene runs from 1 s to 16 s, and the enemies stay hidden until it is over, so they
    // do not appear behind it.
    EXPECT_FALSE(active(city->mission_4_enemy));
    EXPECT_FALSE(active(city->jutps));
    after(t0, 16);
    // The player is moved to position 4 by the end of the arrival, so play goes on from there and
    // not from the zone.
    EXPECT_NEAR(engine::distance(city->Gangster->transform.position(), city->gangster_position[4]->transform.position()), 0,
                1e-3f);
    EXPECT_FALSE(active(city->cutsceneobject));
    EXPECT_FALSE(active(cutscene_object(6)));
    EXPECT_TRUE(playing(city->Gameplay_music));
    EXPECT_TRUE(active(minimap_object()));
    EXPECT_TRUE(active(city->jutps));
    EXPECT_TRUE(active(city->mission_4_enemy));
}

// --- in a car

TEST_F(Triggers, TargetInACarStopsItAndKeepsTheExitButton) {
    city->carno = 2;
    // Canvas and exit button both start shown, so the test can tell that the stop hides the first
    // and leaves the second, with which the driver gets out.
    city->rcc_canvas->set_active(true);
    city->Door_btn_Exit->set_active(true);
    controller(driven()).engine_running = true;
    auto& z = zone("mission2end");
    in_car().on_trigger_enter(z);
    EXPECT_FALSE(active(Object(z.object())));
    EXPECT_TRUE(playing(city->take_you_weapon_and_kill_enemy));
    EXPECT_FALSE(controller(driven()).engine_running);
    // A target holds the car with a drag of 50, where a start zone slows it with 3.
    EXPECT_FLOAT_EQ(body(driven()).drag, 50);
    EXPECT_FALSE(active(city->rcc_canvas));
    EXPECT_TRUE(active(city->mission_2_enemy));
    EXPECT_FALSE(active(city->mission_1_enemy));
    EXPECT_TRUE(active(city->Door_btn_Exit));
    EXPECT_FALSE(active(city->minimap_routes));
}

TEST_F(Triggers, StartZoneSlowsTheCarThenLetsItGoAtAHundredthNotTheDrivenDrag) {
    city->carno = 1;
    // The drag starts at 0.09, so the 0.01 found after leaving shows that the exit writes a fixed
    // value and does not restore the earlier one.
    body(driven()).drag = 0.09f;
    auto& z = zone("mission5");
    in_car().on_trigger_enter(z);
    EXPECT_TRUE(active(city->instructions_cartrigger));
    EXPECT_FLOAT_EQ(body(driven()).drag, 3);
    in_car().on_trigger_exit(z);
    EXPECT_FALSE(active(city->instructions_cartrigger));
    EXPECT_FLOAT_EQ(body(driven()).drag, 0.01f);
    // On-foot rows do nothing in a car.
    in_car().on_trigger_enter(zone("Player3"));
    // A working "Player3" row would have set carno to 2.
    EXPECT_EQ(city->carno, 1);
}

TEST_F(Triggers, StartZoneSlowsTheTakeoverCarToo) {
    SceneObject* takeover = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        SceneObject& swap = make("car swap");
        // The manager is disabled because the test needs its instance and its currentRccCar, not
        // its own behaviour.
        swap.add<CarSwapManager>().set_enabled(false);
        takeover = &make("takeover car");
        // Without gravity the takeover car stays put, as there is no need for ground under it.
        takeover->add<engine::RigidBody>().use_gravity = false;
    }
    // The instance is used below to name the takeover car, so the test stops here if it is empty.
    ASSERT_TRUE(CarSwapManager::instance);
    auto& z = zone("mission1");
    in_car().on_trigger_enter(z);
    // With no takeover car named, the start zone has to pass over the empty reference and leave
    // this body's drag at 0.
    EXPECT_FLOAT_EQ(takeover->get<engine::RigidBody>()->drag, 0);  // no takeover car yet
    CarSwapManager::instance->currentRccCar = Object(*takeover);
    // The same zone is entered again without an exit between, and the takeover car is looked up
    // anew on this call.
    in_car().on_trigger_enter(z);
    EXPECT_FLOAT_EQ(takeover->get<engine::RigidBody>()->drag, 3);
    in_car().on_trigger_exit(z);
    EXPECT_FLOAT_EQ(takeover->get<engine::RigidBody>()->drag, 0.01f);
    // One exit releases both cars, the driven one and the takeover car.
    EXPECT_FLOAT_EQ(body(driven()).drag, 0.01f);
}

TEST_F(Triggers, MissionFourArrivalInACarTakesTwelveSecondsAndKeepsTheRigOff) {
    city->carno = 3;
    city->rcc_canvas->set_active(true);
    // The rig is off at the start, as for a player in a car, and has to be off at the end too; the
    // arrival on foot switches it back on.
    city->jutps->set_active(false);
    const double t0 = now();
    in_car().on_trigger_enter(zone("mission4end"));
    EXPECT_FALSE(controller(driven()).engine_running);
    EXPECT_FLOAT_EQ(body(driven()).drag, 50);
    EXPECT_FALSE(active(city->rcc_canvas));
    after(t0, 1);
    EXPECT_TRUE(active(cutscene_object(6)));
    // In a car the cut-scene runs from 1 s to 12 s, four seconds less than on foot.
    before(t0, 12);
    EXPECT_FALSE(active(city->mission_4_enemy));
    after(t0, 12);
    EXPECT_TRUE(active(city->mission_4_enemy));
    EXPECT_FALSE(active(cutscene_object(6)));
    EXPECT_FALSE(active(city->jutps));
    // The body is moved to position 4 here too, although its rig stays off.
    EXPECT_NEAR(engine::distance(city->Gangster->transform.position(), city->gangster_position[4]->transform.position()), 0,
                1e-3f);
}

// --- real bodies in real zones

TEST_F(Triggers, WalkingIntoABoardingZoneThroughPhysics) {
    walk_into_car_zone();
    // The zone is tagged "Player2", so the walk selects car 1.
    EXPECT_EQ(city->carno, 1);
    EXPECT_TRUE(active(city->Door_btn_Enter));
    // Moving 20 units along z takes the body well out of the zone, and physics reports the exit
    // that resets carno.
    city->Gangster->transform.set_position(engine::Vec3(0, 0, 80));
    run_frames(3);
    EXPECT_EQ(city->carno, 0);
    EXPECT_FALSE(active(city->Door_btn_Enter));
}

// Boarding the helicopter next to a car puts the body away without an exit call: the car's
// button goes with it, and comes back only when the body stands at the car again.
TEST_F(Triggers, FlyingFromBesideACarShowsNoCarButton) {
    walk_into_car_zone();
    // The button has to be on before the flight, or its absence in the air would prove nothing.
    ASSERT_TRUE(active(city->Door_btn_Enter));
    city->bike_btn->set_active(true);

    city->helecpter_enter();
    run_frames(3);
    EXPECT_FALSE(active(city->Door_btn_Enter)) << "no car to get into from the air";
    EXPECT_FALSE(active(city->bike_btn));

    // The exit point is moved into the boarding zone, so landing puts the body beside the car
    // again.
    city->hp_exit_pos->transform.set_position(engine::Vec3(0, 0, 60));
    city->helecpter_exit();
    // The button returns through a new overlap found by physics, which needs these frames.
    run_frames(3);
    EXPECT_TRUE(active(city->Door_btn_Enter)) << "landed beside the car again";
    EXPECT_EQ(city->carno, 1);
}

TEST_F(Triggers, DrivingThroughAStartZoneThroughPhysics) {
    // Physics calls the handler on the car that really moves, car 0, so carno has to name the same
    // car for its drag to change.
    city->carno = 0;
    zone("mission3", engine::Vec3(-40, 0, 0));
    run_frames(3);
    driven()->transform.set_position(engine::Vec3(-40, 0, 0));
    run_frames(3);
    EXPECT_FLOAT_EQ(body(driven()).drag, 3);
    EXPECT_TRUE(active(city->instructions_cartrigger));
    // The car ends 40 units from the zone's centre, so the exit is reported and the drag drops
    // from 3 to 0.01.
    driven()->transform.set_position(engine::Vec3(-40, 0, 40));
    run_frames(3);
    EXPECT_FLOAT_EQ(body(driven()).drag, 0.01f);
    EXPECT_FALSE(active(city->instructions_cartrigger));
}

}  // namespace
}  // namespace city_tests
