// Flight only while on and fuelled; guns, missiles and radar against Health.
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/input.h"
#include "kits/character/health.h"
#include "kits/helicopter/collectable.h"
#include "kits/helicopter/flight_controller.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::character::Health;
using kits::helicopter::FlightController;

namespace {

class FlightControllerTest : public testing_support::EngineTest {
protected:
    FlightControllerTest() {
        make("ground").add<engine::GroundCollider>();
        heli = &make("helicopter");
        heli->transform.set_position({0, 1, 0});
        heli->add<engine::RigidBody>().mass           = 800;
        heli->add<engine::BoxCollider>().size = {2, 2, 6};
        flight            = &heli->add<FlightController>();
        flight->use_input = false;
        run_seconds(0.5);  // settle on the ground
    }
    // A target with Health and a collider at `at`.
    Health& target(Vec3 at) {
        auto& o = make("target");
        o.transform.set_position(at);
        o.add<engine::BoxCollider>().size = {2, 2, 2};
        return o.add<Health>();
    }
    float height() const { return heli->transform.position().y; }
    // A pickup's trigger box of `size` at `at`, with a child "look".
    kits::helicopter::Collectable& pickup_at(Vec3 at, Vec3 size) {
        auto& o = make("pickup");
        o.transform.set_position(at);
        auto& box      = o.add<engine::BoxCollider>();
        box.size       = size;
        box.is_trigger = true;
        o.add_child("look");
        return o.add<kits::helicopter::Collectable>();
    }

    engine::SceneObject* heli   = nullptr;
    FlightController*    flight = nullptr;
};

TEST_F(FlightControllerTest, LiftsOnlyWhileOn) {
    const float parked = height();
    flight->lift       = 1;
    run_seconds(2);
    EXPECT_NEAR(height(), parked, 0.05f);
    EXPECT_EQ(flight->fuel, 100);

    flight->set_on(true);
    run_seconds(2);
    EXPECT_GT(height(), parked + 5);
    EXPECT_LT(flight->fuel, 100);

    flight->lift = 0;  // hovers
    run_seconds(2);
    const float hover = height();
    run_seconds(1);
    EXPECT_NEAR(height(), hover, 0.5f);

    flight->set_on(false);  // falls back to the ground
    run_seconds(4);
    EXPECT_NEAR(height(), parked, 0.1f);
}

// With input read, the on-screen lever and stick fly it unless the matching keys are held.
TEST_F(FlightControllerTest, OnScreenControlsFlyUnlessTheirKeysAreHeld) {
    flight->use_input = true;
    flight->set_on(true);
    const float nan = std::nanf("");
    const struct {
        const char*  key;  // held, or null
        float        lever;
        engine::Vec2 stick;
        float        lift, pitch, yaw;
    } cases[] = {
        {nullptr, 0.5f, {0.3f, -0.6f}, 0.5f, -0.6f, 0.3f},
        {nullptr, 3, {-4, 2}, 1, 1, -1},            // clamped
        {"left shift", 1, {0, 0}, -1, 0, 0},        // a lift key overrides the lever
        {"space", -0.4f, {0.5f, 0.5f}, 1, 0.5f, 0.5f},
        {"w", 0, {0, -1}, 0, 1, 0},                 // a flying key overrides the stick
        {"d", 0, {-1, 0}, 0, 0, 1},
        {nullptr, nan, {nan, nan}, 0, 0, 0},        // not a number: nothing
    };
    for (const auto& c : cases) {
        flight->lift_lever   = c.lever;
        flight->flight_stick = c.stick;
        if (c.key) engine::input().press_key(c.key);
        run_frames(1);
        const std::string what = std::string("key ") + (c.key ? c.key : "none") + ", lever " + std::to_string(c.lever);
        EXPECT_FLOAT_EQ(flight->lift, c.lift) << what;
        EXPECT_FLOAT_EQ(flight->pitch, c.pitch) << what;
        EXPECT_FLOAT_EQ(flight->yaw, c.yaw) << what;
        if (c.key) engine::input().release_key(c.key);
        run_frames(1);
    }
    flight->lift_lever   = 1;
    flight->flight_stick = {0, 0};
    const float start    = height();
    run_seconds(2);
    EXPECT_GT(height(), start + 5) << "the lever alone climbs";
}

TEST_F(FlightControllerTest, EmptyTankGivesNoLift) {
    flight->fuel = 0;
    flight->set_on(true);
    flight->lift = 1;
    run_seconds(1);
    EXPECT_LT(height(), 1.1f);
    EXPECT_FALSE(flight->fire_guns());
}

TEST_F(FlightControllerTest, PitchFliesForwardAndYawTurns) {
    flight->set_on(true);
    flight->lift  = 1;
    run_seconds(1);
    flight->lift  = 0;
    flight->pitch = 1;
    flight->yaw   = 1;
    run_seconds(1);
    EXPECT_GT(heli->transform.position().z, 3);
    const Vec3 f = heli->transform.forward();
    EXPECT_GT(f.x, 0.5f);  // about 70 degrees to the right
}

TEST_F(FlightControllerTest, GunsAndMissilesDamageWhatTheyHit) {
    flight->set_on(true);
    Health& ahead = target({0, 1, 30});
    EXPECT_TRUE(flight->fire_guns());
    EXPECT_FALSE(flight->fire_guns());  // too soon
    EXPECT_EQ(ahead.health, 80);

    Health& beside = target({3, 1, 30});
    EXPECT_TRUE(flight->fire_missile());
    EXPECT_EQ(flight->missiles_left(), 7);
    run_seconds(1.5);
    EXPECT_TRUE(ahead.dead);
    EXPECT_TRUE(beside.dead);  // within the blast
    EXPECT_EQ(engine().find_object("Missile"), nullptr);

    flight->missiles = 0;
    EXPECT_FALSE(flight->fire_missile());
}

TEST_F(FlightControllerTest, RadarListsLiveHealthWithinRangeNearestFirst) {
    heli->add<Health>();  // its own is never listed
    Health& far   = target({0, 1, 150});
    Health& near  = target({0, 1, 40});
    Health& dead  = target({10, 1, 10});
    target({0, 1, 260});  // out of range
    dead.take_damage(1000);
    run_frames(1);
    const auto seen = flight->contacts();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].get(), &near.object());
    EXPECT_EQ(seen[1].get(), &far.object());
}

// A pickup in the helicopter's way, with a look of its own that hides while it is gone.
TEST_F(FlightControllerTest, PickupsRefuelAndRearmOnceUntilTheyComeBack) {
    auto& pickup = pickup_at({0, 6, 0}, {4, 2, 4});
    auto& look   = *pickup.object().find_child("look");
    pickup.fuel            = 30;
    pickup.missiles        = 5;
    pickup.respawn_seconds = 10;
    int collected = 0;
    pickup.on_collected.add([&] { ++collected; });
    flight->fuel     = 50;
    flight->missiles = 6;

    flight->set_on(true);
    flight->lift = 1;
    run_seconds(2);   // climbs through the pickup
    EXPECT_EQ(collected, 1);
    EXPECT_GT(flight->fuel, 75) << "refuelled by 30";
    EXPECT_EQ(flight->missiles, 8) << "rearmed up to the maximum";
    EXPECT_FALSE(pickup.available());
    EXPECT_FALSE(look.active_self());
    EXPECT_FALSE(pickup.collect(*flight)) << "gone until it comes back";

    flight->set_on(false);   // falls back down through where the pickup was
    run_seconds(4);
    EXPECT_EQ(collected, 1);
    run_seconds(5);
    EXPECT_TRUE(pickup.available());
    EXPECT_TRUE(look.active_self());
}

TEST_F(FlightControllerTest, PickupsIgnoreOtherBodiesAndRearmNeverLowers) {
    auto& pickup = pickup_at({10, 0, 0}, {4, 4, 4});
    auto& ball     = make("ball");
    ball.transform.set_position({10, 6, 0});
    ball.add<engine::RigidBody>();
    ball.add<engine::BoxCollider>();
    run_seconds(2);   // falls through the trigger
    EXPECT_TRUE(pickup.available());

    flight->missiles = 12;   // carried above the maximum
    flight->rearm(3);
    EXPECT_EQ(flight->missiles, 12);
    flight->missiles = 1;
    flight->rearm(2147483647);
    EXPECT_EQ(flight->missiles, flight->max_missiles);
    flight->rearm(-4);
    EXPECT_EQ(flight->missiles, flight->max_missiles);
}

}  // namespace
