// Shared materials across scene loads, their texture slots and float properties, and the release
// of unused assets.
#include "engine/render/assets.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

// The texture is set on the material through the first scene's renderer, not on a copy, so a
// second scene that asks for "car_body" by name must get the same object with the paint still on
// it.
TEST_F(EngineTest, MaterialChangedInOneSceneShowsInTheNext) {
    auto paint = Texture::solid("red_paint", {1, 0, 0, 1});
    auto build_car = [](Scene& scene) {
        auto& car = scene.create("car");
        car.add<MeshRenderer>().materials = {assets().material("car_body")};
    };
    engine().set_build_list({{0, "menu", build_car}, {1, "city", build_car}});
    engine().load_scene("menu");
    run_frames(1);
    engine().find_object("car")->get<MeshRenderer>()->material()->set_texture(Material::kMainTexture, paint);

    engine().load_scene("city");
    run_frames(1);
    // By now the menu's car is gone; the release must still leave the material and the texture in
    // its slot alone.
    engine().release_unused_assets();
    auto city_material = engine().find_object("car")->get<MeshRenderer>()->material();
    EXPECT_EQ(city_material, assets().material("car_body"));
    EXPECT_EQ(city_material->main_texture(), paint);
    // kMainTexture, main_texture() and the name "_MainTex" must all reach one slot.
    EXPECT_EQ(city_material->texture("_MainTex"), paint);
}

TEST_F(EngineTest, MaterialPropertiesFallBackWhenUnset) {
    auto sky = assets().material("sky");
    EXPECT_FLOAT_EQ(sky->get_float("_Rotation"), 0);
    // The second argument is returned only while the property is unset; without it the fallback is
    // 0.
    EXPECT_FLOAT_EQ(sky->get_float("_Rotation", 7), 7);
    sky->set_float("_Rotation", 180);
    EXPECT_FLOAT_EQ(assets().material("sky")->get_float("_Rotation"), 180);
    EXPECT_EQ(sky->texture("_MainTex"), nullptr);
    sky->set_texture("_MainTex", Texture::solid("x", {1, 1, 1, 1}));
    sky->set_texture("_MainTex", nullptr);  // clears the slot
    // Setting null removes the entry, so the list is empty rather than holding a null texture.
    EXPECT_TRUE(sky->textures().empty());
    EXPECT_EQ(sky->color("_Color"), (Vec4{1, 1, 1, 1}));
}

// A local pointer, a material's slot or nothing at all holds each asset here, and the release has
// to tell these apart.
TEST_F(EngineTest, ReleaseDropsOnlyWhatNothingHolds) {
    auto held_texture = assets().add_texture(Texture::solid("held", {1, 1, 1, 1}));
    // The returned pointer is dropped at once, so nothing outside the asset store holds this
    // texture.
    assets().add_texture(Texture::solid("loose", {1, 1, 1, 1}));
    assets().material("paint")->set_texture("_MainTex", assets().add_texture(Texture::solid("on_material", {0, 0, 0, 1})));
    auto cube = assets().primitive(PrimitiveShape::cube);
    EXPECT_EQ(cube, assets().primitive(PrimitiveShape::cube));
    assets().primitive(PrimitiveShape::sphere);

    engine().release_unused_assets();
    EXPECT_NE(assets().texture("held"), nullptr);
    EXPECT_NE(assets().texture("on_material"), nullptr);  // the material keeps it
    EXPECT_EQ(assets().texture("loose"), nullptr);
    // The cube survives through the local `cube`; the sphere's pointer was not kept, so one mesh
    // of two remains.
    EXPECT_EQ(assets().mesh_count(), 1u);
    EXPECT_TRUE(assets().has_material("paint"));  // materials stay for the run
}

// Neither file exists in the data folder: each load must return null and log an error instead of
// throwing.
TEST_F(EngineTest, FailedFileLoadsLogAndGiveNothing) {
    EXPECT_EQ(assets().load_mesh(data_dir() / "car.gltf"), nullptr);
    EXPECT_EQ(assets().load_texture(data_dir() / "car.png"), nullptr);
    EXPECT_TRUE(logged("Mesh not loaded: no glTF file at", LogLevel::error));
    EXPECT_TRUE(logged("Texture not loaded: no image file at", LogLevel::error));
}
