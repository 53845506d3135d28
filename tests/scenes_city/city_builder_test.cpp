// The built city: what it holds, where walkers and cars go, the minimap roads, the ground.
#include <set>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/ground_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/assets.h"
#include "engine/render/mesh_renderer.h"
#include "kits/character/health.h"
#include "kits/character/path_walker.h"
#include "scenes/city/city_builder.h"
#include "scenes/city/city_buildings.h"
#include "scenes/city/city_generator.h"
#include "scenes/city/pedestrian_templates.h"
#include "scenes/city/traffic_car_templates.h"
#include "tests/support/fixture.h"

using engine::Vec3;
using scenes::city::CityLayout;
using scenes::city::CityObjects;

namespace {

class CityTest : public testing_support::EngineTest {
protected:
    // The members are initialised in the order they are declared, so city has to stay above built,
    // whose construction reads it. The city goes into the active scene and one frame runs before a
    // test body starts.
    CityTest() : city(scenes::city::make_city_layout()), built(scenes::city::build_city(*engine().active_scene(), city)) {
        run_frames(1);
    }

    CityLayout  city;
    CityObjects built;
};

// Counts what a pedestrian touches or notices.
struct Touches : engine::Component {
    // Triggers and collisions add to the same count, so a zero at the end of a walk means that
    // neither kind of event reached the walker.
    int  count = 0;
    void on_trigger_enter(engine::Collider&) override { ++count; }
    void on_collision_enter(const engine::Contact&) override { ++count; }
};

int renderers_in(const engine::SceneObject& object) {
    std::vector<engine::MeshRenderer*> found;
    object.get_all_in_children(found, true);
    return int(found.size());
}

}  // namespace

TEST_F(CityTest, HoldsTheRootsPathsLanesTemplatesAndCars) {
    for (const char* root : {"City", "Paths", "Traffic", "RoadGraph"}) EXPECT_NE(engine().find_object(root), nullptr) << root;
    EXPECT_EQ(built.paths_root->name, "Paths");
    // Counts that depend on the plan have lower bounds, so the plan can grow without breaking the
    // test; the 18 templates are exact because the tests below pair each with a tag and a paint.
    EXPECT_GE(built.paths.size(), std::size_t(12));
    EXPECT_GE(built.lanes.size(), std::size_t(6));
    EXPECT_EQ(built.traffic_car_templates.size(), std::size_t(18));
    EXPECT_GE(built.traffic_cars.size(), std::size_t(30));
    EXPECT_GE(built.pedestrian_templates.size(), std::size_t(4));
    EXPECT_EQ(built.buildings.size(), city.buildings.size());
    EXPECT_FALSE(built.trees.empty());
    EXPECT_FALSE(built.street_lights.empty());
    ASSERT_TRUE(built.sun);
    ASSERT_TRUE(built.sky && built.sky_material);
    EXPECT_EQ(built.sky_material->shader, "sky");
    EXPECT_TRUE(built.sky_material->has_float("_Rotation"));
    ASSERT_GE(built.neon_signs.size(), std::size_t(4));
    for (const auto& sign : built.neon_signs) {
        EXPECT_GE(sign->child_count(), std::size_t(3)) << sign->name;
        EXPECT_LE(sign->child_count(), std::size_t(4)) << sign->name;
    }
    // Reads all the captured lines, so a single warning is enough to fail the test.
    for (const auto& line : log().captured()) EXPECT_EQ(line.level, engine::LogLevel::info) << line.text;
}

TEST_F(CityTest, EveryTrafficTagFromTrafficCarToTrafficCar17IsOnTheStreets) {
    std::set<std::string> tags;
    for (const auto& car : built.traffic_cars) {
        ASSERT_TRUE(car);
        tags.insert(car->object().tag);
        EXPECT_TRUE(car->lane) << car->object().name;
    }
    EXPECT_TRUE(tags.contains("TrafficCar"));
    for (int n = 1; n <= 17; ++n) EXPECT_TRUE(tags.contains("TrafficCar" + std::to_string(n))) << n;
}

TEST_F(CityTest, TrafficTemplatesAreCarsOnTheTrafficLayerInDistinctPaints) {
    std::set<std::vector<float>> paints;
    for (int n = 0; n < 18; ++n) {
        // Each copy stands 10 further along z than the one before, from 1000 to 1170, so the
        // copies do not pile up on one spot.
        engine::SceneObject& car = engine().instantiate(built.traffic_car_templates[std::size_t(n)], {0, 0, 1000.0f + 10 * n},
                                                     engine::identity_rotation());
        EXPECT_EQ(car.tag, n == 0 ? std::string("TrafficCar") : "TrafficCar" + std::to_string(n));
        EXPECT_EQ(car.layer, engine::physics().layers().layer_named("Traffic"));
        auto* body = car.get<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->is_kinematic);
        EXPECT_NE(car.get<engine::BoxCollider>(), nullptr);
        EXPECT_NE(car.get<kits::traffic::TrafficCar>(), nullptr);
        EXPECT_EQ(renderers_in(car), 6) << "body, cabin and four wheels";
        const engine::Vec4 c = scenes::city::traffic_car_colour(n);
        // Two templates with the same colour would fall together in the set and leave it with 17
        // entries or fewer. The colour is stored as a vector of floats because that type has the
        // ordering a set needs.
        paints.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(paints.size(), std::size_t(18));
}

TEST_F(CityTest, EveryWaypointLiesOnASidewalkClearOfBuildings) {
    bool some_looped = false, some_open = false;
    for (const auto& path : built.paths) {
        ASSERT_TRUE(path);
        // The conditional picks which of the two flags to set, so after the loop both are true
        // only if the city has a looped path and an open one.
        ASSERT_GE(path->waypoint_count(), 2) << path->object().name;
        (path->looped ? some_looped : some_open) = true;
        for (int i = 0; i < path->waypoint_count(); ++i) {
            const Vec3 at = path->waypoint_position(i);
            EXPECT_TRUE(city.on_sidewalk(at)) << path->object().name << " waypoint " << i;
            EXPECT_FALSE(city.inside_building(at, 0.5f)) << path->object().name << " waypoint " << i;
            EXPECT_EQ(path->waypoint(i).get_in_parents<kits::character::WaypointPath>(), path.get());
        }
    }
    EXPECT_TRUE(some_looped);
    EXPECT_TRUE(some_open);
}

TEST_F(CityTest, RoadGraphJoinsFarCornersAlongTheRoads) {
    // Starts 1 off the crossing in both x and z, so snap has to bring the point onto the graph
    // before a route can be asked for.
    const auto from = built.road_graph->snap(city.intersection(0, 0) + Vec3(1, 0, 1));
    const auto to   = built.road_graph->snap(city.intersection(city.blocks_x, city.blocks_z));
    ASSERT_TRUE(from && to);
    const auto route = built.road_graph->route(*from, *to);
    ASSERT_GE(route.size(), std::size_t(2));
    EXPECT_LT(engine::distance(route.back(), city.intersection(city.blocks_x, city.blocks_z)), 1e-3f);
    float length = 0;
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        length += engine::distance(route[i], route[i + 1]);
        // The middle of each piece is tested because both ends can lie on roads while the straight
        // line between them cuts across a block.
        EXPECT_TRUE(city.on_road((route[i] + route[i + 1]) * 0.5f)) << "route piece " << i;
    }
    // The grid's shortest way: across and up, no detour.
    EXPECT_NEAR(length, city.pitch() * float(city.blocks_x + city.blocks_z) - 2, 1.0f);
}

TEST_F(CityTest, ARayDownOnARoadMeetsTheGroundAndOnABuildingItsRoof) {
    // Moving 20 along z takes the point away from the crossing itself. The ray starts 50 above it
    // and reaches 100 down, far enough to get to the ground at height 0.
    const Vec3 road = city.intersection(3, 5) + Vec3(0, 0, 20);
    const auto hit  = engine::physics().raycast(road + Vec3(0, 50, 0), {0, -1, 0}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NE(dynamic_cast<engine::GroundCollider*>(hit->collider), nullptr);
    EXPECT_NEAR(hit->point.y, 0, 1e-3f);

    const auto& tower = city.buildings.front();
    // The ray has to start above the roof to meet it first. Expecting the hit at size.y means that
    // a building's height is measured from the ground at 0.
    const auto  roof  = engine::physics().raycast(tower.center + Vec3(0, 200, 0), {0, -1, 0}, 300);
    ASSERT_TRUE(roof);
    EXPECT_EQ(roof->collider->object().layer, scenes::city::buildings_layer());
    EXPECT_NEAR(roof->point.y, tower.size.y, 1e-2f);
}

TEST_F(CityTest, TrafficCarsDrivingTheirLanesStayOnTheRoad) {
    std::vector<Vec3> start;
    for (const auto& car : built.traffic_cars) start.push_back(car->transform().position());
    float farthest = 0;
    for (int second = 0; second < 30; ++second) {
        run_seconds(1);
        for (std::size_t k = 0; k < built.traffic_cars.size(); ++k) {
            const auto& car = built.traffic_cars[k];
            ASSERT_TRUE(car);
            const Vec3 at = car->transform().position();
            // An ASSERT, so the first car found off the road ends the test with its name, place
            // and time rather than repeating the failure for every second that follows.
            ASSERT_TRUE(city.on_road(at)) << car->object().name << " left the road at " << at.x << ", " << at.z << " after "
                                          << second + 1 << " s";
            farthest = std::max(farthest, engine::distance(at, start[k]));
        }
    }
    // Cars that never moved would pass the road check. This takes the largest distance of all the
    // cars, so it proves that at least one was seen more than 100 from its start, not that each
    // was.
    EXPECT_GT(farthest, 100.0f) << "the traffic moves";
}

TEST_F(CityTest, APedestrianFromATemplateWalksItsPathOnTheSidewalk) {
    const auto& path = built.paths.front();
    for (std::size_t look = 0; look < built.pedestrian_templates.size(); ++look) {
        // The walkers start on waypoints 0, 2, 4 and so on, which keeps them apart; the touch
        // count at the end relies on that.
        engine::SceneObject& person = engine().instantiate(built.pedestrian_templates[look], path->waypoint_position(2 * int(look)),
                                                           engine::identity_rotation());
        EXPECT_EQ(person.tag, "Pedestrian");
        EXPECT_LE(renderers_in(person), 10);
        EXPECT_NE(person.get<kits::character::Health>(), nullptr);
        ASSERT_NE(person.get<engine::RigidBody>(), nullptr);
        EXPECT_TRUE(person.get<engine::RigidBody>()->is_kinematic);
        ASSERT_NE(person.get<kits::character::PathWalker>(), nullptr);
        person.get<kits::character::PathWalker>()->set_path(path.get());
        person.add<Touches>();
    }
    run_frames(1);
    std::vector<engine::SceneObject*> people;
    for (auto* walker : engine().find_all<kits::character::PathWalker>()) people.push_back(&walker->object());
    ASSERT_EQ(people.size(), built.pedestrian_templates.size());
    for (int second = 0; second < 20; ++second) {
        run_seconds(1);
        for (auto* person : people) EXPECT_TRUE(city.on_sidewalk(person->transform.position())) << "after " << second + 1 << " s";
    }
    for (std::size_t k = 0; k < people.size(); ++k) {
        // Start points are worked out again from k, which fits only while find_all returns the
        // walkers in the order they were created.
        engine::SceneObject* person = people[k];
        EXPECT_GT(engine::distance(person->transform.position(), path->waypoint_position(2 * int(k))), 10.0f);
        // Walkers apart on an empty sidewalk meet nothing: not the ground, a kerb or a building.
        EXPECT_EQ(person->get<Touches>()->count, 0) << person->name;
    }
}

// The gameplay scene builds the city on every load (its restart reloads it): each load gets a
// whole city of its own on the same shared materials and layers, with nothing left of the last.
class CitySceneLoadTest : public testing_support::EngineTest {};

TEST_F(CitySceneLoadTest, ReloadingBuildsAFreshCityOnTheSameMaterials) {
    const CityLayout city = scenes::city::make_city_layout();
    // Results of both loads are kept so that the references of the first city can be looked at
    // after its scene has gone.
    std::vector<CityObjects> loads;
    engine().set_build_list({{4, "gameplay", [&](engine::Scene& scene) { loads.push_back(scenes::city::build_city(scene, city)); }}});
    std::size_t materials = 0;
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(engine().load_scene("gameplay"));
        run_frames(2);
        ASSERT_EQ(loads.size(), std::size_t(load + 1));
        // Taken anew in each round, because the push_back of the next load may move the vector's
        // elements and leave an older reference dangling.
        const CityObjects& now = loads.back();
        EXPECT_EQ(engine().find_all<kits::traffic::TrafficCar>().size(), now.traffic_cars.size());
        for (const auto& car : now.traffic_cars) EXPECT_EQ(car->object().scene(), engine().active_scene());
        // The first load sets the count; the second has to end on the same number, so a material
        // added again by the reload fails here.
        if (load == 0) materials = engine::assets().material_count();
        EXPECT_EQ(engine::assets().material_count(), materials) << "load " << load;
    }
    EXPECT_FALSE(loads.front().traffic_cars.front()) << "the first city went with its scene";
    EXPECT_EQ(loads.front().sky_material, loads.back().sky_material);
    for (const auto& line : log().captured()) EXPECT_EQ(line.level, engine::LogLevel::info) << line.text;
}
