// Bodies: contacts, drag, constraints, placements written back and teleports, moved statics.
#include <cmath>
#include <functional>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/ground_collider.h"
#include "tests/physics/physics_fixture.h"

namespace physics_tests {
namespace {

// A ball dropped on a static ground, with a recorder on each side because each object gets its own
// view of the contact. The pointers refer to objects made in SetUp().
struct Falling : PhysicsTest {
    SceneObject* ground = nullptr;
    SceneObject* ball   = nullptr;
    Recorder*    ground_log = nullptr;
    Recorder*    ball_log   = nullptr;

    void SetUp() override {
        ground = &make("ground");
        ground->add<GroundCollider>();
        ground_log = &ground->add<Recorder>();
        ball       = &make("ball");
        // The sphere's radius is 0.5, so a centre at 2.5 leaves 2 m to fall, and a ball at rest
        // has its centre at 0.5.
        ball->transform.set_position(Vec3(0, 2.5f, 0));  // 2 m above the ground
        ball->add<SphereCollider>();
        ball->add<RigidBody>();
        ball_log = &ball->add<Recorder>();
    }
};

TEST_F(Falling, FirstContactCarriesRelativeVelocityAndImpulseOnce) {
    // The fall takes about 0.64 s, which leaves more than a second in which a resting ball could
    // wrongly report a second enter.
    run_seconds(2);
    ASSERT_EQ(ball_log->contacts.size(), 1u);  // resting afterwards gives no further enters
    ASSERT_EQ(ground_log->contacts.size(), 1u);
    const Contact& hit = ball_log->contacts[0];
    // Free fall from 2 m ends at sqrt(2 * 9.81 * 2), about 6.26 m/s. One step of 0.02 s adds about
    // 0.2 m/s, so the tolerance of 0.4 covers two steps.
    float expected     = std::sqrt(2 * 9.81f * 2);
    EXPECT_NEAR(hit.relative_speed(), expected, 0.4f);
    // The relative velocity is the other side's minus the receiver's own: 0 - (-6.26) is positive
    // for the ball.
    EXPECT_GT(hit.relative_velocity.y, 0);  // the ground comes up at the ball
    EXPECT_GT(hit.impulse.y, 0);            // and pushes it up
    EXPECT_GE(hit.contact_count, 1);
    EXPECT_EQ(&hit.other_object, ground);
    // The ground has a collider but no rigid body, so the ball finds no other body, while the
    // ground is given the ball's.
    EXPECT_EQ(hit.other_body, nullptr);

    const Contact& felt = ground_log->contacts[0];
    EXPECT_EQ(felt.other_body, ball->get<RigidBody>());
    // The two sides get opposite impulses: up for the ball, down for the ground.
    EXPECT_LT(felt.impulse.y, 0);
    EXPECT_NEAR(ball->transform.position().y, 0.5f, 0.05f);  // the body moved its object
}

// The ground's broadphase box is bounded, but far beyond any city: a ball dropped kilometres out
// (and on a raised, tilted ground) still lands, and a ray finds the ground there.
TEST_F(Falling, TheGroundHoldsKilometresFromItsOrigin) {
    struct Case {
        Vec3 ground_at;
        Vec3 tilt;       // degrees
        Vec3 ball_at;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {9000, 2.5f, -9000}},
        {{0, 0, 0}, {0, 0, 0}, {-9500, 2.5f, 4000}},
        {{100, 20, 0}, {0, 0, 10}, {100, 30, 6000}},
    };
    for (const Case& c : cases) {
        ground->transform.set_position(c.ground_at);
        ground->transform.set_euler(c.tilt);
        ball->transform.set_position(c.ball_at);
        // The new placements reach the physics world in a step, so some time has to pass before
        // the ray is cast.
        run_seconds(0.1);
        const Vec3 down = -ground->transform.up();
        // The start is shifted 3 along x, well clear of the ball's 0.5 radius, and 2 back along
        // the normal, so the ray meets the ground first and not the ball.
        const auto hit  = physics().raycast(c.ball_at + Vec3(3, 0, 0) - down * 2.0f, down, 2000);  // beside the ball
        ASSERT_TRUE(hit) << c.ball_at.x;
        EXPECT_EQ(&hit->collider->object(), ground);
        run_seconds(8);
        // Height is measured along the ground's normal, so a ball that rolls down the slope still
        // reads 0.5, whatever its x and y have become.
        const float height = glm::dot(ball->transform.position() - c.ground_at, ground->transform.up());
        EXPECT_NEAR(height, 0.5f, 0.1f) << c.ball_at.x << " " << c.ball_at.z;
    }
}

TEST_F(Falling, SettingThePlacementTeleportsTheBody) {
    // The ball is still in the air and moving. Were the new placement not passed to the body, the
    // next write-back would put x at 0 again.
    run_seconds(0.3);
    ball->transform.set_position(Vec3(10, 5, 0));
    step();
    EXPECT_NEAR(ball->transform.position().x, 10, 1e-3f);
    // The step lasts 0.05 s, in which a ball falling at about 3 m/s loses some 0.15 m, well within
    // the limit.
    EXPECT_GT(ball->transform.position().y, 4.5f);
}

// A body that came to rest (and fell asleep) and is then placed elsewhere by code, as a respawn
// does, falls from there rather than hanging in the air.
TEST_F(Falling, ARestingBodyPlacedInTheAirFallsAgain) {
    run_seconds(4);
    ASSERT_TRUE(ball->get<RigidBody>()->is_sleeping()) << "the fixture expects the ball asleep on the ground";
    ball->transform.set_position(Vec3(3, 5, 0));
    // Half a second of free fall from 5 is about 1.2 m, so an awake ball is near 3.8 and one left
    // asleep would still be at 5.
    run_seconds(0.5);
    EXPECT_LT(ball->transform.position().y, 4.5f);
}

TEST_F(PhysicsTest, DragSlowsAFreeBody) {
    struct Case {
        float drag;
        float max_speed_after_1s;
        float min_speed_after_1s;
    };
    // Each step divides the speed by 1 + drag * 0.02, and 1 s holds 50 steps. At drag 500 the
    // divisor is 11, so the speed shrinks without changing sign; multiplying by 1 - 500 * 0.02 =
    // -9 instead would make it grow without end.
    const Case cases[] = {
        {50, 0.01f, 0},     // 10 / (1 + 50 * 0.02)^50
        {500, 1e-6f, 0},
        {0.01f, 10, 9.85f}, // 10 / 1.0002^50: barely slowed
        {0, 10, 9.999f},
    };
    for (const Case& c : cases) {
        SceneObject& o = make("slider");
        o.add<SphereCollider>();
        auto& b       = o.add<RigidBody>();
        b.use_gravity = false;
        b.drag        = c.drag;
        b.set_velocity(Vec3(10, 0, 0));
        run_seconds(1);
        float speed = glm::length(b.velocity());
        EXPECT_LE(speed, c.max_speed_after_1s) << "drag " << c.drag;
        EXPECT_GE(speed, c.min_speed_after_1s) << "drag " << c.drag;
        // The object goes away, and a step runs without it, so the next case can use the same
        // place without a collision.
        engine().destroy(o);
        step();
    }
}

TEST_F(PhysicsTest, ConstraintsFreezeTheirAxes) {
    struct Case {
        Constraints frozen;
        Vec3        velocity, spin;
        Vec3        still_axes;   // 1 where the position must not change
        int         moving_axis;  // an axis that must move, or -1
        bool        rotation_kept;
    };
    // Gravity stays on in these cases. In the second and third it provides the motion that must
    // remain, about 1.2 m down in 0.5 s, and in the first and last it is one more push that the
    // freeze has to resist.
    const Case cases[] = {
        {Constraints::freeze_position_y, Vec3(1, 0, 0), Vec3(0), Vec3(0, 1, 0), 0, false},  // gravity held off
        {Constraints::freeze_position_x | Constraints::freeze_position_z, Vec3(3, 0, 3), Vec3(0), Vec3(1, 0, 1), 1, false},
        {Constraints::freeze_rotation, Vec3(0), Vec3(0, 5, 0), Vec3(0), 1, true},
        {Constraints::freeze_all, Vec3(2, 2, 2), Vec3(4, 4, 4), Vec3(1), -1, true},
    };
    for (const Case& c : cases) {
        SceneObject& o = make("held");
        o.transform.set_position(Vec3(0, 10, 0));
        o.add<BoxCollider>();
        auto& b       = o.add<RigidBody>();
        // The freeze and the velocities are set before the body's first step, so even that step
        // must not move a frozen axis.
        b.constraints = c.frozen;
        b.set_velocity(c.velocity);
        b.set_angular_velocity(c.spin);
        run_seconds(0.5);
        Vec3 moved = o.transform.position() - Vec3(0, 10, 0);
        for (int axis = 0; axis < 3; ++axis) {
            // The mask picks the axes to check, as the free ones may move by any amount.
            if (c.still_axes[axis] > 0) { EXPECT_NEAR(moved[axis], 0, 1e-4f) << "case " << unsigned(c.frozen); }
        }
        if (c.moving_axis >= 0) { EXPECT_GT(std::abs(moved[c.moving_axis]), 0.1f) << "case " << unsigned(c.frozen); }
        if (c.rotation_kept) { EXPECT_LT(angle_between(o.transform.rotation(), identity_rotation()), 0.01f); }
        engine().destroy(o);
        step();
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByMass) {
    struct Case {
        ForceMode mode;
        float     expected_speed;  // a push of 4 on a 2 kg body, gravity off, one step of 0.02 s
    };
    // With a push of 4, a mass of 2 and a step of 0.02 s: a force gives 4 / 2 * 0.02 = 0.04, an
    // acceleration leaves out the mass, 4 * 0.02 = 0.08, an impulse leaves out the time, 4 / 2 =
    // 2, and a velocity change leaves out both.
    const Case cases[] = {{ForceMode::force, 0.04f}, {ForceMode::acceleration, 0.08f},
                          {ForceMode::impulse, 2}, {ForceMode::velocity_change, 4}};
    for (const Case& c : cases) {
        SceneObject& o = make("pushed");
        o.add<SphereCollider>();
        auto& b       = o.add<RigidBody>();
        b.mass        = 2;
        b.use_gravity = false;
        b.angular_drag = 0;
        // One frame of 1/60 s is shorter than a step of 0.02 s, so the first frame has no step and
        // the second has one. The body is then in the simulation before it is pushed.
        run_frames(2);  // exactly one step happens in frame 2
        b.add_force(Vec3(4, 0, 0), c.mode);
        run_frames(1);  // the next step, in frame 3
        EXPECT_NEAR(b.velocity().x, c.expected_speed, 1e-4f) << int(c.mode);
        engine().destroy(o);
        // A case takes 2 + 1 + 3 frames, 0.1 s or five whole steps, so the next one begins at the
        // same point between steps. Changing a frame count here would shift which frame holds the
        // step.
        step();
    }
}

TEST_F(PhysicsTest, SleepStopsABodyUntilPushed) {
    SceneObject& o = make("sleeper");
    o.add<SphereCollider>();
    auto& b       = o.add<RigidBody>();
    b.use_gravity = false;
    b.set_velocity(Vec3(1, 0, 0));
    step();
    b.sleep();
    EXPECT_TRUE(b.is_sleeping());
    // The body was moving at 1 m/s when put to sleep, so an exact comparison is right: a sleeping
    // body must not move at all.
    Vec3 at = o.transform.position();
    step();
    EXPECT_EQ(o.transform.position(), at);
    // Gravity is off, so a gain in y can come from this push alone.
    b.add_force(Vec3(0, 1, 0), ForceMode::velocity_change);
    step();
    EXPECT_FALSE(b.is_sleeping());
    EXPECT_GT(o.transform.position().y, at.y);

    b.sleep();  // a velocity set on a sleeping body wakes it too
    at = o.transform.position();
    b.set_velocity(Vec3(0, 0, 2));
    step();
    EXPECT_FALSE(b.is_sleeping());
    EXPECT_GT(o.transform.position().z, at.z);
}

// Sleep and pushes around the body's first step, waking with no old speed, and a disabled body
// leaving the simulation.
TEST_F(PhysicsTest, SleepRequestsPushesAndDisablingAroundTheSimulation) {
    SceneObject& early = make("early");
    early.add<SphereCollider>();
    auto& pushed       = early.add<RigidBody>();
    pushed.use_gravity = false;
    pushed.sleep();  // before its first step
    // Both requests are made before the simulation has stepped the body, so the engine has to
    // remember them and keep their order.
    pushed.add_force(Vec3(0, 2, 0), ForceMode::velocity_change);
    step();
    EXPECT_FALSE(pushed.is_sleeping()) << "the push after the request wins";
    EXPECT_GT(early.transform.position().y, 0);

    // The push left a speed of 2. Sleeping and waking with no step in between must still clear it,
    // and without gravity nothing gives the body a new one, so the checks can be exact.
    pushed.sleep();
    pushed.wake_up();
    const Vec3 woke_at = early.transform.position();
    step();
    EXPECT_EQ(pushed.velocity(), Vec3(0)) << "sleep drops the speed it had";
    EXPECT_EQ(early.transform.position(), woke_at);

    SceneObject& faller = make("faller");
    // Placed 5 away from the first sphere so that the two never touch.
    faller.transform.set_position(Vec3(5, 0, 0));
    faller.add<SphereCollider>();
    auto& falling = faller.add<RigidBody>();
    step();
    // The body has begun to fall, and in the next 0.5 s gravity would carry it more than a metre
    // if it were still simulated.
    falling.set_enabled(false);
    const Vec3 held_at = faller.transform.position();
    run_seconds(0.5);
    EXPECT_EQ(faller.transform.position(), held_at) << "a disabled body no longer moves its object";
}

// The pusher has infinite mass in effect: it follows its targets and the crate gives way. Both
// boxes are 1 wide, so they touch once the pusher's centre reaches x = -1.
TEST_F(PhysicsTest, KinematicBodyPushesADynamicOneAndBothHearTheContact) {
    SceneObject& pusher = box("pusher", Vec3(-3, 0, 0));
    body_on(pusher, true);
    auto&        pusher_log = pusher.add<Recorder>();
    SceneObject& crate      = box("crate", Vec3(0, 0, 0));
    body_on(crate, false).use_gravity = false;
    auto& crate_log = crate.add<Recorder>();
    step();
    for (int i = 1; i <= 30; ++i) {
        // Targets are absolute, from -2.9 to 0 in steps of 0.1, so a late step does not add to an
        // error. Contact comes at about i = 20, and the two frames after each target hold at least
        // one step.
        pusher.get<RigidBody>()->move_position(Vec3(-3 + 0.1f * float(i), 0, 0));
        run_frames(2);
    }
    // With the pusher's centre at 0 its front face is at 0.5, so the crate must have been moved
    // out of the way.
    EXPECT_GT(crate.transform.position().x, 0.2f);
    // The pair stays in touch over many steps, yet each side hears a single enter.
    ASSERT_EQ(pusher_log.contacts.size(), 1u);
    ASSERT_EQ(crate_log.contacts.size(), 1u);
    EXPECT_GT(crate_log.contacts[0].relative_velocity.x, 0);  // the pusher comes from -x
}

// Static colliders follow their object, also when a parent moves.
TEST_F(PhysicsTest, MovedStaticColliderMovesInTheWorld) {
    for (bool move_parent : {false, true}) {
        SceneObject& holder = make("holder");
        SceneObject& wall   = holder.add_child("wall");
        wall.add<BoxCollider>();
        // A collider enters the world in a step, so a ray cast before it would find nothing.
        step();
        auto before = world().raycast(Vec3(-5, 0, 0), kRight);
        ASSERT_TRUE(before);
        // The unit box has its near face at x = -0.5, which is 4.5 from the start at -5. Moved to
        // 3, the face is at 2.5 and the distance 7.5.
        EXPECT_NEAR(before->distance, 4.5f, 1e-3f);

        (move_parent ? holder : wall).transform.set_position(Vec3(3, 0, 0));
        step();
        auto after = world().raycast(Vec3(-5, 0, 0), kRight);
        ASSERT_TRUE(after);
        EXPECT_NEAR(after->distance, 7.5f, 1e-3f) << "moving the parent: " << move_parent;
        engine().destroy(holder);
        step();
    }
}

TEST_F(PhysicsTest, ObjectScaleScalesTheShape) {
    SceneObject& pill = make("pill");
    auto&        cap  = pill.add<CapsuleCollider>();
    cap.direction     = CapsuleAxis::x;
    // Along x the capsule is 2 long before scaling, so its tip moves from -1 to -2 and the ray's
    // distance from 4 to 3.
    pill.transform.set_local_scale(Vec3(2, 1, 1));  // 4 m long along x
    step();
    auto hit = world().raycast(Vec3(-5, 0, 0), kRight);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3, 1e-2f);
}

}  // namespace
}  // namespace physics_tests

namespace physics_tests {
namespace {

// One axis frozen at a time, set before the first step or after it: that axis holds still while
// the other two move.
TEST_F(PhysicsTest, EachFreezeHoldsItsOwnAxisOnly) {
    struct Case {
        Constraints frozen;
        bool        rotation;  // a rotation axis, else a position axis
        int         axis;
    };
    const Case cases[] = {
        {Constraints::freeze_position_x, false, 0}, {Constraints::freeze_position_y, false, 1},
        {Constraints::freeze_position_z, false, 2}, {Constraints::freeze_rotation_x, true, 0},
        {Constraints::freeze_rotation_y, true, 1},  {Constraints::freeze_rotation_z, true, 2},
    };
    for (const Case& c : cases)
        for (bool after_first_step : {false, true}) {
            SceneObject& o = make("held");
            o.add<SphereCollider>();
            auto& b        = o.add<RigidBody>();
            // Without gravity and angular drag, the speeds set below are the source of motion on
            // each axis. A sphere resists turning equally about every axis, so freezing one spin
            // does not disturb the others.
            b.use_gravity  = false;
            b.angular_drag = 0;
            if (!after_first_step) b.constraints = c.frozen;
            b.set_velocity(Vec3(2, 2, 2));
            b.set_angular_velocity(Vec3(3, 3, 3));
            step();
            // The unfrozen first step has already moved and turned the body, so the speeds are set
            // anew and the start position is read afterwards.
            if (after_first_step) {
                b.constraints = c.frozen;
                b.set_velocity(Vec3(2, 2, 2));
                b.set_angular_velocity(Vec3(3, 3, 3));
            }
            Vec3 from = o.transform.position();
            run_seconds(0.5);
            Vec3 moved = o.transform.position() - from;
            Vec3 spin  = b.angular_velocity();
            for (int axis = 0; axis < 3; ++axis) {
                bool held = axis == c.axis;
                // Rotation is judged by the remaining spin and position by the distance covered:
                // at speed 2 a free axis moves about 1 m in 0.5 s.
                float motion = c.rotation ? spin[axis] : moved[axis];
                if (held) {
                    EXPECT_NEAR(motion, 0, 1e-4f) << "frozen " << unsigned(c.frozen) << " late " << after_first_step;
                } else {
                    EXPECT_GT(std::abs(motion), 0.1f) << "frozen " << unsigned(c.frozen) << " axis " << axis
                                                      << " late " << after_first_step;
                }
            }
            engine().destroy(o);
            step();
        }
}

TEST_F(PhysicsTest, MassChangedAfterTheFirstStepRulesTheNextPush) {
    SceneObject& o = make("crate");
    o.add<SphereCollider>();
    auto& b       = o.add<RigidBody>();
    b.use_gravity = false;
    step();
    // The body already exists in the simulation with its earlier mass. The new one has to be in
    // force when the impulse is turned into speed: 8 / 4 = 2.
    b.mass = 4;
    b.add_force(Vec3(8, 0, 0), ForceMode::impulse);
    step();
    EXPECT_NEAR(b.velocity().x, 2, 1e-3f);
}

// A static collider scaled after it joined the world: its own object or a parent.
TEST_F(PhysicsTest, RescaledStaticColliderChangesItsShape) {
    for (bool scale_parent : {false, true}) {
        SceneObject& holder = make("holder");
        SceneObject& wall   = holder.add_child("wall");
        wall.add<BoxCollider>();
        step();
        auto before = world().raycast(Vec3(-5, 0, 0), kRight);
        ASSERT_TRUE(before);
        EXPECT_NEAR(before->distance, 4.5f, 1e-3f);

        (scale_parent ? holder : wall).transform.set_local_scale(Vec3(4, 1, 1));
        step();
        auto after = world().raycast(Vec3(-5, 0, 0), kRight);
        ASSERT_TRUE(after);
        EXPECT_NEAR(after->distance, 3, 1e-3f) << "scaling the parent: " << scale_parent;
        engine().destroy(holder);
        step();
    }
}

// Each value that shapes a box, changed after it is in the world, reshapes it at the next step.
TEST_F(PhysicsTest, ChangedBoxValuesReshapeIt) {
    struct Case {
        const char*                       change;
        std::function<void(BoxCollider&)> apply;
        Vec3                              from, direction;
        float                             distance;  // negative: the ray misses
    };
    // An unchanged unit box would give 4.5 in every case. Moving the centre to -1 puts the near
    // face at -1.5, and a size of 3 does the same, so both give 3.5. A centre 5 to the side takes
    // the box out of the ray's path.
    const Case cases[] = {
        {"centre x", [](BoxCollider& b) { b.center.x = -1; }, Vec3(-5, 0, 0), Vec3(1, 0, 0), 3.5f},
        {"centre y", [](BoxCollider& b) { b.center.y = 5; }, Vec3(-5, 0, 0), Vec3(1, 0, 0), -1},
        {"centre z", [](BoxCollider& b) { b.center.z = 5; }, Vec3(-5, 0, 0), Vec3(1, 0, 0), -1},
        {"size x", [](BoxCollider& b) { b.size.x = 3; }, Vec3(-5, 0, 0), Vec3(1, 0, 0), 3.5f},
        {"size y", [](BoxCollider& b) { b.size.y = 3; }, Vec3(0, -5, 0), Vec3(0, 1, 0), 3.5f},
        {"size z", [](BoxCollider& b) { b.size.z = 3; }, Vec3(0, 0, -5), Vec3(0, 0, 1), 3.5f},
        {"trigger", [](BoxCollider& b) { b.is_trigger = true; }, Vec3(-5, 0, 0), Vec3(1, 0, 0), -1},
    };
    for (const Case& c : cases) {
        SceneObject& wall = make("wall");
        auto&        box  = wall.add<BoxCollider>();
        step();
        c.apply(box);
        step();
        // Triggers are left out of this query, which is how the last case turns from a hit into a
        // miss.
        auto hit = world().raycast(c.from, c.direction, 100, LayerMask::all(), QueryTriggers::ignore);
        if (c.distance < 0) {
            EXPECT_FALSE(hit) << c.change;
        } else {
            // A failed EXPECT lets the loop go on, so the wall is still destroyed and cannot
            // disturb the next case; the if keeps an empty hit from being read.
            EXPECT_TRUE(hit) << c.change;
            if (hit) {
                EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.change;
            }
        }
        engine().destroy(wall);
        step();
    }
}

}  // namespace
}  // namespace physics_tests
