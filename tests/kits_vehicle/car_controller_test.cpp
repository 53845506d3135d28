// Car driving on its body, the damage rule, the damage hook and repair.
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigid_body.h"
#include "kits/vehicle/car_controller.h"
#include "tests/support/fixture.h"
#include "tests/support/case_name.h"

using engine::LayerMask;
using engine::Vec3;
using kits::vehicle::accepts_damage;
using kits::vehicle::CarController;

namespace {

TEST(DamageRule, AcceptsOnlyEnabledContactsFastEnoughOnFilteredLayers) {
    const LayerMask only_8 = LayerMask::of_layers({8});
    struct Case {
        bool      enabled;
        int       contacts;
        float     speed;
        int       layer;
        LayerMask filter;
        bool      accepted;
    } cases[] = {
        {true, 1, 5.0f, 8, only_8, true},             // exactly the least speed
        {true, 4, 30.0f, 8, LayerMask::all(), true},
        {true, 1, 4.99f, 8, only_8, false},           // too slow
        {true, 0, 20.0f, 8, only_8, false},           // no contact point
        {true, 1, 20.0f, 9, only_8, false},           // layer not in the filter
        {true, 1, 20.0f, 8, LayerMask::none(), false},
        {false, 3, 20.0f, 8, only_8, false},          // damage disabled
        {true, 1, std::nanf(""), 8, only_8, false},
        {true, 1, 20.0f, -1, LayerMask::all(), false}, // no such layer
    };
    for (const Case& c : cases)
        EXPECT_EQ(accepts_damage(c.enabled, c.contacts, c.speed, c.layer, c.filter), c.accepted)
            << c.enabled << " " << c.contacts << " " << c.speed << " " << c.layer;
}

class CarControllerTest : public testing_support::EngineTest {
protected:
    CarControllerTest() {
        make("ground").add<engine::GroundCollider>();
        car_object = &make("car");
        car_object->transform.set_position({0, 0.75f, 0});
        body              = &car_object->add<engine::RigidBody>();
        body->mass        = 1200;
        body->constraints = engine::Constraints::freeze_rotation_x | engine::Constraints::freeze_rotation_z;
        car_object->add<engine::BoxCollider>().size = {1.8f, 1.4f, 4};
        car = &car_object->add<CarController>();
        CarController::damage_hook() = [this](CarController& c) {
            ++hook_calls;
            damage_seen = c.damage;
        };
        run_frames(5);  // settle on the ground
    }
    // A static wall across the road `ahead` units in front of the car, on `layer`.
    engine::SceneObject& wall(float ahead, int layer = 0) {
        auto& w = make("wall");
        w.layer = layer;
        w.transform.set_position({0, 1, ahead});
        w.add<engine::BoxCollider>().size = {10, 2, 1};
        return w;
    }

    engine::SceneObject* car_object  = nullptr;
    engine::RigidBody*   body        = nullptr;
    CarController*       car         = nullptr;
    int                  hook_calls  = 0;
    float                damage_seen = -1;
};

TEST_F(CarControllerTest, AcceleratesWithTheEngineOnAndNotWithItOff) {
    car->throttle = 1;
    run_seconds(2);
    EXPECT_GT(car->forward_speed(), 12);
    EXPECT_LE(car->forward_speed(), car->max_speed + 0.1f);
    EXPECT_GT(car_object->transform.position().z, 10);

    car->engine_running = false;  // brakes on
    run_seconds(2);
    EXPECT_NEAR(car->speed(), 0, 0.1f);
    const float parked_at = car_object->transform.position().z;
    run_seconds(1);
    EXPECT_NEAR(car_object->transform.position().z, parked_at, 0.05f);
}

TEST_F(CarControllerTest, SteeringTurnsTheHeadingAndReverseGoesBackwards) {
    car->throttle = 1;
    car->steer    = 1;
    run_seconds(1.5);
    EXPECT_GT(car_object->transform.forward().x, 0.3f);  // turned right
    car->steer    = 0;
    car->throttle = -1;
    run_seconds(4);
    EXPECT_LT(car->forward_speed(), -1);
    EXPECT_GE(car->forward_speed(), -car->max_reverse_speed - 0.1f);
}

// A body put in place of the one the car drove on is the one it drives once the old one is gone.
TEST_F(CarControllerTest, DrivesTheBodyThatReplacesItsOwn) {
    car->throttle = 1;
    run_seconds(1);
    engine().destroy(*body);
    auto& fresh = car_object->add<engine::RigidBody>();
    fresh.mass  = 1200;
    run_frames(1);
    EXPECT_FLOAT_EQ(car->speed(), glm::length(fresh.velocity()));
    run_seconds(1);
    EXPECT_GT(car->forward_speed(), 5);
    EXPECT_FLOAT_EQ(car->speed(), glm::length(fresh.velocity()));
}

// Full steering at speed turns the car more gently than at a crawl; with the easing off the
// turn rate grows with the speed as a plain bicycle model's does.
TEST_F(CarControllerTest, SteeringEasesWithSpeed) {
    const auto turn_rate_at = [&](float speed, float ease_speed) {
        car->steer_ease_speed = ease_speed;
        car->steer            = 0;
        car_object->transform.set_rotation(engine::Quat(1, 0, 0, 0));
        body->set_velocity({0, 0, speed});
        body->set_angular_velocity({0, 0, 0});
        car->max_speed = speed;
        car->throttle  = 1;
        car->steer     = 1;
        run_frames(1);
        return body->angular_velocity().y;
    };
    const float crawl_eased = turn_rate_at(2, 8), fast_eased = turn_rate_at(25, 8);
    const float crawl_plain = turn_rate_at(2, 0), fast_plain = turn_rate_at(25, 0);
    EXPECT_GT(fast_plain / crawl_plain, 10);                       // unchanged: rate ∝ speed
    EXPECT_LT(fast_eased / crawl_eased, fast_plain / crawl_plain * 0.5f);
    EXPECT_LT(fast_eased, fast_plain * 0.5f);
    EXPECT_GT(crawl_eased, crawl_plain * 0.7f);                    // a crawl keeps most of the lock
}

TEST_F(CarControllerTest, KinematicCarIsLeftParked) {
    body->is_kinematic = true;
    car->throttle      = 1;
    run_seconds(1);
    EXPECT_NEAR(car_object->transform.position().z, 0, 1e-3f);
}

TEST_F(CarControllerTest, HardCrashCallsTheHookOnceAfterDamageAndRepairUndoesIt) {
    auto& bumper = car_object->add_child("bumper");
    bumper.transform.set_local_position({0, 0, 2});
    car->deformable_parts.emplace_back(&bumper);
    wall(20);
    body->set_velocity({0, 0, 20});
    car->throttle = 1;
    run_seconds(2);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_GT(damage_seen, 0);  // the kit applied its damage before the hook
    EXPECT_EQ(car->damage, damage_seen);
    EXPECT_LT(bumper.transform.local_position().z, 2);  // dented inwards

    car->repair();
    EXPECT_EQ(car->damage, 0);
    EXPECT_EQ(bumper.transform.local_position(), Vec3(0, 0, 2));
}

struct RefusedCrash {
    const char* what;
    float       speed;
    int         wall_layer;
    bool        enabled;
};

class RefusedCrashTest : public CarControllerTest, public testing::WithParamInterface<RefusedCrash> {};

TEST_P(RefusedCrashTest, LeavesTheCarIntactAndTheHookUncalled) {
    const RefusedCrash& c = GetParam();
    car->damage_enabled   = c.enabled;
    car->damage_filter    = LayerMask::all().without(9);
    wall(8, c.wall_layer);
    car->engine_running = false;  // no drive: the car meets the wall at the speed it is given
    car->brake_deceleration = 0;
    body->set_velocity({0, 0, c.speed});
    run_seconds(3);
    EXPECT_EQ(hook_calls, 0) << c.what;
    EXPECT_EQ(car->damage, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedCrashTest,
                         testing::Values(RefusedCrash{"slow bump", 3, 0, true},
                                         RefusedCrash{"layer filtered out", 20, 9, true},
                                         RefusedCrash{"damage disabled", 20, 0, false}),
                         testing_support::CaseName{});

}  // namespace
