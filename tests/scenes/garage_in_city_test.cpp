// The garage's choices on the car the player drives in the city: the paint chosen in the menu is
// the colour of the city car's body, whichever scene made the shared paint first, and the chosen
// wheels and spoiler are the ones shown on it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/store/preferences.h"
#include "engine/render/renderer.h"
#include "game/city/gameplay/gameplay.h"
#include "game/frontend/player_selection_controller.h"
#include "game/frontend/set_color.h"
#include "game/frontend/set_spoiler.h"
#include "game/frontend/set_wheels.h"
#include "scenes/shared_assets.h"
#include "tests/scenes/game_scenes_fixture.h"

namespace {

class GarageInCityTest : public testing_support::GameScenesTest {
protected:
    void open(const char* scene) {
        engine().load_scene(scene);
        run_frames(3);
    }
    // The colour a body is drawn in: its material's tint times its main texture.
    static engine::Vec4 drawn_colour(const engine::Material& m) {
        engine::Vec4 colour = m.color(engine::Material::kColour);
        if (const auto texture = m.main_texture()) {
            const engine::Rgba8 p = texture->pixel(0, 0);
            colour *= engine::Vec4(p.r, p.g, p.b, p.a) / 255.0f;
        }
        return colour;
    }
    static engine::Vec4 paint_colour(int car, int paint) {
        const engine::Rgba8 p = scenes::car_paint_textures(car)[std::size_t(paint)]->pixel(0, 0);
        return engine::Vec4(p.r, p.g, p.b, p.a) / 255.0f;
    }
};

TEST_F(GarageInCityTest, TheCityCarWearsThePaintWheelsAndSpoilerChosenInTheGarage) {
    struct Case {
        const char* name;
        bool        city_first;  // the city opened once before the garage (a restart from the city)
        int         car, paint, wheels, spoiler;
    };
    for (const Case c : {Case{"garage first", false, 0, 2, 2, 1}, Case{"city first", true, 1, 1, 1, 0}}) {
        SCOPED_TRACE(c.name);
        if (c.city_first) open("gameplay");
        open("MainMenu");
        auto* select  = engine().find_first<PlayerSelectionController>();
        auto* paints  = engine().find_first<Set_Color>();
        auto* wheels  = engine().find_first<Set_Wheels>();
        auto* spoiler = engine().find_first<Set_Spoiler>();
        ASSERT_TRUE(select && paints && wheels && spoiler);
        for (int shown = 0; shown < c.car; ++shown) select->Next();  // the car on show in the garage
        if (c.car > 0) select->PurchaseTruck();  // and the player's own
        run_frames(1);
        paints->SetTextureForCurrentCar(c.paint);
        wheels->SetTyresForCurrentCar(c.wheels);
        spoiler->SetSpoilerForCurrentCar(c.spoiler);
        ASSERT_EQ(engine::prefs().get_int("CurrentPlayer"), c.car);

        open("gameplay");
        ASSERT_TRUE(gameplay::Instance);
        const engine::SceneObject& car  = *gameplay::Instance->cars.at(std::size_t(c.car));
        const engine::SceneObject* body = car.find_child("Body");
        ASSERT_NE(body, nullptr);
        const auto material = body->get<engine::Renderer>()->material();
        ASSERT_NE(material, nullptr);
        const engine::Vec4 drawn = drawn_colour(*material), chosen = paint_colour(c.car, c.paint);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(drawn[k], chosen[k], 0.01f) << "channel " << k;
        EXPECT_EQ(gameplay::Instance->carno, c.car);
        const auto* city_wheels  = engine().find_first<Set_Wheels>();
        const auto* city_spoiler = engine().find_first<Set_Spoiler>();
        ASSERT_TRUE(city_wheels && city_spoiler);
        const auto& sets = city_wheels->cars.at(std::size_t(c.car)).tyre_1_prefab;
        for (std::size_t k = 0; k < sets.size(); ++k) EXPECT_EQ(sets[k]->active_self(), int(k) == c.wheels) << "wheel set " << k;
        const auto& spoilers = city_spoiler->cars.at(std::size_t(c.car)).spoilers;
        for (std::size_t k = 0; k < spoilers.size(); ++k) EXPECT_EQ(spoilers[k]->active_self(), int(k) == c.spoiler) << "spoiler " << k;
    }
}

}  // namespace
