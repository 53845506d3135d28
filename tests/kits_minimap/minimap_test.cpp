// Routes along a road graph, their recomputation, the top-down view and the renderer's camera.
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "kits/minimap/minimap_camera.h"
#include "kits/minimap/minimap_picture.h"
#include "kits/minimap/minimap_renderer.h"
#include "kits/minimap/minimap_route.h"
#include "kits/minimap/road_graph.h"
#include "tests/support/fixture.h"

using engine::Vec2;
using engine::Vec3;
using kits::minimap::MinimapCamera;
using kits::minimap::MinimapRenderer;
using kits::minimap::MinimapRoute;
using kits::minimap::RoadGraph;

namespace {

// A failed ASSERT leaves this helper but not the calling test. It stands first because the loop
// indexes both lists by the size of seen.
void expect_points(const std::vector<Vec3>& seen, const std::vector<Vec3>& expected) {
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_LT(engine::distance(seen[i], expected[i]), 1e-3f) << "point " << i;
}

// A square block of roads, 100 on a side, and one road far away that joins nothing:
//   n0 (0,0) ---- n1 (100,0)
//    |             |
//   n2 (0,100) -- n3 (100,100)          n4 (500,0) -- n5 (600,0)
class MinimapTest : public testing_support::EngineTest {
protected:
    // Edges name nodes by the order in which they were added, so the node list has to keep the
    // order n0 to n5 of the drawing above.
    MinimapTest() {
        roads = &make("roads").add<RoadGraph>();
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(100, 0, 0), Vec3(0, 0, 100), Vec3(100, 0, 100), Vec3(500, 0, 0),
                       Vec3(600, 0, 0)})
            roads->add_node(p);
        for (auto [a, b] : {std::pair{0, 1}, {0, 2}, {1, 3}, {2, 3}, {4, 5}}) roads->add_edge(a, b);
        player = &make("player");
        target = &make("target");
        route  = &make("route").add<MinimapRoute>();
        // The nearest point on the road is (0, 0, 2), five units away. The target's is (100, 0,
        // 60), three units away.
        player->transform.set_position({-5, 0, 2});    // beside the road n0-n2
        target->transform.set_position({103, 0, 60});  // beside the road n1-n3
    }
    // Tests move the objects first and then call this. It sets both ends and runs a frame, after
    // which the points can be read.
    void aim() {
        route->set_start(player);
        route->set_destination(target);
        run_frames(1);
    }

    RoadGraph*           roads  = nullptr;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* target = nullptr;
    MinimapRoute*        route  = nullptr;
};

TEST_F(MinimapTest, RouteRunsTheShortestWayAlongTheRoads) {
    aim();
    // The route starts and ends at the nearest road points, not at the objects. Through n0 and n1
    // it is 2 + 100 + 60 = 162, against 98 + 100 + 40 = 238 through n2 and n3. The stretches off
    // the road are not counted.
    expect_points(route->route_points(), {{0, 0, 2}, {0, 0, 0}, {100, 0, 0}, {100, 0, 60}});
    EXPECT_NEAR(route->route_length(), 162, 1e-3);

    // The target's road point is now (60, 0, 100). Through n2 the way is 98 + 60 = 158, through
    // n0, n1 and n3 it is 2 + 100 + 100 + 40 = 242.
    target->transform.set_position({60, 0, 103});  // now the other way round the block is shorter
    run_frames(1);
    expect_points(route->route_points(), {{0, 0, 2}, {0, 0, 100}, {60, 0, 100}});
    EXPECT_NEAR(route->route_length(), 158, 1e-3);
}

TEST_F(MinimapTest, EndsOnOneRoadJoinDirectly) {
    // Both ends now lie on n0-n2, so the route has to go straight from z 2 to z 80 without a
    // detour to either node.
    target->transform.set_position({2, 0, 80});
    aim();
    expect_points(route->route_points(), {{0, 0, 2}, {0, 0, 80}});
}

TEST_F(MinimapTest, RecomputedWhenAnEndChangesOrMovesFar) {
    aim();
    const auto first = route->route_points();

    // A step of 2 units keeps the old route, which is why the points are compared for exact
    // equality: even the first one must still be at z 2.
    player->transform.set_position({-5, 0, 4});  // less than the recompute distance
    run_frames(1);
    EXPECT_EQ(route->route_points(), first);

    // From z 40 both ways round are equally long: 40 + 100 + 60 and 60 + 100 + 40 are both 200.
    // The check therefore looks at the first point alone and leaves the choice of way open.
    player->transform.set_position({-5, 0, 40});
    run_frames(1);
    EXPECT_EQ(route->route_points().front(), Vec3(0, 0, 40));

    auto& other = make("other target");
    other.transform.set_position({50, 0, 101});
    // The player has not moved since the last frame, so it is the change of destination object
    // that has to bring the new route.
    route->set_destination(&other);
    run_frames(1);
    EXPECT_EQ(route->route_points().back(), Vec3(50, 0, 100));
}

TEST_F(MinimapTest, NoRouteWhileAnEndIsMissing) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"destination cleared", [this] { route->clear_destination(); }},
        {"start cleared", [this] { route->set_start(nullptr); }},
        {"start destroyed", [this] { engine().destroy(*player); }},
        {"destination destroyed", [this] { engine().destroy(*target); }},
    };
    // Two of the cases destroy an end, so each round makes a fresh player and target, and aim()
    // sets both ends again. Nothing a former round cleared carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        player = &make("player");
        target = &make("target");
        target->transform.set_position({103, 0, 60});
        aim();
        // Without a route to begin with, the empty result below would prove nothing about the
        // change.
        ASSERT_FALSE(route->route_points().empty());
        c.change();
        run_frames(2);
        EXPECT_TRUE(route->route_points().empty());
        EXPECT_FLOAT_EQ(route->route_length(), 0);
    }
}

TEST_F(MinimapTest, HiddenRouteWaitsUntilShown) {
    aim();
    const auto before = route->route_points();
    route->object().set_active(false);
    // A move of 48 units, more than the 38 that bring a new route in
    // RecomputedWhenAnEndChangesOrMovesFar. It has no effect here because the route's object is
    // inactive.
    player->transform.set_position({-5, 0, 50});
    run_frames(2);
    EXPECT_EQ(route->route_points(), before);
    route->object().set_active(true);
    // No frame runs between showing the object and this check, so the route must be up to date as
    // soon as it is active again.
    EXPECT_EQ(route->route_points().front(), Vec3(0, 0, 50));
}

TEST_F(MinimapTest, UnjoinedEndsFallBackToTheStraightLine) {
    // The target stands beside n4-n5, which no edge joins to the block. The fallback uses the
    // objects' own positions, not their nearest road points, and leaves a warning in the log.
    target->transform.set_position({550, 0, 3});
    aim();
    expect_points(route->route_points(), {{-5, 0, 2}, {550, 0, 3}});
    EXPECT_TRUE(logged("no road leads", engine::LogLevel::warning));
}

TEST_F(MinimapTest, BadEdgesAreRefused) {
    // A road from a node to itself, a negative index and an index past the six nodes. The count
    // must stay at the five edges the fixture added.
    for (auto [a, b] : {std::pair{0, 0}, {-1, 2}, {3, 99}}) roads->add_edge(a, b);
    EXPECT_EQ(roads->edges.size(), 5u);
    // The edges list is public and can be filled without add_edge() and its checks, so routing has
    // to check the indices again. The length of 162 shows that the valid roads still serve.
    roads->edges.emplace_back(1, 42);  // set directly, as a scene might: skipped when routing
    aim();
    EXPECT_NEAR(route->route_length(), 162, 1e-3);
}

TEST_F(MinimapTest, CameraMapsTheGroundAroundItsBody) {
    auto& cam = player->add<MinimapCamera>();
    // The size is the distance from the centre of the map to its edge: a point 50 units east of
    // the body, at x 45, lands on map x 1, and one 25 units north on map y 0.5.
    cam.size  = 50;
    struct Case {
        bool turned;
        Vec3 world;
        Vec2 map;
    };
    // The body stands at (-5, 0, 2) facing +X (yaw 90) in every case.
    const Case cases[] = {
        {false, {-5, 0, 2}, {0, 0}},
        {false, {45, 0, 2}, {1, 0}},
        {false, {-5, 0, 27}, {0, 0.5f}},
        {true, {45, 0, 2}, {0, 1}},     // straight ahead of the body is up
        {true, {-5, 0, 27}, {-0.5f, 0}},
    };
    // The body is turned in the unturned cases too, which shows that its yaw has no influence on
    // the map while turn_with_body is false.
    player->transform.set_euler({0, 90, 0});
    for (const auto& c : cases) {
        cam.turn_with_body = c.turned;
        const Vec2 p       = cam.map_point(c.world);
        EXPECT_NEAR(p.x, c.map.x, 1e-4);
        EXPECT_NEAR(p.y, c.map.y, 1e-4);
    }
    // The eye keeps the body's x and z and hangs 80 above it. The view must look straight down
    // although turn_with_body is still true from the last case.
    EXPECT_EQ(cam.eye_position(), Vec3(-5, 80, 2));
    EXPECT_NEAR(engine::angle_between(cam.view_rotation() * engine::kForward, Vec3(0, -1, 0)), 0, 1e-3);
    // The point is 105 units from the body, more than twice the size of 50, and so lies off the
    // map.
    EXPECT_FALSE(cam.shows({100, 0, 2}));
}

TEST_F(MinimapTest, RendererShowsOneCameraAtATime) {
    auto& on_foot = player->add<MinimapCamera>();
    auto& car_obj = make("car");
    auto& car     = car_obj.add<MinimapCamera>();
    auto& map     = make("minimap").add<MinimapRenderer>();
    // A renderer starts without a camera. Nothing is picked by itself, although two cameras exist
    // by now.
    EXPECT_EQ(map.shown(), nullptr);

    map.show(&on_foot);
    EXPECT_EQ(map.shown(), &on_foot);
    map.show(&car);
    EXPECT_EQ(map.shown(), &car);

    // The frame after destroy() comes before the check, and car_obj and car must not be used from
    // here on. The renderer has to let go of the camera without a call to show().
    engine().destroy(car_obj);
    run_frames(1);
    EXPECT_EQ(map.shown(), nullptr) << "a destroyed camera is shown no more";
    map.show(&on_foot);
    map.show(nullptr);
    EXPECT_EQ(map.shown(), nullptr);
}

TEST_F(MinimapTest, RendererLaysTheRouteOnTheShownMap) {
    auto& cam = player->add<MinimapCamera>();
    cam.size  = 100;
    auto& map = make("minimap").add<MinimapRenderer>();
    map.route = route;
    // The route has not been aimed yet and no camera is shown, so there is nothing to place on the
    // map and the result is empty.
    EXPECT_TRUE(map.route_on_map().empty());
    aim();
    map.show(&cam);
    const auto points = map.route_on_map();
    ASSERT_EQ(points.size(), 4u);
    // With a size of 100 the point is (100 + 5) / 100 = 1.05 and (0 - 2) / 100 = -0.02. The x
    // beyond 1 shows that points off the map are handed out unclipped.
    EXPECT_NEAR(points[2].x, 1.05f, 1e-4);   // (100, 0, 0) seen from (-5, 0, 2)
    EXPECT_NEAR(points[2].y, -0.02f, 1e-4);
}

}  // namespace

namespace {

TEST_F(MinimapTest, ShownCameraDrawsIntoTheTargetAndTheOthersStayOff) {
    // The render camera goes on a child because the minimap moves it above the body. The camera
    // field of MinimapCamera is left unset, so the child's camera has to be found without it.
    auto add_view = [&](engine::SceneObject& body) -> engine::Camera& {
        body.add<MinimapCamera>();
        return body.add_child("minimap view").add<engine::Camera>();
    };
    auto& car_body  = make("car");
    auto& foot_view = add_view(*player);
    auto& car_view  = add_view(car_body);
    auto& map       = make("minimap").add<MinimapRenderer>();
    map.target      = std::make_shared<engine::RenderTexture>("minimap", 256, 256);
    run_frames(1);
    EXPECT_FALSE(foot_view.enabled()) << "a view not shown stays off";

    map.show(player->get<MinimapCamera>());
    run_frames(1);
    EXPECT_TRUE(foot_view.enabled());
    EXPECT_EQ(foot_view.target, map.target);
    EXPECT_EQ(foot_view.projection, engine::Projection::orthographic);
    // The view sits at the eye position in world space, 80 above the player, although its object
    // is a child of the player.
    EXPECT_EQ(foot_view.transform().position(), Vec3(-5, 80, 2));

    // No frame runs before the checks, so show() itself must make the switch. The old view loses
    // its target as well as being disabled, which leaves one camera drawing into the texture.
    map.show(car_body.get<MinimapCamera>());
    EXPECT_FALSE(foot_view.enabled());
    EXPECT_EQ(foot_view.target, nullptr);
    EXPECT_TRUE(car_view.enabled());

    // Hiding the minimap does not forget the shown camera: when the object is active again the
    // car's view comes back without another show().
    map.object().set_active(false);
    EXPECT_FALSE(car_view.enabled()) << "a hidden minimap draws nothing";
    map.object().set_active(true);
    EXPECT_TRUE(car_view.enabled());
}

TEST_F(MinimapTest, RenderCameraOnTheBodyItselfIsNotUsed) {
    auto& view = player->add<engine::Camera>();
    auto& cam  = player->add<MinimapCamera>();
    // Lifting this camera to the eye position would lift the player with it. The renderer must
    // refuse it with an error and leave the body at (-5, 0, 2).
    cam.camera = &view;
    auto& map  = make("minimap").add<MinimapRenderer>();
    map.show(&cam);
    run_frames(1);
    EXPECT_EQ(player->transform.position(), Vec3(-5, 0, 2));
    EXPECT_TRUE(logged("must sit on a child object", engine::LogLevel::error));
}

}  // namespace

namespace {

// The coordinates are cut to whole pixels and not checked against the picture, so map_point has to
// lie on the map, between -1 and 1 on both axes.
engine::Rgba8 pixel_at(const engine::Texture& t, const kits::minimap::MinimapPicture& map, const Vec2& map_point) {
    const Vec2        px = map.to_pixels(map_point);
    const std::size_t i  = (std::size_t(px.y) * std::size_t(t.width) + std::size_t(px.x)) * 4;
    return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2], t.pixels[i + 3]};
}

// The expected colour goes through to_rgba8(), the same rounding to bytes the painted colours are
// compared in elsewhere. Alpha is left out of the comparison.
bool same(const engine::Rgba8& a, const engine::Vec4& b) {
    const engine::Rgba8 c = engine::to_rgba8(b);
    return a.r == c.r && a.g == c.g && a.b == c.b;
}

// The painted map: the road under the route, the route, a mark in view where it lies, a far mark
// pinned to the edge in its direction, a hidden mark left out, and the arrow pointing the way the
// body faces (here east, to the right of the map), with no camera drawing.
TEST_F(MinimapTest, PaintedMapShowsRoadsRouteMarksAndTheHeading) {
    auto& cam = player->add<MinimapCamera>();
    // A size of 100 puts 200 units across 200 pixels, so one unit is one pixel and 0.01 on the map
    // is one pixel too. The positions below can be read that way.
    cam.size  = 100;
    player->transform.set_rotation(engine::euler(0, 90, 0));  // facing +X
    auto& map       = make("minimap").add<MinimapRenderer>();
    map.picture     = std::make_shared<engine::Texture>("painted", 200, 200);
    map.route       = route;
    auto& near_mark = make("near");
    near_mark.transform.set_position({-5, 0, -60});  // south of the player, on the map
    auto& far_mark = make("far");
    far_mark.transform.set_position({-5, 0, 900});   // far north
    auto& hidden = make("hidden");
    hidden.transform.set_position({-50, 0, 2});
    hidden.set_active(false);
    const engine::Vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    map.marks = {{engine::Ref<engine::SceneObject>(near_mark), red, 4, true},
                 {engine::Ref<engine::SceneObject>(far_mark), green, 4, true},
                 {engine::Ref<engine::SceneObject>(hidden), blue, 4, true}};
    aim();
    map.show(&cam);
    // Read after aim() and show(), so that the frame below is the one thing that could change the
    // revision before paint() is called directly.
    const std::uint64_t before = map.picture->revision;
    run_frames(1);
    EXPECT_EQ(map.picture->revision, before) << "headless, nothing shows the picture";
    map.paint();
    EXPECT_GT(map.picture->revision, before) << "the drawn copy must follow";
    EXPECT_FALSE(cam.drawing());
    const std::uint64_t painted = map.picture->revision;
    map.paint();
    EXPECT_EQ(map.picture->revision, painted) << "nothing moved: the same pixels are not sent again";
    near_mark.transform.set_position({-5, 0, -50});
    map.paint();
    EXPECT_GT(map.picture->revision, painted) << "a moved mark is";
    // The mark goes back and the map is painted once more, because the pixel checks below look for
    // it at z -60, which is map y -0.62.
    near_mark.transform.set_position({-5, 0, -60});
    map.paint();

    const kits::minimap::MinimapPicture picture(*map.picture);
    const engine::Texture&              t = *map.picture;
    EXPECT_TRUE(same(pixel_at(t, picture, cam.map_point({50, 0, 0})), map.route_colour)) << "the route along n0-n1";
    // The route leaves the player's road point at z 2 towards n0, so z 60 on the same road is
    // outside it and must show the plain road colour.
    EXPECT_TRUE(same(pixel_at(t, picture, cam.map_point({0, 0, 60})), map.road_colour)) << "the road n0-n2 off the route";
    EXPECT_TRUE(same(pixel_at(t, picture, cam.map_point({50, 0, 50})), map.ground_colour));
    EXPECT_TRUE(same(pixel_at(t, picture, cam.map_point(near_mark.transform.position())), red));
    // The mark is 898 units north, map y 8.98 if it were not held back. The pixel looked at is 6
    // pixels inside the top edge.
    EXPECT_TRUE(same(pixel_at(t, picture, {0, 0.94f}), green)) << "pinned to the top edge";
    EXPECT_TRUE(same(pixel_at(t, picture, cam.map_point(hidden.transform.position())), map.ground_colour));
    EXPECT_TRUE(same(pixel_at(t, picture, {0.06f, 0}), map.arrow_colour)) << "the tip points east";
    // This point is 9 pixels behind the centre, the one above 6 pixels ahead of it. Together they
    // tell an arrow pointing east from one pointing the other way.
    EXPECT_FALSE(same(pixel_at(t, picture, {-0.09f, 0.0f}), map.arrow_colour)) << "the notched back";
}

}  // namespace
