// The autoplay's frame: milestones, phase time-outs, presses on buttons by name, and the steering
// sums its movements rest on.
#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "app/autoplay_driver.h"
#include "app/autoplay_moves.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/input.h"
#include "kits/character/on_foot_rig.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class AutoplayDriverTest : public ui_tests::UiTest {
protected:
    std::ostringstream  out;
    app::AutoplayDriver driver{engine(), out};
};

TEST_F(AutoplayDriverTest, MilestonesPrintTheGameTimeAndSkipsSayWhy) {
    driver.reached("menu reached");
    driver.wait(2.5);
    driver.skipped("car bought", "no car for sale");
    EXPECT_EQ(out.str(), "[t=0.0] menu reached\n[t=2.5] car bought (skipped: no car for sale)\n");
    EXPECT_TRUE(driver.was_reached("menu reached"));
    EXPECT_FALSE(driver.was_reached("car bought"));
    EXPECT_TRUE(logged("Autoplay: skipped 'car bought': no car for sale"));
}

// A phase waiting for what never comes ends at its time-out, also while the game stands still.
TEST_F(AutoplayDriverTest, PhaseEndsAtItsTimeOutEvenWithTimeStopped) {
    for (double scale : {1.0, 0.0}) {
        engine().time().set_time_scale(scale);
        const double start = engine().time().real_time();
        bool         later = true;
        driver.run_phase("stuck", 3, [&] {
            EXPECT_FALSE(driver.wait_until([] { return false; }));
            later = driver.wait(1);
        });
        EXPECT_FALSE(later) << "a wait after the time-out returns at once";
        EXPECT_NEAR(engine().time().real_time() - start, 3, 0.05) << "time scale " << scale;
        EXPECT_FALSE(driver.phase_over()) << "no phase runs any more";
    }
    EXPECT_TRUE(logged("Autoplay: the phase 'stuck' ran out of time after 3 s"));
}

TEST_F(AutoplayDriverTest, PhaseThatThrowsIsLoggedAndTheRunGoesOn) {
    driver.run_phase("broken", 10, [] { throw std::runtime_error("no such panel"); });
    EXPECT_TRUE(logged("Autoplay: the phase 'broken' stopped on an error; going on with the next"));
    EXPECT_TRUE(driver.wait(0.1));
}

TEST_F(AutoplayDriverTest, ClickPressesTheButtonThroughThePointer) {
    int clicks = 0;
    button(canvas(), "accept_privacy", {640, 360}, {200, 80}, &clicks);
    run_frames(1);
    EXPECT_TRUE(driver.click("accept_privacy", 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(logged("is covered"));
}

TEST_F(AutoplayDriverTest, ClickWaitsForAButtonThatShowsLater) {
    int      clicks = 0;
    engine::Button& b   = button(canvas(), "close", {640, 360}, {200, 80}, &clicks);
    b.object().set_active(false);
    engine::Ref<engine::SceneObject> later(b.object());
    driver.add_observer([&] {
        if (engine().time().time() >= 1 && later) later->set_active(true);
    });
    EXPECT_TRUE(driver.click("close", 3));
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(engine().time().time(), 1);
}

TEST_F(AutoplayDriverTest, CoveredButtonIsClickedDirectlyWithAWarning) {
    int clicks = 0;
    button(canvas(), "save", {640, 360}, {200, 80}, &clicks);
    ui_tests::UiTest::element(canvas(), "backdrop", {640, 360}, {1280, 720}).add<engine::Image>();
    run_frames(1);
    EXPECT_TRUE(driver.click("save", 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(logged("Autoplay: 'save' is covered by 'backdrop'; clicking the button directly"));
}

TEST_F(AutoplayDriverTest, MissingButtonFailsAfterItsLimit) {
    EXPECT_FALSE(driver.click("nowhere", 0.5));
    EXPECT_TRUE(logged("Autoplay: the button 'nowhere' did not show"));
    EXPECT_NEAR(engine().time().time(), 0.5, 0.02);
}

TEST_F(AutoplayDriverTest, HeldKeysReachTheInputAndAreLetGo) {
    driver.hold_only({"w", "a"});
    driver.step();
    EXPECT_EQ(engine::input().axis("Vertical"), 1);
    EXPECT_EQ(engine::input().axis("Horizontal"), -1);
    driver.hold_only({"w"});
    driver.step();
    EXPECT_EQ(engine::input().axis("Horizontal"), 0);
    driver.release_all_keys();
    driver.step();
    EXPECT_EQ(engine::input().axis("Vertical"), 0);
}

TEST(AutoplaySteering, TurnIsSignedToTheRight) {
    struct Case {
        Vec3  forward, to;
        float turn;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 5}, 0},      {{0, 0, 1}, {3, 0, 0}, 90},   {{0, 0, 1}, {-3, 0, 0}, -90},
        {{0, 0, 1}, {1, 7, 1}, 45},     {{1, 0, 0}, {0, 0, -2}, 90},  {{0, 0, 1}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(app::turn_to(c.forward, c.to), c.turn, 0.01f);
    EXPECT_NEAR(std::abs(app::turn_to({0, 0, 1}, {0, 0, -1})), 180, 0.01f);
}

TEST(AutoplaySteering, HeadsForTheNextLegNeverBack) {
    const std::vector<Vec3> path = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {20, 0, 10}};
    struct Case {
        Vec3  from;
        float lookahead;
        int   next;
    } cases[] = {
        {{0, 0, 0}, 2, 1},     // at the start: the first leg's end
        {{1, 0, 0.5f}, 2, 1},  // nearer the start point than the next, still onwards
        {{9, 0, 0}, 2, 2},     // the leg's end lies within the lookahead: the next one
        {{10, 0, 5}, 2, 2},    // on the second leg
        {{10, 0, 9}, 30, 3},   // a lookahead past the end: the last point
        {{50, 0, 50}, 2, 3},   // far off: the nearest leg is the last
    };
    for (const Case& c : cases) EXPECT_EQ(app::point_to_head_for(path, c.from, c.lookahead), c.next);
    EXPECT_EQ(app::point_to_head_for({}, {0, 0, 0}, 2), -1);
    EXPECT_EQ(app::point_to_head_for({{4, 0, 4}}, {0, 0, 0}, 2), 0);
}

// A body on the ground driven by the on-foot rig, facing +z, moved only through the keys.
class AutoplayOnFootTest : public AutoplayDriverTest {
protected:
    AutoplayOnFootTest() { build_body(); }
    void build_body() {
        make("ground").add<engine::GroundCollider>();
        body = &make("Gangster");
        body->transform.set_position({0, 1, 0});
        body->add<engine::RigidBody>().constraints = engine::Constraints::freeze_rotation;
        body->add<engine::CapsuleCollider>();
        rig       = &make("jutps").add<kits::character::OnFootRig>();
        rig->body = body;
        run_seconds(0.3);
    }
    float distance_to(const Vec3& p) const {
        const Vec3 d = p - body->transform.position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    engine::SceneObject*          body = nullptr;
    kits::character::OnFootRig* rig  = nullptr;
};

// Goals behind and beside the body: the walker has to turn it round, not only step aside.
TEST_F(AutoplayOnFootTest, WalksToAGoalInAnyDirection) {
    for (const Vec3 goal : {Vec3(0, 1, -12), Vec3(-10, 1, 3), Vec3(9, 1, -9)}) {
        const Vec3 start = body->transform.position();
        const Vec3 at    = start + goal - Vec3(0, 1, 0);
        const bool got_there = app::walk_along(
            driver, *body, [at] { return std::vector<Vec3>{at}; }, [&] { return distance_to(at) < 1.5f; }, 20);
        EXPECT_TRUE(got_there) << "from (" << start.x << ", " << start.z << ") to (" << at.x << ", " << at.z
                               << ") ended at (" << body->transform.position().x << ", "
                               << body->transform.position().z << ")";
    }
}

// Turns round to a target behind, fires once it is within the gun's aim help (10 degrees) and
// stays on it: at 60 frames a second and at 15, where one frame's turn (10 degrees) is wider than
// the aim's tolerance and a turn held a frame too long swings the heading past the target.
TEST_F(AutoplayOnFootTest, AimingTurnsTheBodyToATargetBehindAndStaysOnIt) {
    for (const double frame_time : {1.0 / 60, 1.0 / 15}) {
        restart([frame_time](engine::EngineConfig& c) { c.frame_time = frame_time; });
        build_body();
        app::AutoplayDriver aimer{engine(), out};
        const Vec3          target(4.84f, 1, -19.41f);  // 6 degrees past a multiple of a 15-fps step
        const auto          off_target = [&] {
            return std::abs(app::turn_to(body->transform.forward(), target - body->transform.position()));
        };
        for (int i = 0; i < 300 && !engine::input().action_held("fire"); ++i) {
            app::aim_and_fire(aimer, *body, target, rig->turn_speed);
            aimer.step();
        }
        EXPECT_TRUE(engine::input().action_held("fire")) << frame_time;
        float worst = 0;
        for (int i = 0; i < 30; ++i) {
            app::aim_and_fire(aimer, *body, target, rig->turn_speed);
            aimer.step();
            worst = std::max(worst, off_target());
        }
        EXPECT_LT(worst, 10) << "frame time " << frame_time;
        aimer.release_all_keys();
    }
}

}  // namespace
