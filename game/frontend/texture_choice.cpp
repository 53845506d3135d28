/*
 * Turns a model's stored choice into a texture and puts a texture on a material, leaving it to the
 * caller to join the two steps.
 */
#include "game/frontend/texture_choice.h"

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/common/pref_keys.h"

namespace frontend {

std::shared_ptr<engine::Texture> stored_texture(int modelIndex,
                                                const std::vector<std::shared_ptr<engine::Texture>>& textures) {
    const int t = engine::prefs().get_int(game::keys::car_texture_key(modelIndex), 0);
    // An empty list fails this test even for the default 0. The unusable number stays in the
    // store, and callers take the empty result as a sign to leave the material alone.
    if (t < 0 || t >= static_cast<int>(textures.size())) return nullptr;
    return textures[t];
}

void set_main_texture(const std::shared_ptr<engine::Material>& material,
                      const std::shared_ptr<engine::Texture>& texture) {
    if (!material) {
        engine::log_error("Garage: a model has no material to take its texture; set it in the scene");
        return;
    }
    // The texture is passed on unchecked, so a caller that wants to keep the present one must not
    // call with an empty pointer.
    material->set_texture(engine::Material::kMainTexture, texture);
}

}  // namespace frontend
