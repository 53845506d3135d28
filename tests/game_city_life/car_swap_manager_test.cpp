/*
 * Plays car takeovers in a simulated scene and reads the resulting object states back. Takeover
 * wires a manager to a player, button, camera and control objects, and drivable supplies the
 * templates that the car copies are built from. Control follows a fixed order: a frame in which
 * the search finds a car, the enter press, five seconds of entry, driving, the exit press, then
 * four and two seconds until the copy is gone. A press made before the search has run finds no car
 * to take. TakeoverInCity adds a city whose minimap, population and traffic cube follow the copy.
 */
#include "game/city/life/car_swap_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/media/animator.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skinned_renderer.h"
#include "game/city/gameplay/gameplay.h"
#include "game/city/life/population_manager.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/vehicle/car_controller.h"
#include "tests/game_city_life/city_life_fixture.h"

namespace {

using city_life_testing::CityLifeTest;
using engine::SceneObject;
using engine::Vec3;

// A drivable template with `children` child objects (0 carries an animator, 6 is the exit
// marker, turned by 90 degrees so that its right axis is world -Z); the root is named after `id`.
engine::Engine::Template drivable(std::string id, int children) {
    // Both arguments are captured by value, because the template runs later, when a copy is built,
    // and by then the caller's string is gone.
    return [id, children](SceneObject& root) {
        root.name = "copy " + id;
        auto& body        = root.add<engine::RigidBody>();
        // A kinematic body is moved by neither gravity nor contacts, so the position checks stay
        // exact over many simulated seconds.
        body.is_kinematic = true;
        root.add<kits::vehicle::CarController>();
        root.add<kits::minimap::MinimapCamera>();
        for (int i = 0; i < children; ++i) {
            SceneObject& child = root.add_child("part " + std::to_string(i));
            // Children start switched off, so an active child proves that the manager switched it
            // on: 1 to 4 for the entry, 3 to 6 for the exit.
            child.set_active(false);
            if (i == 0) {
                child.set_active(true);
                child.add<engine::Animator>();
            }
            if (i == 6) {
                child.transform.set_local_position(Vec3{2, 0, 0});
                // The turn makes the marker's right axis differ from the car's own, so placing the
                // player along the wrong axis would end at a different spot.
                child.transform.set_local_euler(Vec3{0, 90, 0});
            }
        }
    };
}

// Holds one manager with its links filled in. The tests place cars around the origin, which is
// also the centre used for the search, so a car's coordinates give its distance directly.
class Takeover : public CityLifeTest {
protected:
    Takeover() {
        engine::Engine::BuildScope scope(engine());
        SceneObject& finder = make("finder");
        manager             = &finder.add<CarSwapManager>();
        manager->carLayer   = traffic_mask();
        player              = &make("player");
        for (int i = 0; i <= 10; ++i) {
            SceneObject& part = player->add_child("skin " + std::to_string(i));
            // Child 0 gets no renderer, so hiding the player has to cope with a bare child.
            // player_visible reads child 1, the first one that has a renderer.
            if (i >= 1) part.add<engine::SkinnedRenderer>();
        }
        manager->playerToDisable = player;
        manager->jutnps          = &make("rig");
        manager->enterCarButton  = &make("enter");
        manager->exitCarButton   = &make("exit");
        manager->rccCamera       = &make("vehicle camera");
        manager->rccCanvas       = &make("driving controls");
        // The exit button, camera and controls start hidden, as on foot. The enter button is left
        // alone, since a frame without a car in reach hides it.
        manager->exitCarButton->set_active(false);
        manager->rccCamera->set_active(false);
        manager->rccCanvas->set_active(false);
        // The index in this list is the car number, so a copy named "copy 4" proves that template
        // 4 was chosen. Seven children is the smallest count that includes the exit marker at
        // index 6.
        for (int i = 0; i < CarSwapManager::kCarNumbers; ++i) manager->rccCarPrefab.push_back(drivable(std::to_string(i), 7));
        // An empty controller is enough, because the exit test only compares which controller the
        // animator holds.
        manager->exitanim = std::make_shared<engine::AnimationController>();
    }

    bool enter_shown() const { return manager->enterCarButton->active_self(); }
    bool exit_shown() const { return manager->exitCarButton->active_self(); }
    // This reads the renderer and not the activity of the player object: during the entry the
    // player is hidden but still active, and it is switched off only when driving begins.
    bool player_visible() const { return player->child(1).get<engine::SkinnedRenderer>()->enabled(); }
    // Valid only while a takeover copy exists, from the enter press until about six seconds after
    // the exit press.
    SceneObject& copy() const { return *manager->currentRccCar; }
    bool child_active(int i) const { return copy().child(std::size_t(i)).active_self(); }

    // A traffic car in reach, taken over, with its entry played to the end.
    SceneObject& drive_takeover(const std::string& tag = "TrafficCar3") {
        SceneObject& car = traffic_car(tag, Vec3{1, 0, 0}, traffic_layer());
        run_frames(1);
        manager->OnEnterCarButtonPressed();
        // The entry takes five seconds; the extra tenth keeps the result clear of the frame in
        // which it ends.
        run_seconds(5.1);
        // This is the hidden traffic car, not the copy being driven; the copy comes from copy().
        return car;
    }

    CarSwapManager* manager = nullptr;
    SceneObject*    player  = nullptr;
};

// The bare tag is car 0, and a suffix counts only from 1 to 17 without a leading zero, so each
// number has one spelling. Case and trailing spaces matter, and -1 means that the tag names no
// traffic car.
TEST(TrafficTags, GiveTheirCarNumberAndNothingElseCounts) {
    const struct {
        const char* tag;
        int         number;
    } rows[] = {
        {"TrafficCar", 0},    {"TrafficCar1", 1},   {"TrafficCar9", 9},   {"TrafficCar10", 10},
        {"TrafficCar17", 17}, {"TrafficCar18", -1}, {"TrafficCar0", -1},  {"TrafficCar01", -1},
        {"trafficcar", -1},   {"TrafficCar ", -1},  {"Player", -1},       {"", -1},
    };
    for (const auto& row : rows) EXPECT_EQ(CarSwapManager::car_number_of_tag(row.tag), row.number) << row.tag;
}

TEST_F(Takeover, SearchFindsTaggedCarsInReachOnTheCarLayersOnly) {
    const int other_layer = engine::physics(engine()).layers().define_layer("Scenery");
    // The fixture's colliders have a radius of 0.05, so this car begins 1.65 away and is missed,
    // while the one at 1.4 below begins at 1.35 and is found. Each of the three cars here fails a
    // single condition.
    traffic_car("TrafficCar5", Vec3{1.7f, 0, 0}, traffic_layer());   // out of reach
    traffic_car("TrafficCar6", Vec3{0, 0, 1}, other_layer);          // wrong layer
    traffic_car("Untagged", Vec3{0, 0, -1}, traffic_layer());        // no traffic tag
    run_frames(1);
    EXPECT_EQ(manager->nearest_car(), nullptr);
    EXPECT_FALSE(enter_shown());

    SceneObject& in_reach = traffic_car("TrafficCar17", Vec3{-1.4f, 0, 0}, traffic_layer());
    run_frames(1);
    EXPECT_EQ(manager->nearest_car(), &in_reach);
    EXPECT_EQ(manager->car_no, 17);
    EXPECT_TRUE(enter_shown());

    in_reach.set_active(false);
    run_frames(1);
    EXPECT_EQ(manager->nearest_car(), nullptr);
    // Since the number outlives the car, it cannot tell whether a car is in reach; nearest_car()
    // has to be asked for that.
    EXPECT_EQ(manager->car_no, 17) << "the car number keeps its last value";
    EXPECT_FALSE(enter_shown());
}

TEST_F(Takeover, NearestCarWinsAndEqualDistancesKeepTheFirstReturned) {
    traffic_car("TrafficCar2", Vec3{1.2f, 0, 0}, traffic_layer());
    SceneObject& nearer = traffic_car("TrafficCar", Vec3{0, 0, 0.8f}, traffic_layer());
    run_frames(1);
    EXPECT_EQ(manager->nearest_car(), &nearer);
    EXPECT_EQ(manager->car_no, 0);

    nearer.set_active(false);
    // This car mirrors the first one at the same distance of 1.2, which creates the tie.
    traffic_car("TrafficCar7", Vec3{-1.2f, 0, 0}, traffic_layer());
    run_frames(1);
    // The order of the hits belongs to the physics query, so the test repeats the manager's search
    // and expects its first hit instead of assuming that the older car wins.
    auto found = engine::physics(engine()).overlap_sphere(Vec3{0}, manager->detectionRadius, manager->carLayer);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(manager->nearest_car(), &found.front()->object());
}

TEST_F(Takeover, EntryHidesTheTrafficCarAndHandsOverAfterFiveSeconds) {
    SceneObject& car = traffic_car("TrafficCar4", Vec3{1, 0, 0}, traffic_layer());
    // A turned car shows that the copy takes over the rotation and does not merely keep the
    // default one.
    car.transform.set_euler(Vec3{0, 30, 0});
    run_frames(1);
    manager->OnEnterCarButtonPressed();

    ASSERT_TRUE(manager->currentRccCar);
    EXPECT_EQ(copy().name, "copy 4");
    // The copy starts half a unit above the traffic car, so (1, 0, 0) becomes (1, 0.5, 0).
    EXPECT_NEAR(glm::distance(copy().transform.position(), Vec3{1, 0.5f, 0}), 0, 1e-5);
    EXPECT_NEAR(engine::angle_between(copy().transform.rotation(), car.transform.rotation()), 0, 1e-3);
    EXPECT_FALSE(car.active_self());
    EXPECT_FALSE(player_visible());
    EXPECT_TRUE(player->active_self());
    EXPECT_FALSE(manager->jutnps->active_self());
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(child_active(i)) << i;
    EXPECT_FALSE(enter_shown());
    EXPECT_TRUE(exit_shown());

    // The waits of 4.9 and 0.2 seconds bracket the five-second mark: nothing may change at 4.9,
    // and everything must have changed at 5.1.
    run_seconds(4.9);
    EXPECT_TRUE(child_active(1));
    EXPECT_FALSE(manager->rccCamera->active_self());
    run_seconds(0.2);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(child_active(i)) << i;
    // Child 4 outlasts the handover and goes off only four seconds into the exit.
    EXPECT_TRUE(child_active(4));
    EXPECT_FALSE(copy().child(0).get<engine::Animator>()->enabled());
    EXPECT_TRUE(copy().active_self());
    EXPECT_TRUE(manager->rccCamera->active_self());
    EXPECT_TRUE(manager->rccCanvas->active_self());
    EXPECT_FALSE(player->active_self());
    EXPECT_EQ(manager->phase(), CarSwapManager::Phase::driving);
}

TEST_F(Takeover, TemplatesWithFewerChildrenSkipTheMissingOnes) {
    // No children means not even an animator, one means the animator alone, and three leaves out
    // part of the entry children. Each pass has to end with the copy gone, because the next enter
    // press is refused while one exists.
    for (int children : {0, 1, 3}) {
        manager->rccCarPrefab[2] = drivable("short", children);
        drive_takeover("TrafficCar2");
        ASSERT_TRUE(manager->currentRccCar) << children;
        EXPECT_EQ(int(copy().child_count()), children);
        EXPECT_EQ(manager->phase(), CarSwapManager::Phase::driving) << children;
        manager->ExitCar();
        // Recorded after the press but before the four-second mark at which a marker would move
        // the player.
        const Vec3 left_at = player->transform.position();
        run_seconds(6.1);
        EXPECT_FALSE(manager->currentRccCar) << children;
        EXPECT_EQ(player->transform.position(), left_at) << "no exit marker: the player stays where it was";
        EXPECT_TRUE(player->active_self());
        EXPECT_TRUE(manager->jutnps->active_self());
    }
}

TEST_F(Takeover, ExitPutsThePlayerBesideTheCarAndRemovesItAfterFourAndTwoSeconds) {
    SceneObject& taken = drive_takeover();
    // Kept as a plain pointer for the checks up to four seconds; it must not be used once the copy
    // is destroyed.
    SceneObject* car   = &copy();
    manager->ExitCar();

    EXPECT_TRUE(player->active_self());
    EXPECT_TRUE(player_visible());
    EXPECT_EQ(car->child(0).get<engine::Animator>()->controller(), manager->exitanim);
    // The handover to driving had switched the animator off, so the exit has to enable it as well
    // as give it the new controller.
    EXPECT_TRUE(car->child(0).get<engine::Animator>()->enabled());
    EXPECT_FALSE(manager->rccCamera->active_self());
    EXPECT_FALSE(manager->rccCanvas->active_self());
    EXPECT_FALSE(car->get<kits::vehicle::CarController>()->engine_running);
    // The template's body is kinematic, so the braking can only be seen in the drag value and not
    // in a car that slows down.
    EXPECT_FLOAT_EQ(car->get<engine::RigidBody>()->drag, 500);
    // Child 3 went off at the end of the entry and comes back here, child 4 was still on, and 5
    // and 6 appear for the first time.
    for (int i = 3; i <= 6; ++i) EXPECT_TRUE(child_active(i)) << i;
    EXPECT_FALSE(manager->jutnps->active_self());

    run_seconds(3.9);
    EXPECT_TRUE(child_active(4));
    run_seconds(0.2);
    for (int i = 4; i <= 6; ++i) EXPECT_FALSE(child_active(i)) << i;
    EXPECT_TRUE(child_active(3));
    const engine::Transform& marker = car->child(6).transform;
    // With the copy at (1, 0.5, 0) the marker is at (3, 0.5, 0) and its right axis is -Z, so the
    // player should stand at (3, 0.6, 1.9). The marker is already inactive here, but its transform
    // still gives the place.
    const Vec3 beside = marker.position() - marker.right() * 1.9f + Vec3{0, 0.1f, 0};
    EXPECT_NEAR(glm::distance(player->transform.position(), beside), 0, 1e-4);
    EXPECT_NEAR(engine::angle_between(player->transform.rotation(), marker.rotation()), 0, 1e-2);
    EXPECT_TRUE(manager->jutnps->active_self());
    EXPECT_FALSE(enter_shown()) << "the takeover car still exists";
    EXPECT_TRUE(exit_shown());

    // This reaches 5.9 seconds after the press, just before the removal at six, and the next wait
    // passes it.
    run_seconds(1.8);
    EXPECT_TRUE(manager->currentRccCar);
    run_seconds(0.3);
    EXPECT_FALSE(manager->currentRccCar);
    EXPECT_EQ(engine().find_object("copy 3"), nullptr);
    EXPECT_FALSE(exit_shown());
    EXPECT_FALSE(taken.active_self()) << "the taken-over traffic car stays hidden";

    traffic_car("TrafficCar9", Vec3{0, 0, 1}, traffic_layer());
    run_frames(1);
    EXPECT_TRUE(enter_shown());
}

TEST_F(Takeover, ExitPressesOutsideDrivingDoNothing) {
    manager->ExitCar();  // on foot
    EXPECT_TRUE(player_visible());
    EXPECT_FALSE(exit_shown());

    traffic_car("TrafficCar1", Vec3{1, 0, 0}, traffic_layer());
    run_frames(1);
    manager->OnEnterCarButtonPressed();
    run_seconds(2);
    manager->ExitCar();  // during the entry
    EXPECT_FALSE(player_visible());
    EXPECT_FALSE(manager->jutnps->active_self());
    // Two and 3.1 seconds make 5.1, so driving on time shows that the early press neither
    // cancelled nor restarted the entry.
    run_seconds(3.1);
    EXPECT_EQ(manager->phase(), CarSwapManager::Phase::driving);
    EXPECT_FALSE(player->active_self());

    manager->ExitCar();
    run_seconds(1);
    manager->ExitCar();  // a second press during the exit
    // The total since the first exit press is 6.1 seconds. Had the second press restarted the
    // exit, the copy would last until seven.
    run_seconds(5.1);
    EXPECT_FALSE(manager->currentRccCar);
    EXPECT_EQ(manager->phase(), CarSwapManager::Phase::on_foot);
    EXPECT_FALSE(exit_shown());
}

TEST_F(Takeover, NoEnterButtonWhileATakeoverCarExists) {
    drive_takeover();
    traffic_car("TrafficCar8", Vec3{0, 0, -1}, traffic_layer());
    run_frames(2);
    // A car is in reach and yet the button stays hidden, so the existing copy is what blocks it.
    EXPECT_NE(manager->nearest_car(), nullptr);
    EXPECT_FALSE(enter_shown());
    SceneObject* first = manager->currentRccCar.get();
    manager->OnEnterCarButtonPressed();  // a press from elsewhere makes no second copy
    EXPECT_EQ(manager->currentRccCar.get(), first);
}

TEST_F(Takeover, TheEnterButtonGoesAwayWithTheBodyAndComesBackWithIt) {
    traffic_car("TrafficCar3", Vec3{1, 0, 0}, traffic_layer());
    run_frames(1);
    ASSERT_TRUE(enter_shown());
    // The button is a separate object and does not vanish with the manager's own object, so the
    // manager has to hide it when it is switched off.
    manager->object().set_active(false);  // boarded the helicopter beside the traffic car
    run_frames(2);
    EXPECT_FALSE(enter_shown());
    manager->object().set_active(true);
    run_frames(1);
    EXPECT_TRUE(enter_shown());
}

TEST_F(Takeover, MissingTemplateRefusesTheTakeoverWithAnError) {
    // Templates 0 to 2 remain, so number 12 has none. The refusal must come before anything is
    // hidden, which the checks on the car and the player confirm.
    manager->rccCarPrefab.resize(3);
    SceneObject& car = traffic_car("TrafficCar12", Vec3{1, 0, 0}, traffic_layer());
    run_frames(1);
    manager->OnEnterCarButtonPressed();
    EXPECT_TRUE(logged("no template for car number 12", engine::LogLevel::error));
    EXPECT_FALSE(manager->currentRccCar);
    EXPECT_TRUE(car.active_self());
    EXPECT_TRUE(player_visible());
}

TEST_F(Takeover, ButtonsReachTheOperationsByName) {
    traffic_car("TrafficCar1", Vec3{1, 0, 0}, traffic_layer());
    run_frames(1);
    // The names are registered by the CityLifeTest constructor; renaming an operation there breaks
    // the buttons that call it by string.
    engine().operations().call("CarSwapManager.OnEnterCarButtonPressed", *manager, {});
    EXPECT_TRUE(manager->currentRccCar);
    run_seconds(5.1);
    engine().operations().call("CarSwapManager.ExitCar", *manager, {});
    EXPECT_EQ(manager->phase(), CarSwapManager::Phase::exiting);
}

// The city controller's links that the takeover uses: a small, switched-off `gameplay`.
class TakeoverInCity : public Takeover {
protected:
    TakeoverInCity() {
        engine::Engine::BuildScope scope(engine());
        SceneObject& hub = make("city");
        city             = &hub.add<gameplay>();
        // The component is switched off but still serves as gameplay::Instance, which the first
        // test below asserts.
        city->set_enabled(false);
        city->traffic_cube   = &make("traffic cube");
        city->minimap_routes = &make("routes");
        route                = &city->minimap_routes->add<kits::minimap::MinimapRoute>();
        city->minimap_render = &make("minimap").add<kits::minimap::MinimapRenderer>();
        city->Population     = &make("population");
        population           = &city->Population->add<PopulationManager>();
        on_foot              = &make("on foot");
        on_foot_camera       = &on_foot->add<kits::minimap::MinimapCamera>();
        // Route, minimap and population all begin on the same walker, so any redirection to the
        // copy shows up.
        route->set_start(on_foot);
        city->minimap_render->show(on_foot_camera);
        population->player = on_foot;
        city->traffic_cube->transform.set_position(Vec3{0, 2, -1});
    }

    gameplay*                      city           = nullptr;
    kits::minimap::MinimapRoute*   route          = nullptr;
    PopulationManager*             population     = nullptr;
    SceneObject*                   on_foot        = nullptr;
    kits::minimap::MinimapCamera*  on_foot_camera = nullptr;
};

TEST_F(TakeoverInCity, MinimapAndPopulationFollowOnlyATakeoverCar) {
    // Nothing hands the city to the manager, so the shared instance must be this one before the
    // links mean anything.
    ASSERT_EQ(gameplay::Instance.get(), city);
    manager->minimap_traffic();
    EXPECT_EQ(route->start.get(), on_foot);
    EXPECT_EQ(city->minimap_render->shown(), on_foot_camera);
    EXPECT_EQ(population->player.get(), on_foot);

    drive_takeover();
    manager->minimap_traffic();
    EXPECT_EQ(route->start.get(), &copy());
    EXPECT_EQ(city->minimap_render->shown(), copy().get<kits::minimap::MinimapCamera>());
    EXPECT_EQ(population->player.get(), &copy());
}

TEST_F(TakeoverInCity, TrafficCubeRidesTheTakeoverCarUntilTheExit) {
    drive_takeover();
    SceneObject& cube = *city->traffic_cube;
    EXPECT_EQ(cube.parent(), &copy());
    // Attaching keeps the local numbers, so the cube jumps from (0, 2, -1) to (1, 2.5, -1) in the
    // world, relative to the copy at (1, 0.5, 0).
    EXPECT_EQ(cube.transform.local_position(), (Vec3{0, 2, -1})) << "the local values are kept";
    const Vec3 riding_at = cube.transform.position();
    manager->ExitCar();
    // The cube is detached at the press itself, well before the copy is destroyed, and this time
    // its world place is kept.
    EXPECT_EQ(cube.parent(), nullptr);
    EXPECT_NEAR(glm::distance(cube.transform.position(), riding_at), 0, 1e-5) << "the world place is kept";
}

}  // namespace
