/*
 * Keeps three things in step: the car model on show, the car the paint buttons act on, and the
 * texture its material wears. The per-frame check turns a change of shown model into a new
 * currentCarIndex, and SetTextureForCurrentCar takes both the material and the store key from that
 * index. Cars, models and panels are matched by position alone, so the three lists must keep the
 * same order.
 */
#include "game/frontend/set_color.h"

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/frontend/shown_model.h"
#include "game/frontend/texture_choice.h"
#include "game/common/pref_keys.h"

void Set_Color::on_start() { InitializeSavedTextures(); }

void Set_Color::on_update() {
    const auto shown = frontend::shown_model_index(activeplayer);
    if (!shown) return;
    // lastCarIndex starts at -1, so the first car found on show counts as a change and gets its
    // panel. Later frames with the same car stop here and do not read the store again.
    if (*shown == lastCarIndex) return;
    currentCarIndex = *shown;
    ApplySavedTexture(*shown);
    lastCarIndex = *shown;
    show_panel_of(*shown);
}

void Set_Color::SetTextureForCurrentCar(int textureIndex) {
    // Both indexes are checked before anything is painted or stored, so a rejected choice leaves
    // the earlier one in place.
    if (currentCarIndex < 0 || currentCarIndex >= static_cast<int>(cars.size())) {
        engine::log_error("Invalid car index.");
        return;
    }
    const CarTextureData& car = cars[currentCarIndex];
    if (textureIndex < 0 || textureIndex >= static_cast<int>(car.carTextures.size())) {
        engine::log_error("Invalid texture index for car.");
        return;
    }
    frontend::set_main_texture(car.carMaterial, car.carTextures[textureIndex]);
    engine::prefs().set_int(game::keys::car_texture_key(currentCarIndex), textureIndex);
    engine::prefs().flush();
}

void Set_Color::InitializeSavedTextures() {
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) ApplySavedTexture(i);
}

void Set_Color::SetCurrentCarIndex(int index) {
    // lastCarIndex is left alone, so the per-frame check does not undo this at once: with car 0
    // already on show and index 2 passed, paint choices go to car 2 until another model comes on
    // show.
    currentCarIndex = index;
    ApplySavedTexture(index);
}

void Set_Color::ApplySavedTexture(int index) {
    // A button may pass an index beyond the list; only listed cars have a material to paint.
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    const CarTextureData& car = cars[index];
    if (const auto texture = frontend::stored_texture(index, car.carTextures)) {
        frontend::set_main_texture(car.carMaterial, texture);
    }
}

void Set_Color::show_panel_of(int carIndex) {
    for (int j = 0; j < static_cast<int>(texturePanels.size()); ++j) {
        // A car without a panel of its own matches no j, which hides every panel.
        frontend::set_shown(texturePanels[j], j == carIndex);
    }
}
