// Traffic cars follow their loop, stop for what is ahead and drive on; the system tags and layers
// the cars it makes.
#include <set>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kits/traffic/traffic_car.h"
#include "kits/traffic/traffic_lane.h"
#include "kits/traffic/traffic_system.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::traffic::TrafficCar;
using kits::traffic::TrafficLane;
using kits::traffic::TrafficSystem;

namespace {

// The numbered range ends at 17: number 18 falls back to the bare tag that number 0 has, so the
// bare tag alone does not tell which number it was made from.
TEST(TrafficTags, NumbersAndTagsMatch) {
    struct Case {
        int         number;
        const char* tag;
    } cases[] = {{0, "TrafficCar"}, {1, "TrafficCar1"}, {17, "TrafficCar17"}, {18, "TrafficCar"}};
    for (const Case& c : cases) EXPECT_EQ(kits::traffic::tag_for_car_number(c.number), c.tag);
    // The way back is strict: a number past the range, the wrong case, a leading zero and an empty
    // tag each give -1.
    for (const char* bad : {"TrafficCar18", "trafficcar", "TrafficCar01", ""})
        EXPECT_EQ(kits::traffic::car_number_of_tag(bad), -1) << bad;
    EXPECT_EQ(kits::traffic::car_number_of_tag("TrafficCar17"), 17);
}

class TrafficTest : public testing_support::EngineTest {
protected:
    // A square loop 40 on a side, driven anticlockwise seen from above.
    TrafficTest() {
        lane_object = &make("lanes");
        lane        = &lane_object->add<TrafficLane>();
        // The first leg runs along +z at x 0, so the tests below read a car's progress from its z.
        // Four legs of 40 make the 160 of the loop.
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(0, 0, 40), Vec3(40, 0, 40), Vec3(40, 0, 0)}) lane->add_point(p);
    }
    // Builds a car by hand, without the system, so a test controls where it starts. The body is
    // kinematic, so physics forces do not move it and progress comes from the car's own driving.
    TrafficCar& car_at(Vec3 at) {
        auto& o = make("car");
        o.tag   = "TrafficCar3";
        o.transform.set_position(at);
        o.add<engine::RigidBody>().is_kinematic = true;
        o.add<engine::BoxCollider>().size       = {1.8f, 1.4f, 4};
        auto& car = o.add<TrafficCar>();
        car.lane  = lane;
        return car;
    }

    engine::SceneObject* lane_object = nullptr;
    TrafficLane*         lane        = nullptr;
};

TEST_F(TrafficTest, CarGoesRoundItsLoop) {
    TrafficCar& car = car_at({0, 0, 0});
    std::set<int> targets;
    bool          back_at_start = false;
    // The cap is 1500 frames, or 25 s at 60 frames a second. The loop takes 160 / 9, about 18 s,
    // at full speed, which leaves some 7 s for pulling away and the corners.
    for (int i = 0; i < 60 * 25 && !back_at_start; ++i) {
        run_frames(1);
        targets.insert(car.target_point);
        // A target of 1 alone could just be the first leg, so all four points must have been
        // targets before it counts as a full round.
        back_at_start = targets.size() == 4 && car.target_point == 1;
    }
    EXPECT_TRUE(back_at_start);  // 160 round at up to 9 per second
    EXPECT_EQ(car.object().layer, kits::traffic::traffic_layer());
    EXPECT_EQ(engine::layer_name(car.object().layer), "Traffic");
}

TEST_F(TrafficTest, StopsForAnObstacleAndDrivesOnWhenItIsGone) {
    TrafficCar& car      = car_at({0, 0, 0});
    auto&       obstacle = make("obstacle");
    obstacle.transform.set_position({0, 0.5f, 20});
    obstacle.add<engine::BoxCollider>().size = {2, 2, 1};
    run_seconds(6);
    EXPECT_TRUE(car.blocked());
    EXPECT_EQ(car.speed(), 0);
    const float z = car.object().transform.position().z;
    EXPECT_LT(z, 20 - 2);            // short of the obstacle
    // The obstacle's near face is at 20 - 0.5 = 19.5. This bound fails a car that halts far too
    // early, where the one above fails a car that halts too late.
    EXPECT_GT(z, 20 - 0.5f - car.stop_distance - 3);

    obstacle.set_active(false);
    run_seconds(2);
    EXPECT_FALSE(car.blocked());
    EXPECT_GT(car.speed(), 0);
    // Measured from the stopping place, so the car must have really moved on and not merely
    // cleared its flag.
    EXPECT_GT(car.object().transform.position().z, z + 3);
}

TEST_F(TrafficTest, KeepsItsDistanceToTheCarAhead) {
    TrafficCar& ahead  = car_at({0, 0, 14});
    TrafficCar& behind = car_at({0, 0, 0});
    // At 3 per second the car ahead gets from 14 to at most 32 in 6 s, still on the first leg, so
    // the difference in z is the true gap.
    ahead.cruise_speed = 3;
    run_seconds(6);
    const float gap = ahead.object().transform.position().z - behind.object().transform.position().z;
    EXPECT_GT(gap, 4);  // never ran into it (car length 4)
    EXPECT_LE(behind.speed(), ahead.speed() + 0.5f);
}

TEST_F(TrafficTest, SystemMakesTaggedCarsOnTheTrafficLayerAndLeavesHiddenOnesHidden) {
    auto& system = lane_object->add<TrafficSystem>();
    // The test calls spawn itself, so a second spawn at start would upset the counts.
    system.spawn_on_start = false;
    system.templates      = {[](engine::SceneObject& o) { o.name = "sedan"; },
                             [](engine::SceneObject& o) { o.add_child("shell").add<engine::BoxCollider>(); }};
    system.cars_per_lane  = 3;
    EXPECT_EQ(system.spawn(), 3);
    ASSERT_EQ(system.cars().size(), 3u);
    EXPECT_EQ(system.cars()[0]->object().tag, "TrafficCar");
    EXPECT_EQ(system.cars()[1]->object().tag, "TrafficCar1");
    // Three cars share two templates, so the third uses the first one again. Its bare tag shows
    // that the number follows the template, not the place in the list.
    EXPECT_EQ(system.cars()[2]->object().tag, "TrafficCar");
    run_frames(2);

    // What the takeover's search sees: colliders on the traffic layer near a car.
    engine::SceneObject& second = system.cars()[1]->object();
    const auto found = engine::physics().overlap_sphere(second.transform.position(), 1.5f,
                                                        engine::LayerMask::of({"Traffic"}));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0]->object().get_in_parents<TrafficCar>(), system.cars()[1].get());

    // The frames that follow give the system time to switch the car on again, which it must not
    // do.
    second.set_active(false);
    run_seconds(3);
    EXPECT_FALSE(second.active_self());
}

TEST_F(TrafficTest, SystemWithoutTemplatesMakesNothing) {
    auto& system = lane_object->add<TrafficSystem>();
    system.spawn_on_start = false;
    EXPECT_EQ(system.spawn(), 0);
    EXPECT_TRUE(logged("needs at least one car template", engine::LogLevel::error));
}

}  // namespace
