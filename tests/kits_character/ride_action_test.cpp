// Mounting and leaving a two-wheeler: the game's hooks run after the kit's own steps.
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/input.h"
#include "kits/character/ride_action.h"
#include "kits/character/rideable.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::character::RideAction;
using kits::character::Rideable;

namespace {

// Places a rideable bike at x = 5 and a body with a RideAction at x = 3 on the ground, and follows
// mounting, riding and leaving. Both hooks append a line to a shared list, so its order and length
// tell which steps ran and how often. Input is off at first, so tests call mount and leave or set
// the throttle themselves; the key test turns it on for both components.
class RideActionTest : public testing_support::EngineTest {
protected:
    RideActionTest() {
        make("ground").add<engine::GroundCollider>();
        bike = &make("bike");
        bike->transform.set_position({5, 0.5f, 0});
        bike->add<engine::RigidBody>().constraints = engine::Constraints::freeze_rotation;
        bike->add<engine::BoxCollider>().size      = {0.6f, 1, 2};
        ride                                       = &bike->add<Rideable>();
        ride->use_input                            = false;

        body = &make("body");
        body->transform.set_position({3, 1, 0});
        body->add<engine::RigidBody>().constraints = engine::Constraints::freeze_rotation;
        capsule                                    = &body->add<engine::CapsuleCollider>();
        action                                     = &body->add<RideAction>();
        action->use_input                          = false;

        // The hooks are reached through the class, not through one action, so each fixture assigns
        // its own pair, bound to its own list.
        RideAction::after_mount_hook() = [this](RideAction& a) {
            // The text captures the state at the moment of the call: "mount:riding,kinematic"
            // means the action already counts as riding and the body is already out of the physics
            // solver's hands.
            calls.push_back(std::string("mount:") + (a.riding() ? "riding" : "not riding") +
                            (body->get<engine::RigidBody>()->is_kinematic ? ",kinematic" : ""));
        };
        RideAction::after_leave_hook() = [this](RideAction& a) {
            calls.push_back(std::string("leave:") + (a.riding() ? "riding" : "not riding") +
                            (body->get<engine::RigidBody>()->is_kinematic ? ",kinematic" : ""));
        };
        run_frames(2);
    }

    engine::SceneObject*     bike    = nullptr;
    engine::SceneObject*     body    = nullptr;
    Rideable*                ride    = nullptr;
    RideAction*              action  = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RideActionTest, HooksRunAfterTheKitsOwnMountAndLeaveSteps) {
    action->mount(*bike);
    EXPECT_EQ(calls, (std::vector<std::string>{"mount:riding,kinematic"}));
    EXPECT_TRUE(ride->ridden());
    // With its capsule off, the rider cannot collide with the bike it sits on.
    EXPECT_FALSE(capsule->enabled());
    run_frames(1);
    EXPECT_LT(engine::distance(body->transform.position(), bike->transform.transform_point(ride->seat)), 1e-3f);

    action->leave();
    // The leave entry has no ",kinematic", so the body is back under physics before the hook runs.
    EXPECT_EQ(calls, (std::vector<std::string>{"mount:riding,kinematic", "leave:not riding"}));
    EXPECT_FALSE(ride->ridden());
    EXPECT_TRUE(capsule->enabled());
    action->leave();  // not riding: nothing, no second hook call
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(RideActionTest, RiddenBikeDrivesOffWithTheRiderOnIt) {
    action->mount(*bike);
    ride->throttle = 1;
    run_seconds(2);
    EXPECT_GT(bike->transform.position().z, 3);
    EXPECT_GT(ride->speed(), 5);
    // The bound is looser than the 1e-3 for a bike at rest, since this one is moving: at 6 units
    // per second, being one frame behind is already a gap of 0.1.
    EXPECT_LT(engine::distance(body->transform.position(), bike->transform.transform_point(ride->seat)), 0.5f);
}

TEST_F(RideActionTest, SomethingWithoutARideableIsNotMounted) {
    // The refusal shows in three ways: no ride begins, no hook runs and an error is logged.
    action->mount(make("lamp post"));
    EXPECT_FALSE(action->riding());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(logged("has no Rideable", engine::LogLevel::error));
}

TEST_F(RideActionTest, HidingTheBikeUnderTheRiderEndsTheRide) {
    action->mount(*bike);
    bike->set_active(false);
    // Nobody calls leave here; the action notices the hidden bike during this frame and goes
    // through the usual leave steps, hook and capsule included.
    run_frames(1);
    EXPECT_FALSE(action->riding());
    EXPECT_EQ(calls.back(), "leave:not riding");
    EXPECT_TRUE(capsule->enabled());
}

TEST_F(RideActionTest, NearestRideableIsOfferedOnlyWithinReach) {
    EXPECT_EQ(action->nearest_rideable(), ride);  // 2 away, reach 2.5
    // From x = 0 the bike is 5 away, twice the reach, so nothing is offered.
    body->transform.set_position({0, 1, 0});
    EXPECT_EQ(action->nearest_rideable(), nullptr);
}

TEST_F(RideActionTest, KeyMountsTheNearestBikeRidesItAndLeaves) {
    action->use_input = true;
    ride->use_input   = true;
    engine::input().press_key("f");
    run_frames(1);
    // Letting go of the key does not end the ride. It has to come up here so that the later press
    // counts as a new one, which then means leave.
    engine::input().release_key("f");
    ASSERT_TRUE(action->riding());
    engine::input().press_key("w");
    run_seconds(1);
    engine::input().release_key("w");
    EXPECT_GT(ride->speed(), 2);
    engine::input().press_key("f");
    run_frames(1);
    EXPECT_FALSE(action->riding());
    // One mount and one leave: each press of the key acted once.
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
