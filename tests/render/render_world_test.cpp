// The render world: live renderers, cameras in depth order, the scene's sky and camera maths.
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/skinned_renderer.h"
#include "engine/render/sky_settings.h"
#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

// Cameras are listed by rising depth, and those of equal depth in the order they were made.
TEST_F(EngineTest, CamerasComeInDepthOrderAndOnlyWhileLive) {
    auto& main    = make("main").add<Camera>();
    auto& minimap = make("minimap").add<Camera>();
    auto& overlay = make("overlay").add<Camera>();
    auto& same    = make("same depth as main").add<Camera>();
    main.depth    = 0;
    minimap.depth = -1;
    overlay.depth = 5;
    same.depth    = 0;
    // Depths -1, 0, 0, 5: `main` comes before `same` because it was added first.
    EXPECT_EQ(render_world().cameras(), (std::vector<Camera*>{&minimap, &main, &same, &overlay}));

    // Disabling the component and deactivating its object must each take a camera off the list.
    minimap.set_enabled(false);
    overlay.object().set_active(false);
    EXPECT_EQ(render_world().cameras(), (std::vector<Camera*>{&main, &same}));
    engine().destroy(same.object());
    // The list is checked after a frame has run, so the destruction has had its chance to finish.
    run_frames(1);
    EXPECT_EQ(render_world().cameras(), (std::vector<Camera*>{&main}));
}

// Both kinds of renderer share one list, while lights have their own.
TEST_F(EngineTest, RenderersAreListedWhileEnabledOnActiveObjects) {
    auto& body   = make("body");
    auto& mesh   = body.add<MeshRenderer>();
    auto& skin   = body.add_child("skin").add<SkinnedRenderer>();
    auto& sun    = make("sun").add<Light>();
    mesh.mesh    = Mesh::cube();
    EXPECT_EQ(render_world().renderers().size(), 2u);
    // With no root bone set, a skinned renderer uses its own object.
    EXPECT_EQ(&skin.root_bone(), &skin.object());
    EXPECT_EQ(body.get<MeshRenderer>(), &mesh);  // a skinned renderer is not a mesh renderer
    EXPECT_EQ(body.find_child("skin")->get<MeshRenderer>(), nullptr);

    mesh.set_enabled(false);
    EXPECT_EQ(render_world().renderers(), std::vector<Renderer*>{&skin});
    // The skin sits on a child of `body`, so deactivating the parent must drop it although its own
    // component is still enabled. The sun is a separate object and stays listed.
    body.set_active(false);
    EXPECT_TRUE(render_world().renderers().empty());
    EXPECT_EQ(render_world().lights(), std::vector<Light*>{&sun});
}

// Guards the order of the list when many entries leave at once: filling a gap with the last entry,
// for example, would break it.
TEST_F(EngineTest, RenderersKeepTheOrderTheyBecameLiveThroughManyLeavesAndReturns) {
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 300; ++i) all.push_back(&make("r" + std::to_string(i)).add<MeshRenderer>());
    std::vector<Renderer*> expected;
    for (int i = 0; i < 300; ++i) {
        // Of 300 renderers, 100 are disabled, 100 destroyed and 100 kept; the kept ones, 2, 5, 8
        // and so on, must stay in that order.
        if (i % 3 == 0) all[i]->set_enabled(false);
        else if (i % 3 == 1) engine().destroy(all[i]->object());
        else expected.push_back(all[i]);
    }
    run_frames(1);
    EXPECT_EQ(render_world().renderers(), expected);

    // Returning counts as becoming live anew, so the first one made now goes to the end; enabling
    // it again must not list it twice.
    all[0]->set_enabled(true);  // comes back last, once
    all[0]->set_enabled(true);
    expected.push_back(all[0]);
    EXPECT_EQ(render_world().renderers(), expected);
    // This deactivates every renderer that was kept, so only the one that returned is left.
    for (int i = 2; i < 300; i += 3) all[i]->object().set_active(false);
    EXPECT_EQ(render_world().renderers(), std::vector<Renderer*>{all[0]});
}

// Three states in turn: no sky at all gives null, then the default is used, then a live
// SkySettings takes over until its object is deactivated.
TEST_F(EngineTest, SceneSkyOverridesTheDefaultSky) {
    EXPECT_EQ(sky_material(), nullptr);
    auto fallback = std::make_shared<Material>("default sky", "sky");
    render_world().set_default_sky(fallback);
    EXPECT_EQ(sky_material(), fallback);

    auto& settings    = make("sky").add<SkySettings>();
    settings.material = std::make_shared<Material>("city sky", "sky");
    EXPECT_EQ(sky_material(), settings.material);
    // The change must land on the component's own material, so sky_material() has to give that
    // object and not a copy.
    sky_material()->set_float("_Rotation", 180);
    EXPECT_FLOAT_EQ(settings.material->get_float("_Rotation"), 180);
    settings.object().set_active(false);
    EXPECT_EQ(sky_material(), fallback);
}

// Viewport coordinates run from 0 to 1 with 0.5 in the middle, and z is the distance in front of
// the camera.
TEST_F(EngineTest, CameraProjectsWhatItLooksAt) {
    auto& camera = make("camera").add<Camera>();
    camera.transform().set_position({0, 0, -10});
    EXPECT_NEAR(camera.world_to_viewport({0, 0, 0}, 16.0f / 9).x, 0.5f, 1e-5);
    const Vec3 right_up = camera.world_to_viewport({1, 1, 0}, 1);
    EXPECT_GT(right_up.x, 0.5f);  // +X is to the right, +Y up
    EXPECT_GT(right_up.y, 0.5f);
    // The camera stands at z = -10 and the point at z = 0, so it lies 10 ahead.
    EXPECT_NEAR(right_up.z, 10, 1e-4);

    camera.transform().set_euler({0, 90, 0});  // now looking along +X
    EXPECT_LT(camera.world_to_viewport({0, 0, 0}, 1).z, 0);  // the origin is off to the side

    camera.projection = Projection::orthographic;
    camera.transform().set_euler({0, 0, 0});
    // At aspect 1 the half-width is 5 as well, so x = 5 falls on the right edge: 0.5 + 0.5 * 5 / 5
    // = 1.
    EXPECT_NEAR(camera.world_to_viewport({5, 0, 0}, 1).x, 1, 1e-5);  // ortho half-height 5

    // The rectangle is kept within 0 to 1: from 0.75 a width of 0.5 would end at 1.25, so 0.25
    // remains, and in height -1 to 1 becomes 0 to 1.
    camera.set_viewport({0.75f, -1, 0.5f, 2});
    EXPECT_FLOAT_EQ(camera.viewport().x, 0.75f);
    EXPECT_FLOAT_EQ(camera.viewport().y, 0);
    EXPECT_FLOAT_EQ(camera.viewport().width, 0.25f);
    EXPECT_FLOAT_EQ(camera.viewport().height, 1);
}
