// Animators: triggers start their clips, keys are sampled each frame, and an animator without a
// controller does nothing.
#include "engine/media/animator.h"
#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

namespace {
// The limit applies to the distance between the two points, not to each axis, and leaves room for
// float error in sampled poses.
bool near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-3f; }

// A door: "Open" swings the hinge child from 0 to 90 degrees yaw in one second while sliding it.
std::shared_ptr<AnimationController> door_controller() {
    auto controller = std::make_shared<AnimationController>("door");
    AnimationClip open("open");
    // Both tracks carry the name "Hinge", which has to match the child that each test adds.
    // Halfway between the keys, at 0.5 s, the yaw is 45 degrees and x is 1.
    open.rotation_key("Hinge", 0, euler({0, 0, 0}))
        .rotation_key("Hinge", 1, euler({0, 90, 0}))
        .position_key("Hinge", 0, {0, 0, 0})
        .position_key("Hinge", 1, {2, 0, 0});
    controller->add_clip(std::move(open));
    AnimationClip idle("idle", true);
    // The loop's y runs from 1 to 3 over 2 s, so 0.5 s into it y is 1 + 2 * 0.5 / 2 = 1.5. Neither
    // end is 0, so the pose differs from an untouched hinge.
    idle.position_key("Hinge", 0, {0, 1, 0}).position_key("Hinge", 2, {0, 3, 0});
    controller->add_clip(std::move(idle));
    // The trigger and its clip differ in case, so a test can tell which of the two names it gets
    // back.
    controller->add_trigger("Open", "open");
    return controller;
}
}  // namespace

TEST_F(EngineTest, TriggerPlaysItsClipToTheEndAndHoldsThePose) {
    auto& door  = make("door");
    auto& hinge = door.add_child("Hinge");
    auto& anim  = door.add<Animator>();
    anim.set_controller(door_controller());
    // The controller has no entry clip here, so assigning it starts nothing.
    EXPECT_EQ(anim.current_clip(), "");

    anim.fire_trigger("Open");
    EXPECT_EQ(anim.current_clip(), "open");
    run_seconds(0.5);
    EXPECT_TRUE(anim.is_playing());
    EXPECT_TRUE(near(hinge.transform.local_position(), {1, 0, 0}));
    EXPECT_NEAR(angle_between(hinge.transform.local_rotation(), euler({0, 45, 0})), 0, 0.1);

    // This makes 1.5 s in all, past the clip's 1 s end, and the hinge stays at the last key
    // instead of going back to its start.
    run_seconds(1);
    EXPECT_FALSE(anim.is_playing());
    EXPECT_TRUE(near(hinge.transform.local_position(), {2, 0, 0}));
}

TEST_F(EngineTest, EntryClipStartsOnAssignmentAndLoops) {
    auto& door  = make("door");
    auto& hinge = door.add_child("Hinge");
    auto& anim  = door.add<Animator>();
    auto  controller = door_controller();
    // The entry clip is set before the controller is handed over, because the clip is expected to
    // run at once, with no frame in between.
    controller->entry_clip = "idle";
    anim.set_controller(controller);
    EXPECT_EQ(anim.current_clip(), "idle");
    run_seconds(2.5);  // wraps to 0.5 s into the 2-second loop
    EXPECT_TRUE(anim.is_playing());
    EXPECT_TRUE(near(hinge.transform.local_position(), {0, 1.5f, 0}));
}

TEST_F(EngineTest, DisabledAnimatorHoldsItsPose) {
    auto& door  = make("door");
    auto& hinge = door.add_child("Hinge");
    auto& anim  = door.add<Animator>();
    anim.set_controller(door_controller());
    anim.fire_trigger("Open");
    run_seconds(0.25);
    anim.set_enabled(false);
    // At 0.25 s the slide is still under way; an animator that kept running would reach x = 2
    // during the next second.
    const Vec3 held = hinge.transform.local_position();
    run_seconds(1);
    EXPECT_TRUE(near(hinge.transform.local_position(), held));
}

TEST_F(EngineTest, AnimatorWithoutControllerDoesNothing) {
    auto& door  = make("door");
    auto& hinge = door.add_child("Hinge");
    // No clip has a key at this position, so a write by the animator would show.
    hinge.transform.set_local_position({5, 5, 5});
    auto& anim = door.add<Animator>();
    anim.fire_trigger("Open");
    anim.play("open");
    anim.set_enabled(false);
    anim.set_enabled(true);
    run_frames(10);
    EXPECT_FALSE(anim.is_playing());
    EXPECT_EQ(anim.current_clip(), "");
    EXPECT_TRUE(near(hinge.transform.local_position(), {5, 5, 5}));
    EXPECT_TRUE(log().captured().empty());

    anim.set_controller(door_controller());
    anim.set_controller(nullptr);  // taken away again: still nothing
    run_frames(2);
    EXPECT_EQ(anim.current_clip(), "");
}

TEST_F(EngineTest, UnknownTriggerWarnsAndKeepsTheRunningClip) {
    auto& door = make("door");
    door.add_child("Hinge");
    auto& anim = door.add<Animator>();
    anim.set_controller(door_controller());
    anim.fire_trigger("Open");
    // The failed trigger comes while "open" runs, so the check covers both the warning and the
    // clip that must survive it.
    anim.fire_trigger("Fall");
    EXPECT_EQ(anim.current_clip(), "open");
    EXPECT_TRUE(logged("has no trigger \"Fall\"", LogLevel::warning));
}
