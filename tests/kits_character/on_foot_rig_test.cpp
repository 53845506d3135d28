// The on-foot rig moves its body on the ground and keeps the camera behind it.
#include "engine/physics/capsule_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/input.h"
#include "kits/character/on_foot_rig.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::character::OnFootRig;

namespace {

class OnFootRigTest : public testing_support::EngineTest {
protected:
    OnFootRigTest() {
        make("ground").add<engine::GroundCollider>();
        body = &make("Gangster");
        body->transform.set_position({0, 1, 0});
        body->add<engine::RigidBody>().constraints = engine::Constraints::freeze_rotation;
        body->add<engine::CapsuleCollider>();
        camera            = &make("camera");
        rig               = &make("jutps").add<OnFootRig>();
        rig->body         = body;
        rig->camera       = camera;
        rig->camera_follow = 0;
        run_seconds(0.3);
    }
    // Holds the controls for `seconds` of frames, as the input would.
    void hold(float forward, float turn, bool run, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            rig->drive_body(forward, turn, run, false, 1.0 / 60);
            run_frames(1);
        }
    }

    engine::SceneObject* body   = nullptr;
    engine::SceneObject* camera = nullptr;
    OnFootRig*           rig    = nullptr;
};

TEST_F(OnFootRigTest, WalksRunsAndTurnsOnTheGround) {
    hold(1, 0, false, 1);
    const float walked = body->transform.position().z;
    EXPECT_NEAR(walked, rig->walk_speed, 0.4f);
    hold(1, 0, true, 1);
    EXPECT_NEAR(body->transform.position().z - walked, rig->run_speed, 0.6f);
    EXPECT_NEAR(body->transform.position().y, 1, 0.1f);
    hold(0, 1, false, 0.6);  // 90 degrees to the right
    EXPECT_GT(body->transform.forward().x, 0.95f);
}

TEST_F(OnFootRigTest, JumpsOnlyFromTheGround) {
    ASSERT_TRUE(rig->grounded());
    rig->drive_body(0, 0, false, true, 1.0 / 60);
    run_seconds(0.2);
    EXPECT_GT(body->transform.position().y, 1.5f);
    EXPECT_FALSE(rig->grounded());
    rig->drive_body(0, 0, false, true, 1.0 / 60);  // no second jump in the air
    EXPECT_EQ(rig->jumps(), 1);
    run_seconds(1.5);
    EXPECT_TRUE(rig->grounded());
}

TEST_F(OnFootRigTest, CameraSitsBehindTheBodyAndLooksAtIt) {
    hold(0, 1, false, 0.6);
    run_frames(1);
    const Vec3 expected = body->transform.position() - body->transform.forward() * rig->camera_distance +
                          Vec3(0, rig->camera_height, 0) + body->transform.right() * rig->camera_side;
    EXPECT_LT(engine::distance(camera->transform.position(), expected), 0.1f);
    const Vec3 to_body = glm::normalize(body->transform.position() - camera->transform.position());
    EXPECT_GT(glm::dot(camera->transform.forward(), to_body), 0.95f);
}

TEST_F(OnFootRigTest, ReadsTheKeysOnlyWhileItsObjectIsActive) {
    engine::input().press_key("w");
    engine::input().press_key("space");
    run_seconds(0.3);
    EXPECT_EQ(rig->jumps(), 1);  // "space" went down in one frame only
    EXPECT_GT(body->transform.position().z, 0.4f);

    rig->object().set_active(false);  // in a cut-scene: the body stops where it is
    const float z = body->transform.position().z;
    run_seconds(1);
    EXPECT_NEAR(body->transform.position().z, z, 0.1f);
    engine::input().release_key("w");
}

// On foot A/D step aside without turning, the arrows turn, and a drag of the mouse with a button
// held off the user interface turns the body (and the camera behind it).
TEST_F(OnFootRigTest, StrafeKeysStepAsideAndDraggingTurns) {
    struct Case {
        const char* key;
        float       side;  // expected sign of the step along +X
    };
    for (const Case c : {Case{"d", 1}, Case{"a", -1}}) {
        const Vec3 before = body->transform.position();
        engine::input().press_key(c.key);
        run_seconds(0.5);
        engine::input().release_key(c.key);
        run_frames(2);
        const Vec3 step = body->transform.position() - before;
        EXPECT_GT(step.x * c.side, 0.8f) << c.key;
        EXPECT_NEAR(step.z, 0, 0.1f) << c.key;
        EXPECT_GT(body->transform.forward().z, 0.99f) << c.key << " must not turn";
    }
    engine::input().press_key("right");
    run_seconds(0.3);
    engine::input().release_key("right");
    run_frames(1);
    EXPECT_GT(body->transform.forward().x, 0.3f);

    const Vec3 facing = body->transform.forward();
    engine::input().move_pointer({600, 300});
    engine::input().press_pointer(1);
    run_frames(1);
    engine::input().move_pointer({900, 300});  // 300 pixels to the right
    run_frames(1);
    engine::input().release_pointer(1);
    run_frames(1);
    EXPECT_NEAR(engine::angle_between(facing, body->transform.forward()), 300 * rig->look_speed, 2.0f);
    engine::input().move_pointer({100, 300});  // moving without a button held turns nothing
    run_frames(2);
    EXPECT_NEAR(engine::angle_between(facing, body->transform.forward()), 300 * rig->look_speed, 2.0f);
}

}  // namespace
