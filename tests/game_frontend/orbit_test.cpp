// The garage camera's orbit: the start pose, the pose around the target, dragging with the
// pitch held within its limits, and turning by itself, also in the frame the pointer is let go.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/input.h"
#include "game/frontend/garage_camera_orbit.h"
#include "tests/support/fixture.h"

namespace {

// Degrees turned per pixel dragged: sensitivity × speed factor × 0.02.
constexpr float kYawPerPixel   = engine::Input::kMouseSensitivity * 250 * 0.02f;
constexpr float kPitchPerPixel = engine::Input::kMouseSensitivity * 120 * 0.02f;

class OrbitTest : public testing_support::EngineTest {
protected:
    GarageCameraOrbit*   orbit  = nullptr;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* target = nullptr;

    // A camera turned to yaw 40, pitch 20, and a target at (1, 2, 3).
    void build(bool with_target = true) {
        engine::Engine::BuildScope scope(engine());
        target = &make("car");
        target->transform.set_position({1, 2, 3});
        camera = &make("cameraa");
        camera->transform.set_euler({20, 40, 0});
        camera->transform.set_position({0, 5, -5});
        orbit = &camera->add<GarageCameraOrbit>();
        if (with_target) orbit->target = engine::Ref<engine::SceneObject>(*target);
    }
    engine::Input& input() { return engine::input(); }
    // Moves the pointer by (dx, dy) pixels before the next frame, which then runs.
    void move_by(float dx, float dy) {
        input().move_pointer(input().pointer_position() + engine::Vec2(dx, dy));
        run_frames(1);
    }
    float frame_time() const { return static_cast<float>(engine::delta_time()); }
};

TEST_F(OrbitTest, StartTakesTheCameraAnglesAndPlacesItAroundTheTarget) {
    build();
    camera->add<engine::RigidBody>();
    run_frames(1);
    EXPECT_EQ(GarageCameraOrbit::Instance.get(), orbit);
    EXPECT_NEAR(orbit->yaw(), 40, 1e-3);
    EXPECT_NEAR(orbit->pitch(), 20, 1e-3);
    EXPECT_EQ(camera->get<engine::RigidBody>()->constraints, engine::Constraints::freeze_rotation);

    const engine::Quat rotation = engine::euler(20, 40, 0);
    const engine::Vec3 expected = target->transform.position() + rotation * engine::Vec3(0, 0, -8);
    EXPECT_NEAR(engine::distance(camera->transform.position(), expected), 0, 1e-4f);
    EXPECT_NEAR(engine::angle_between(camera->transform.forward(), rotation * engine::kForward), 0, 1e-2f);
    EXPECT_NEAR(engine::distance(camera->transform.position(), target->transform.position()), 8, 1e-4f);
}

TEST_F(OrbitTest, APitchBelowTheHorizonIsTakenAsNegativeAndRaisedToTheLowerLimit) {
    build();
    camera->transform.set_euler({-15, 0, 0});
    run_frames(1);
    EXPECT_NEAR(orbit->pitch(), 10, 1e-3);  // not 345 clamped to 70
}

TEST_F(OrbitTest, WithoutATargetNothingMoves) {
    build(false);
    orbit->autoRotate = true;
    run_frames(1);
    const engine::Vec3 at = camera->transform.position();
    run_frames(5);
    EXPECT_EQ(camera->transform.position(), at);
    EXPECT_NEAR(orbit->yaw(), 40, 1e-3);
}

TEST_F(OrbitTest, DraggingTurnsYawWithoutLimitAndHoldsPitchWithinItsLimits) {
    build();
    run_frames(1);
    input().move_pointer({100, 100});
    input().press_pointer(0);
    run_frames(1);  // the press frame drags (no movement yet)
    EXPECT_TRUE(orbit->dragging());

    move_by(200, 0);
    EXPECT_NEAR(orbit->yaw(), 40 + 200 * kYawPerPixel, 1e-3);
    move_by(700, 0);
    EXPECT_NEAR(orbit->yaw(), 40 + 900 * kYawPerPixel, 1e-2);  // 490 degrees: not wrapped

    move_by(0, -50);  // pointer down raises the pitch
    EXPECT_NEAR(orbit->pitch(), 20 + 50 * kPitchPerPixel, 1e-3);
    move_by(0, -1000);
    EXPECT_FLOAT_EQ(orbit->pitch(), 70);
    move_by(0, 5000);
    EXPECT_FLOAT_EQ(orbit->pitch(), 10);
}

TEST_F(OrbitTest, TheReleaseFrameTurnsByItselfInsteadOfDragging) {
    build();
    orbit->autoRotate = true;
    run_frames(1);
    input().press_pointer(0);
    run_frames(1);
    const float held_yaw = orbit->yaw();
    move_by(0, 0);
    EXPECT_FLOAT_EQ(orbit->yaw(), held_yaw);  // dragging without movement: no turn by itself

    input().move_pointer(input().pointer_position() + engine::Vec2(300, 0));
    input().release_pointer(0);
    run_frames(1);
    EXPECT_FALSE(orbit->dragging());
    EXPECT_NEAR(orbit->yaw(), held_yaw + 20 * frame_time(), 1e-3);  // the movement is ignored
    run_frames(1);
    EXPECT_NEAR(orbit->yaw(), held_yaw + 40 * frame_time(), 1e-3);
}

// A click that goes down and up within one frame (a menu button pressed quickly) starts no drag
// that outlives it: the pointer moving afterwards without a button held never turns the camera.
TEST_F(OrbitTest, APointerThatMerelyMovesAfterAQuickClickDoesNotTurn) {
    build();
    run_frames(1);
    input().press_pointer(0);
    input().release_pointer(0);
    run_frames(1);
    const float yaw = orbit->yaw(), pitch = orbit->pitch();
    move_by(200, 0);
    move_by(0, -100);
    EXPECT_FALSE(orbit->dragging());
    EXPECT_FLOAT_EQ(orbit->yaw(), yaw);
    EXPECT_FLOAT_EQ(orbit->pitch(), pitch);
    input().press_pointer(0);  // held and dragged: it turns
    run_frames(1);
    move_by(10, 0);
    EXPECT_NEAR(orbit->yaw(), yaw + 10 * kYawPerPixel, 1e-3);
}

TEST_F(OrbitTest, WithoutAutoTurnTheIdleCameraStays) {
    build();
    run_frames(3);
    EXPECT_NEAR(orbit->yaw(), 40, 1e-3);
}

TEST_F(OrbitTest, TheFirstTouchDragsLikeTheMouse) {
    build();
    run_frames(1);
    input().begin_touch(7, {300, 300});
    run_frames(1);
    EXPECT_TRUE(orbit->dragging());
    input().move_touch(7, {340, 300});
    run_frames(1);
    EXPECT_NEAR(orbit->yaw(), 40 + 40 * kYawPerPixel, 1e-3);
    input().end_touch(7);
    run_frames(1);
    EXPECT_FALSE(orbit->dragging());
}

}  // namespace
