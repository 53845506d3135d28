/*
 * Walks a single pedestrian along small paths and checks where it goes, when it stops and when it
 * is destroyed. Walking::build makes the path and the pedestrian but does not join them; a test
 * runs a frame, calls SetPath and then lets time pass. Visitors with different tags enter the
 * pedestrian's trigger or are passed to its contact hook, and only the player's tag has an effect.
 * The last test builds its own population manager instead, to see that a knocked-over pedestrian
 * leaves the crowd's list at once.
 */
#include "game/city/life/person_ai.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "game/city/life/path_people.h"
#include "game/city/life/population_manager.h"
#include "kits/character/path_walker.h"
#include "kits/character/waypoint_path.h"
#include "tests/game_city_life/city_life_fixture.h"

namespace {

using city_life_testing::CityLifeTest;
using engine::SceneObject;
using engine::Vec3;

// The pointers belong to the latest build call. After restart() they are stale until build runs
// again, and person also goes stale when the pedestrian reaches the end of an open path.
class Walking : public CityLifeTest {
protected:
    // A path through `points`, and a pedestrian with a body (no gravity) and a trigger of radius 1.
    void build(const std::vector<Vec3>& points, Vec3 person_at, bool looped = false, bool reverse = false,
               float zone_radius = 1) {
        engine::Engine::BuildScope scope(engine());
        SceneObject& way = make("path");
        path             = &way.add<PathPeople>();
        path->looped      = looped;
        path->reversePath = reverse;
        for (const Vec3& p : points) path->AddWaypoint(p);
        person = &make("person");
        person->transform.set_position(person_at);
        auto& body       = person->add<engine::RigidBody>();
        body.use_gravity = false;
        // This solid sphere is the body, and the larger trigger below only notices visitors. A
        // visitor at 0.8 is inside the trigger of radius 1 without touching the body, since 0.3
        // and 0.2 add up to 0.5.
        person->add<engine::SphereCollider>().radius = 0.3f;
        auto& zone       = person->add<engine::SphereCollider>();
        zone.radius      = zone_radius;
        zone.is_trigger  = true;
        ai               = &person->add<PersonAI>();
    }
    SceneObject& visitor(const std::string& tag, Vec3 at) {
        SceneObject& v = make("visitor " + tag);
        v.tag          = tag;
        v.transform.set_position(at);
        // A kinematic visitor stays where it is put, so a test decides alone when it enters or
        // leaves the trigger.
        v.add<engine::RigidBody>().is_kinematic = true;
        v.add<engine::SphereCollider>().radius  = 0.2f;
        return v;
    }
    Vec3 at() const { return person->transform.position(); }

    PathPeople*  path   = nullptr;
    SceneObject* person = nullptr;
    PersonAI*    ai     = nullptr;
};

TEST_F(Walking, ClosestWaypointOnEmptyListsTiesAndAddedPoints) {
    SceneObject& holder = make("path");
    // The holder stands away from the origin to show that AddWaypoint takes world positions: the
    // point given as (1, 0, 0) ends there and not at (11, 0, 0).
    holder.transform.set_position(Vec3{10, 0, 0});
    auto& p = holder.add<PathPeople>();
    EXPECT_EQ(p.GetClosestWaypoint(Vec3{0}), nullptr);

    p.AddWaypoint(Vec3{-1, 0, 0});
    p.AddWaypoint(Vec3{1, 0, 0});
    p.AddWaypoint(Vec3{0, 0, 5});
    ASSERT_EQ(p.waypoints.size(), 3u);
    EXPECT_EQ(p.waypoints[1]->name, "Waypoint");
    EXPECT_EQ(p.waypoints[1]->parent(), &holder);
    EXPECT_EQ(p.waypoints[1]->transform.position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(p.GetClosestWaypoint(Vec3{0}), p.waypoints[0].get()) << "ties go to the earlier";
    // From x = 0.1 the distances are 1.1 and 0.9, so the tie is broken in favour of the second
    // waypoint.
    EXPECT_EQ(p.GetClosestWaypoint(Vec3{0.1f, 0, 0}), p.waypoints[1].get());

    const engine::Value xyz[] = {2.0f, 0.0f, 3.0f};
    engine().operations().call("PathPeople.AddWaypoint", p, xyz);
    EXPECT_EQ(p.waypoints.back()->transform.position(), (Vec3{2, 0, 3}));
}

TEST_F(Walking, WithoutAPathOrWaypointsThePedestrianStands) {
    // The path object exists but has no waypoints. The first five frames run without a path, the
    // next five with this empty one.
    build({}, Vec3{0});
    run_frames(5);
    EXPECT_EQ(ai->walked_path(), nullptr);
    ai->SetPath(path);
    run_frames(5);
    EXPECT_EQ(ai->current_waypoint(), nullptr);
    EXPECT_EQ(at(), Vec3{0});
}

TEST_F(Walking, NextWaypointForwardsBackwardsLoopedAndOpen) {
    // Walking forwards from index 2 wraps to 0 on a looped path and destroys the pedestrian on an
    // open one. Backwards mirrors this: index 0 leads to 2 or to destruction.
    const std::vector<Vec3> points = {Vec3{0, 0, 0}, Vec3{0, 0, 10}, Vec3{0, 0, 20}};
    const struct {
        bool reverse;
        bool looped;
        int  start;
        int  next;  // -1: the pedestrian is destroyed
    } rows[] = {
        {false, false, 0, 1}, {false, false, 2, -1}, {false, true, 2, 0},
        {true, false, 2, 1},  {true, false, 0, -1},  {true, true, 0, 2},
    };
    for (const auto& row : rows) {
        restart();
        build(points, points[std::size_t(row.start)], row.looped, row.reverse);
        run_frames(1);
        ai->SetPath(path);
        EXPECT_EQ(ai->current_waypoint_index(), row.start);
        // The Ref turns false when the object is destroyed, whereas the plain person pointer would
        // give no sign of it.
        engine::Ref<SceneObject> alive(person);
        run_frames(1);  // standing on the waypoint: reached
        if (row.next < 0) {
            EXPECT_FALSE(alive) << row.reverse << row.looped;
        } else {
            EXPECT_EQ(ai->current_waypoint_index(), row.next) << row.reverse << row.looped;
            EXPECT_EQ(ai->current_waypoint(), path->waypoints[std::size_t(row.next)].get());
        }
    }
}

TEST_F(Walking, WaypointIsReachedJustUnderATenthNotAtIt) {
    for (float gap : {0.0999f, 0.1f}) {
        restart();
        build({Vec3{0}, Vec3{0, 0, 10}}, Vec3{0, 0, -gap});
        run_frames(1);
        ai->SetPath(path);
        // A single frame is run on purpose: with more, the pedestrian starting at 0.1 would step
        // closer and reach the waypoint too.
        run_frames(1);
        EXPECT_EQ(ai->current_waypoint_index(), gap < 0.1f ? 1 : 0) << gap;
    }
}

TEST_F(Walking, WalksTowardsTheWaypointAndTurnsToIt) {
    build({Vec3{4, 0, 0}}, Vec3{0});
    run_frames(1);
    ai->SetPath(path);
    run_seconds(1);
    EXPECT_GT(at().x, 1.0f);
    // The waypoint lies a quarter turn from the starting direction. Staying on the line shows that
    // the walk heads for the waypoint even while the body is still turning.
    EXPECT_NEAR(at().z, 0, 1e-4);
    // A dot product above 0.9 means facing within about 26 degrees of the waypoint.
    EXPECT_GT(glm::dot(person->transform.forward(), Vec3{1, 0, 0}), 0.9f);
}

TEST_F(Walking, OnlyThePlayerStopsThePedestrianUntilItLeaves) {
    for (const char* tag : {"Enemy", "Player"}) {
        restart();
        build({Vec3{0, 0, 50}}, Vec3{0});
        // Without this the pedestrian would step aside for the player, and the check for standing
        // still would measure that movement as well.
        ai->sidewaysDistance = 0;  // no side step: the pedestrian just stands
        run_frames(1);
        ai->SetPath(path);
        run_seconds(0.5);
        SceneObject& v = visitor(tag, at() + Vec3{0, 0, 0.8f});
        run_frames(2);
        const bool player = std::string(tag) == "Player";
        EXPECT_EQ(ai->player_in_front(), player) << tag;
        // Taken after the visitor has been noticed, so the distance walked before that does not
        // count.
        const float z = at().z;
        run_seconds(0.5);
        if (player)
            EXPECT_NEAR(at().z, z, 1e-3) << "no walking on while the player is in front";
        else
            EXPECT_GT(at().z, z + 0.3f);

        // Far outside the trigger, which ends the encounter; the two frames let the pedestrian
        // notice it.
        v.transform.set_position(Vec3{100, 0, 0});
        run_frames(2);
        EXPECT_FALSE(ai->player_in_front());
        const float resumed = at().z;
        run_seconds(0.5);
        EXPECT_GT(at().z, resumed + 0.3f) << tag;
    }
}

TEST_F(Walking, SideStepGoesToTheRightAndStopsShortOfAnObstacle) {
    const int wall_layer = engine::physics(engine()).layers().define_layer("Walls");
    for (bool wall : {false, true}) {
        restart();
        // With the usual radius of 1 the trigger would lose the player after about 0.9 sideways,
        // because the player is 0.8 ahead and has a radius of 0.2, and the walk would resume
        // before the step is complete.
        build({Vec3{0, 0, 50}}, Vec3{0}, false, false, 5);  // the player stays inside the trigger
        ai->obstacleMask = engine::LayerMask::of_layers({wall_layer});
        if (wall) {
            SceneObject& w = make("wall");
            w.layer        = wall_layer;
            w.transform.set_position(Vec3{1.5f, 0, 0});
            w.add<engine::BoxCollider>().size = Vec3{1, 4, 4};  // near face at x = 1
        }
        run_frames(1);
        ai->SetPath(path);
        run_frames(1);
        visitor("Player", Vec3{0, 0, 0.8f});
        run_seconds(4);
        ASSERT_TRUE(ai->player_in_front());
        // In the open the step ends 2 units to the right. With the wall's face at 1 it ends at
        // 0.5, which leaves 0.2 between the wall and the body of radius 0.3.
        EXPECT_NEAR(at().x, wall ? 0.5f : 2.0f, 0.05f) << (wall ? "wall" : "open");
        EXPECT_NEAR(at().y, 0, 1e-4) << "the step stays horizontal";
    }
}

TEST_F(Walking, SidewaysDirectionIsTheOwnRightKeptHorizontal) {
    build({}, Vec3{0});
    const struct {
        Vec3 euler;
        Vec3 right;
    } rows[] = {
        {Vec3{0, 0, 0}, Vec3{1, 0, 0}},
        {Vec3{0, 90, 0}, Vec3{0, 0, -1}},
        {Vec3{0, 180, 0}, Vec3{-1, 0, 0}},
        {Vec3{30, 0, 20}, Vec3{1, 0, 0}},  // pitched and rolled: still level
    };
    for (const auto& row : rows) {
        person->transform.set_euler(row.euler);
        // Pitch and roll tilt the raw right axis, so the result has to be flattened and brought
        // back to length 1; otherwise a tilted pedestrian would step up or down, or too short a
        // way.
        const Vec3 r = ai->sideways_direction();
        EXPECT_NEAR(r.y, 0, 1e-5);
        EXPECT_NEAR(glm::length(r), 1, 1e-5);
        EXPECT_GT(glm::dot(r, row.right), 0.9f) << row.euler.y;
    }
}

// Knock-over through the contact hook, with the pedestrian tracked by a population manager.
TEST_F(Walking, OnlyThePlayerKnocksOverAndTheCrowdForgetsItAtOnce) {
    for (const char* tag : {"Enemy", "Player"}) {
        restart();
        PopulationManager* manager = nullptr;
        {
            // The block closes the build scope before the first frame runs, while manager stays
            // usable for the checks after it.
            engine::Engine::BuildScope scope(engine());
            SceneObject& player = make("player");
            SceneObject& way    = make("path");
            way.add<kits::character::WaypointPath>();
            auto& p             = way.add<PathPeople>();
            p.AddWaypoint(Vec3{0, 0, 5});
            manager            = &make("population").add<PopulationManager>();
            manager->player    = &player;
            manager->paths     = {&p};
            manager->personPrefabs.push_back([](SceneObject& root) {
                // A speed of zero keeps the pedestrian where it was spawned, so only the contact
                // can change its state.
                root.add<kits::character::PathWalker>().walk_speed = 0;
                root.add<engine::RigidBody>().use_gravity           = false;
                root.add<engine::SphereCollider>();
                root.add<PersonAI>();
            });
        }
        run_frames(1);
        ASSERT_EQ(manager->tracked_people().size(), 1u);
        SceneObject& walker = *manager->tracked_people()[0];
        SceneObject& v      = visitor(tag, walker.transform.position() + Vec3{0, 0, 0.5f});
        // The contact is put together by hand and passed straight to the hook, so the test does
        // not depend on the physics step producing a collision.
        engine::Contact hit{*v.get<engine::Collider>(), v, v.get<engine::RigidBody>()};
        // Even this slight impulse knocks the pedestrian over when it comes from the player.
        hit.impulse       = Vec3{0, 0, -0.1f};
        hit.contact_count = 1;
        walker.get<PersonAI>()->on_collision_enter(hit);
        const bool player = std::string(tag) == "Player";
        // The list is checked before another frame runs: the manager must drop the pedestrian
        // during the call, or it would hold an object about to be destroyed.
        EXPECT_EQ(manager->tracked_people().size(), player ? 0u : 1u) << tag;
        EXPECT_EQ(walker.destroy_pending(), player);
        EXPECT_EQ(walker.get<PersonAI>()->stopped_walking(), player);
        // Destruction is only pending at this point, so walker can still be used. After the next
        // frame only the Ref may be asked.
        engine::Ref<SceneObject> alive(walker);
        run_frames(1);
        EXPECT_EQ(!alive, player);
    }
}

}  // namespace
