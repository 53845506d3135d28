// The procedural walk: moving figures swing their arms and legs about their top ends, the two
// sides opposite, wider with speed; a figure that stops settles back to its rest pose, and a jump
// (a teleport) is no step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "scenes/city/limb_swing.h"
#include "tests/support/fixture.h"

namespace {

class LimbSwingTest : public testing_support::EngineTest {
protected:
    engine::SceneObject* figure = nullptr;
    engine::SceneObject* left   = nullptr;
    engine::SceneObject* right  = nullptr;
    scenes::LimbSwing*   walk   = nullptr;

    // Two legs 0.8 long whose hips stand at 0.8 above the figure's feet.
    void SetUp() override {
        figure = &make("figure");
        left   = &figure->add_child("leg L");
        right  = &figure->add_child("leg R");
        left->transform.set_local_position({-0.1f, 0.4f, 0});
        right->transform.set_local_position({0.1f, 0.4f, 0});
        walk = &figure->add<scenes::LimbSwing>();
        walk->add_limb(*left, 0.4f, 1);
        walk->add_limb(*right, 0.4f, -1);
        run_frames(1);
    }
    // Moves the figure at `speed` metres per second for `seconds`.
    void walk_for(float speed, double seconds) {
        const int frames = int(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) {
            figure->transform.set_position(figure->transform.position() + engine::Vec3(0, 0, speed / 60.0f));
            run_frames(1);
        }
    }
    static engine::Vec3 hip_of(const engine::SceneObject& leg) {
        return leg.transform.local_position() + leg.transform.local_rotation() * engine::Vec3(0, 0.4f, 0);
    }
};

TEST_F(LimbSwingTest, WalkingSwingsTheLegsAboutTheHipsOnOppositeSides) {
    float widest = 0;
    for (int step = 0; step < 60; ++step) {
        walk_for(3, 1.0 / 60);
        widest = std::max(widest, std::abs(walk->swing_angle()));
        EXPECT_NEAR(glm::length(hip_of(*left) - engine::Vec3(-0.1f, 0.8f, 0)), 0, 1e-4) << "the hip moved";
        // The two legs turn by opposite angles about the sideways axis.
        EXPECT_NEAR(left->transform.local_rotation().x, -right->transform.local_rotation().x, 1e-4);
    }
    EXPECT_GT(widest, 15) << "a walk at 3 m/s barely swings";
    EXPECT_LE(widest, walk->max_angle + 1e-3);
}

TEST_F(LimbSwingTest, StandingStillOrJumpingSettlesToRest) {
    walk_for(3, 1);
    walk_for(0, 2);
    EXPECT_NEAR(walk->swing_angle(), 0, 0.5);
    figure->transform.set_position({500, 0, 500});  // a teleport, not a step
    run_frames(1);
    EXPECT_NEAR(walk->swing_angle(), 0, 0.5);
    EXPECT_NEAR(glm::length(left->transform.local_position() - engine::Vec3(-0.1f, 0.4f, 0)), 0, 0.02);
}

}  // namespace
