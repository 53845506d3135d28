// Walking a waypoint path: open paths end at their last point, looped ones go round, reverse walks
// the other way, and a body on the ground walks too.
#include <set>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/path_walker.h"
#include "kits/character/waypoint_path.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using kits::character::PathWalker;
using kits::character::WaypointPath;

namespace {

// Walks a single PathWalker along three waypoints at x = 0, 3 and 6, checking progress through its
// current index, its finished and stopped flags and its position. Tests set direction or looping
// first, then call set_path, which picks the starting waypoint at once, and then run frames to
// move the walker. The walker is moved by its transform alone except in the last test, which gives
// it a physics body.
class PathWalkerTest : public testing_support::EngineTest {
protected:
    // Three waypoints 3 apart along +X.
    PathWalkerTest() {
        path = &make("path").add<WaypointPath>();
        for (float x : {0.0f, 3.0f, 6.0f}) path->add_waypoint({x, 0, 0});
        walker_object = &make("walker");
        walker        = &walker_object->add<PathWalker>();
    }
    Vec3 where() const { return walker_object->transform.position(); }

    WaypointPath*        path          = nullptr;
    engine::SceneObject* walker_object = nullptr;
    PathWalker*          walker        = nullptr;
};

TEST_F(PathWalkerTest, OpenPathEndsAtTheLastWaypoint) {
    walker_object->transform.set_position({0.2f, 0, 0.1f});
    walker->set_path(path);
    EXPECT_EQ(walker->current, 0);
    run_seconds(3);
    EXPECT_FALSE(walker->finished());
    EXPECT_GT(where().x, 3);
    run_seconds(3);
    EXPECT_TRUE(walker->finished());
    EXPECT_EQ(walker->current, 2);
    EXPECT_NEAR(where().x, 6, 0.35f);
    // The comparison after another second is exact, so a finished walker may not drift at all,
    // even though it may stop up to 0.35 from the waypoint.
    const Vec3 end = where();
    run_seconds(1);
    EXPECT_EQ(where(), end);
}

TEST_F(PathWalkerTest, LoopedPathComesBackToTheFirstWaypoint) {
    path->looped = true;
    walker->set_path(path);
    std::set<int> visited;
    bool          wrapped = false;
    // The limit of 600 frames makes a walker that never wraps fail the test instead of looping
    // forever.
    for (int i = 0; i < 600 && !wrapped; ++i) {
        run_frames(1);
        // The index is 0 at the start too, so a 0 counts as wrapping only once waypoint 2 has been
        // seen.
        if (visited.count(2) && walker->current == 0) wrapped = true;
        visited.insert(walker->current);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_FALSE(walker->finished());
}

TEST_F(PathWalkerTest, ReverseWalksFromTheEndTowardsTheStart) {
    walker_object->transform.set_position({6, 0, 0});
    // Set before set_path, which is expected to begin at index 2 here rather than 0.
    walker->reverse = true;
    walker->set_path(path);
    EXPECT_EQ(walker->current, 2);
    run_seconds(6);
    EXPECT_TRUE(walker->finished());
    EXPECT_EQ(walker->current, 0);
    EXPECT_NEAR(where().x, 0, 0.35f);
}

TEST_F(PathWalkerTest, StopHoldsTheWalkerUntilResumed) {
    walker->set_path(path);
    run_seconds(0.5);
    walker->stop();
    const Vec3 held = where();
    run_seconds(1);
    EXPECT_TRUE(walker->stopped());
    EXPECT_EQ(where(), held);
    // Resuming carries on along the same path; set_path is not called again.
    walker->resume();
    run_seconds(0.5);
    EXPECT_GT(where().x, held.x);
}

TEST_F(PathWalkerTest, EmptyOrMissingPathStandsStill) {
    auto& empty = make("empty").add<WaypointPath>();
    walker->set_path(&empty);
    run_seconds(0.5);
    walker->set_path(nullptr);
    run_seconds(0.5);
    EXPECT_EQ(where(), Vec3(0));
}

TEST_F(PathWalkerTest, BodyOnTheGroundWalksThePath) {
    make("ground").add<engine::GroundCollider>();
    auto& body       = walker_object->add<engine::RigidBody>();
    // Without frozen rotation the capsule could tip over as it is pushed along.
    body.constraints = engine::Constraints::freeze_rotation;
    walker_object->add<engine::CapsuleCollider>();
    // The body's centre rides at height 1 while the waypoints lie at height 0, so finishing the
    // path shows that the height difference does not keep a waypoint from being reached.
    walker_object->transform.set_position({0, 1, 0});
    walker->set_path(path);
    run_seconds(6);
    EXPECT_TRUE(walker->finished());
    EXPECT_NEAR(where().x, 6, 0.4f);
    EXPECT_NEAR(where().y, 1, 0.1f);  // stood on the ground all the way
}

}  // namespace
