/*
 * Steps a pedestrian spawner through controlled frames and checks where, when and how many people
 * it puts out, and when it takes them away. The fixture's build lays out a player at the origin,
 * one path of waypoints and a manager with one template; tests then advance frames and read the
 * manager's tracked list. Spawning and removal happen in passes two seconds apart, the first on
 * the first frame, so run lengths end just after a pass or just before the next. Settings that
 * must hold for that first pass go in through build's callback.
 */
#include "game/city/life/population_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kits/character/path_walker.h"
#include "kits/character/waypoint_path.h"
#include "tests/game_city_life/city_life_fixture.h"

namespace {

using city_life_testing::CityLifeTest;
using engine::SceneObject;
using engine::Vec3;

// A standing pedestrian: the path-walking AI with no walking speed, so placements stay put.
void standing_pedestrian(SceneObject& root) {
    root.name = "pedestrian";
    root.add<kits::character::PathWalker>().walk_speed = 0;
}

// A point `distance` from the origin at `degrees` to the right of +Z, on the ground.
Vec3 ahead(float distance, double degrees) {
    // Sine goes to x and cosine to z, so 0 degrees is straight ahead and positive angles turn
    // towards +X: ahead(5, 22.5) is about (1.91, 0, 4.62).
    const double r = degrees * M_PI / 180.0;
    return Vec3{float(distance * std::sin(r)), 0, float(distance * std::cos(r))};
}

// Tests that loop call restart and then build again; build overwrites all four pointers, so
// nothing fetched before a restart may be used after it.
class Population : public CityLifeTest {
protected:
    // A manager at the origin facing +Z with one path through `points`.
    void build(const std::vector<Vec3>& points, const std::function<void(PopulationManager&)>& tune = {}) {
        engine::Engine::BuildScope scope(engine());
        player           = &make("player");
        SceneObject& way = make("path");
        path             = &way.add<PathPeople>();
        walked           = &way.add<kits::character::WaypointPath>();
        for (const Vec3& p : points) {
            SceneObject& w = way.add_child("Waypoint");
            w.transform.set_position(p);
            path->waypoints.emplace_back(w);
        }
        manager = &make("population").add<PopulationManager>();
        manager->player = player;
        manager->paths.emplace_back(path);
        manager->personPrefabs.push_back(standing_pedestrian);
        // Runs last so that a test can override what was set above, such as clearing the template
        // list.
        if (tune) tune(*manager);
    }
    int tracked() const { return int(manager->tracked_people().size()); }
    // Indices shift when somebody leaves: after person 0 is removed, the former person 1 answers
    // to 0.
    SceneObject& person(int i) const { return *manager->tracked_people().at(std::size_t(i)); }

    SceneObject*       player  = nullptr;
    PathPeople*        path    = nullptr;
    kits::character::WaypointPath* walked = nullptr;
    PopulationManager* manager = nullptr;
};

TEST_F(Population, SpawnBoundsHoldAtTheirExactLimits) {
    // Both distance limits, 2 and 10, still spawn, and so does 22.5 degrees to either side; 1.99,
    // 10.01 and 22.6 fall just outside.
    const struct {
        Vec3 at;
        bool spawns;
    } rows[] = {
        {ahead(1.99f, 0), false}, {ahead(2, 0), true},       {ahead(10, 0), true},
        {ahead(10.01f, 0), false}, {ahead(5, 22.5), true},   {ahead(5, -22.5), true},
        {ahead(5, 22.6), false},  {ahead(5, 180), false},    {ahead(5, 90), false},
    };
    for (const auto& row : rows) {
        // A fresh world for each row keeps the previous row's pedestrian and cool-down out of the
        // result.
        restart();
        build({row.at});
        run_frames(1);  // the first pass runs on the first frame
        EXPECT_EQ(tracked(), row.spawns ? 1 : 0) << row.at.x << " " << row.at.z;
    }
}

TEST_F(Population, SpawnedPedestrianWalksTheWaypointsPathNearTheWaypoint) {
    build({Vec3{0, 1.5f, 6}});
    run_frames(1);
    ASSERT_EQ(tracked(), 1);
    const Vec3 at = person(0).transform.position();
    EXPECT_FLOAT_EQ(at.y, 1.5f);
    // The spawn point may be scattered up to 2 units from the waypoint on the ground plane; the
    // small extra absorbs float rounding.
    EXPECT_LE(std::hypot(at.x - 0, at.z - 6), 2.0f + 1e-5f);
    EXPECT_EQ(person(0).get<kits::character::PathWalker>()->path.get(), walked);
    // The clock still shows the frame of the pass, so the cool-down end can be compared exactly:
    // spawn time plus 5.
    EXPECT_EQ(*manager->waypoint_ready_time(path->waypoints[0].get()), engine().time().time() + 5);
}

TEST_F(Population, MaxPeopleCapsTheCrowdUntilOneLeaves) {
    // The wide front angle admits the points at 60 degrees to either side, and the small proximity
    // radius keeps one waypoint's pedestrian from blocking its neighbour.
    build({ahead(5, -60), ahead(5, 0), ahead(5, 60)}, [](PopulationManager& m) {
        m.frontAngle      = 180;
        m.maxPeople       = 2;
        m.proximityRadius = 0.1f;
    });
    run_frames(1);
    EXPECT_EQ(tracked(), 2);
    run_seconds(2.1);
    EXPECT_EQ(tracked(), 2) << "the third waypoint waits for room";
    // Room for one opens at about 2 s. The two waypoints already used cool down until about 5 s,
    // so the pass at 4 s can use just the third, whose x is 5 * sin 60 = 4.33, still positive
    // after a scatter of 2.
    manager->RemovePerson(&person(0));
    run_seconds(2);
    EXPECT_EQ(tracked(), 2);
    EXPECT_EQ(person(1).transform.position().x > 0, true) << "the third waypoint spawned";
}

TEST_F(Population, WaypointCoolsDownThenWaitsForTheCrowdToMoveOff) {
    // A radius of 0 takes the crowd check out of play, leaving the cool-down as the one thing that
    // delays a spawn.
    build({ahead(6, 0)}, [](PopulationManager& m) { m.proximityRadius = 0; });
    run_frames(1);
    const double first_pass = engine().time().time();
    run_seconds(4.5);  // passes at about 2 and 4 s: still cooling down
    EXPECT_EQ(tracked(), 1);
    run_seconds(2);    // the pass at about 6 s
    EXPECT_EQ(tracked(), 2);
    EXPECT_GE(engine().time().time() - first_pass, 5);

    // The second spawn at about 6 s cools down until 11 s, so the pass at 12 s finds the waypoint
    // ready and the crowd check alone holds it back.
    manager->proximityRadius = 3;
    run_seconds(6);
    EXPECT_EQ(tracked(), 2) << "a pedestrian stands within 3 units of the waypoint";
    // At 12 ahead they are 6 units from the waypoint, outside the radius of 3, yet nearer than the
    // removal distance of 15, so they stay in the count.
    for (int i = 0; i < tracked(); ++i) person(i).transform.set_position(ahead(12, 0));
    run_seconds(2);
    EXPECT_EQ(tracked(), 3);
}

// Passes come every 2 s of game time to the frame, and a waypoint's spawns every cool-down rounded
// up to the next pass, at any frame rate: the sums of frame times must not drift past a deadline.
TEST_F(Population, PassesAndSpawnGapsKeepTheirPeriodAtEveryFrameRate) {
    for (int fps : {60, 30, 20, 10}) {
        restart([fps](engine::EngineConfig& c) { c.frame_time = 1.0 / fps; });
        build({ahead(6, 0)}, [](PopulationManager& m) { m.proximityRadius = 0; });
        std::vector<unsigned long long> pass_frames;
        std::vector<double>             spawn_times;
        // No pass time is negative, so the first frame's pass registers as a change too.
        double                          next_pass = -1;
        for (int frame = 0; frame < 20 * fps; ++frame) {
            const int before = tracked();
            run_frames(1);
            // A moved deadline is the sign that a pass ran in this frame, whether or not it
            // spawned.
            if (manager->next_update_time() != next_pass) pass_frames.push_back(engine().time().frame_count());
            next_pass = manager->next_update_time();
            if (tracked() > before) spawn_times.push_back(engine().time().time());
        }
        ASSERT_GE(pass_frames.size(), 9u) << fps << " fps";
        for (std::size_t i = 1; i < pass_frames.size(); ++i)
            EXPECT_EQ(pass_frames[i] - pass_frames[i - 1], 2u * unsigned(fps)) << fps << " fps, pass " << i;
        // The cool-down of 5 s ends between the passes at 4 and 6 s, which makes the gap 6. Twenty
        // seconds therefore hold spawns at about 0, 6, 12 and 18 s.
        ASSERT_GE(spawn_times.size(), 3u) << fps << " fps";
        for (std::size_t i = 1; i < spawn_times.size(); ++i)
            EXPECT_NEAR(spawn_times[i] - spawn_times[i - 1], 6.0, 1e-6) << fps << " fps, spawn " << i;
    }
}

TEST_F(Population, CleanupNeedsBothDistanceAndAngle) {
    // Removal takes more than 15 units and more than 30 degrees off the facing direction; exactly
    // 15 or exactly 30 keeps the pedestrian.
    const struct {
        Vec3 at;
        bool removed;
    } rows[] = {
        {ahead(100, 0), false},     {ahead(100, 29.9), false},  {ahead(15.01f, 180), true},
        {ahead(15, 180), false},    {ahead(16, 30), false},     {ahead(16, 30.2), true},
        {ahead(14, 180), false},
    };
    for (const auto& row : rows) {
        restart();
        build({ahead(5, 0)}, [](PopulationManager& m) { m.maxPeople = 1; });
        run_frames(1);
        ASSERT_EQ(tracked(), 1);
        SceneObject& walker = person(0);
        // The reference empties when the object is destroyed, which tells destruction apart from
        // merely being dropped from the list.
        engine::Ref<SceneObject> kept(walker);
        walker.transform.set_position(row.at);
        // Crosses the pass at 2 s and stops well before the cool-down ends at 5 s, so a removed
        // pedestrian has no successor and the count reads 0.
        run_seconds(2.05);
        EXPECT_EQ(!kept, row.removed) << row.at.x << " " << row.at.z;
        EXPECT_EQ(tracked(), row.removed ? 0 : 1);
    }
}

// Destroys its target in the per-frame step of a chosen frame.
struct Destroyer : engine::Component {
    engine::Ref<SceneObject> target;
    unsigned long long       frame = 0;
    void on_update() override {
        if (engine::frame_count() == frame && target) engine().destroy(*target);
    }
};

// Records the population's size in its late step (it runs after the manager's).
struct LateProbe : engine::Component {
    PopulationManager* manager = nullptr;
    // Starts at a value no test expects, so a late step that did not run cannot pass for an empty
    // crowd.
    std::size_t        seen    = 99;
    void on_late_update() override { seen = manager->tracked_people().size(); }
};

TEST_F(Population, PedestrianDestroyedElsewhereLeavesInTheSameFrame) {
    build({ahead(5, 0)});
    Destroyer* destroyer = nullptr;
    LateProbe* probe     = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        destroyer      = &make("destroyer").add<Destroyer>();
        probe          = &make("probe").add<LateProbe>();
        probe->manager = manager;
    }
    run_frames(1);
    ASSERT_EQ(tracked(), 1);
    destroyer->target = &person(0);
    // Set for the frame that the next run_frames call executes. The next pass is almost 2 s away,
    // so the list has to drop the pedestrian outside the passes.
    destroyer->frame  = engine::frame_count() + 1;
    run_frames(1);
    EXPECT_EQ(probe->seen, 0u);
}

TEST_F(Population, WaypointAddedAfterStartIsReadyAtOnce) {
    // At 40 units the first waypoint is out of spawn range, so the count stays 0 until the second
    // one is added.
    build({ahead(40, 0)});
    run_frames(1);
    EXPECT_EQ(tracked(), 0);
    path->AddWaypoint(ahead(5, 0));
    // A null result means no cool-down has been recorded for this waypoint, which counts as ready.
    EXPECT_EQ(manager->waypoint_ready_time(path->waypoints[1].get()), nullptr);
    // Runs a pass at once instead of waiting for the one due at 2 s.
    engine().operations().call("PopulationManager.CustomUpdate", *manager, {});
    EXPECT_EQ(tracked(), 1);
}

TEST_F(Population, EveryTemplateIsChosen) {
    // Forty waypoints side by side ahead of the player, far enough apart to spawn in one pass.
    std::vector<Vec3> row;
    // x runs from -8 to 7.6 at z 9, so the farthest point is about 12 units away and 42 degrees
    // off centre; the default radius of 10 and angle of 22.5 would shut it out.
    for (int i = 0; i < 40; ++i) row.push_back(Vec3{-8 + 0.4f * float(i), 0, 9});
    build(row, [](PopulationManager& m) {
        m.frontAngle      = 180;
        m.spawnRadius     = 15;
        m.maxPeople       = 40;
        m.proximityRadius = 0;
        m.personPrefabs.clear();
        for (const char* look : {"look 0", "look 1", "look 2", "look 3"})
            m.personPrefabs.push_back([look](SceneObject& root) {
                // Goes first because it sets the name itself and would overwrite the look.
                standing_pedestrian(root);
                root.name = look;
            });
    });
    run_frames(1);
    ASSERT_EQ(tracked(), 40);
    std::map<std::string, int> chosen;
    for (int i = 0; i < tracked(); ++i) ++chosen[person(i).name];
    EXPECT_EQ(chosen.size(), 4u);
    for (const auto& [look, times] : chosen) EXPECT_GE(times, 4) << look;  // about 10 each
}

TEST_F(Population, PassesRunEveryTwoSecondsNotEveryFrame) {
    // With no cool-down, the period between passes is what keeps a second spawn away.
    build({ahead(5, 0)}, [](PopulationManager& m) { m.spawnInterval = 0; });
    run_frames(1);
    ASSERT_EQ(tracked(), 1);
    engine::Ref<SceneObject> first(person(0));
    person(0).transform.set_position(ahead(20, 180));  // removable from now on
    run_seconds(1.9);
    EXPECT_TRUE(first) << "removed before the next pass";
    EXPECT_EQ(tracked(), 1) << "a spawn before the next pass";
    run_seconds(0.2);
    EXPECT_FALSE(first) << "the pass at 2 s removes it";
    EXPECT_EQ(tracked(), 1) << "and spawns a new pedestrian at the free waypoint";
}

TEST_F(Population, EmptyTemplateListAndMissingPlayerAreLoggedNotFatal) {
    build({ahead(5, 0)}, [](PopulationManager& m) { m.personPrefabs.clear(); });
    run_frames(1);
    EXPECT_EQ(tracked(), 0);
    EXPECT_TRUE(logged("personPrefabs is empty", engine::LogLevel::error));
    // Cleared after the first pass, so the message has to come from the pass at 2 s.
    manager->player = {};
    run_seconds(2.1);
    EXPECT_TRUE(logged("player is not set", engine::LogLevel::error));
}

}  // namespace
