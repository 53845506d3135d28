/*
 * Paints both skin materials of a character together, at start from the store and later from a
 * button's choice. currentCarIndex ties the parts together: the per-frame check and
 * show_next_model set it from the model on show, and SetTextureForCurrentCar uses it to find the
 * materials and to build the store key. Entry i of cars must therefore describe model i of
 * activeplayer.
 */
#include "game/frontend/set_player_texture.h"

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/frontend/shown_model.h"
#include "game/frontend/texture_choice.h"
#include "game/common/pref_keys.h"

namespace {
constexpr int kSkinMaterials = 2;  // the character's two materials that take the skin
}  // namespace

void Set_player_texture::on_start() { InitializeSavedTextures(); }

void Set_player_texture::on_update() {
    // While no model is active the last index stays, so a skin choice still has a target. An index
    // given through SetCurrentCarIndex lasts until the next update that finds an active model.
    if (const auto shown = frontend::shown_model_index(activeplayer)) currentCarIndex = *shown;
}

void Set_player_texture::SetTextureForCurrentCar(int textureIndex) {
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(cars.size())) {
        engine::log_error("Invalid car index.");
        return;
    }
    const CarTextureData& model = cars[currentCarIndex];
    if (textureIndex < 0 || textureIndex >= static_cast<int>(model.carTextures.size())) {
        engine::log_error("Invalid texture index for car.");
        return;
    }
    // The stored value is the position in carTextures, so reordering that list changes which skin
    // a stored choice brings back.
    apply_to_both_materials(model, model.carTextures[textureIndex]);
    engine::prefs().set_int(game::keys::car_texture_key(currentCarIndex), textureIndex);
    engine::prefs().flush();
}

void Set_player_texture::InitializeSavedTextures() {
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        // An empty result, as for a stored 5 in a list of three textures, leaves the model's
        // materials as they are.
        if (const auto texture = frontend::stored_texture(i, cars[i].carTextures)) {
            apply_to_both_materials(cars[i], texture);
        }
    }
}

void Set_player_texture::SetCurrentCarIndex(int index) { currentCarIndex = index; }

void Set_player_texture::show_next_model() {
    if (const auto shown = frontend::show_next_model(activeplayer)) {
        currentCarIndex = *shown;
        return;
    }
    engine::log_error("Set_player_texture: no character model to show; set activeplayer in the scene");
}

void Set_player_texture::apply_to_both_materials(const CarTextureData& model,
                                                 const std::shared_ptr<engine::Texture>& texture) {
    // Too few materials are reported but do not stop the painting: with one material the loop
    // below paints entry 0 and ends, and with none it paints nothing. Materials from entry 2 on
    // are left alone.
    if (static_cast<int>(model.carMaterial.size()) < kSkinMaterials) {
        engine::log_error("Set_player_texture: a character model needs two materials; set them in the scene");
    }
    for (int m = 0; m < kSkinMaterials && m < static_cast<int>(model.carMaterial.size()); ++m) {
        frontend::set_main_texture(model.carMaterial[m], texture);
    }
}
